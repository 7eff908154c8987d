// The world top ten of a difficulty for the title's side panel: fetched in the background (at most every
// 20 s per difficulty, or after a verdict), posted as "world D NAME\tSCORE\t...", and the last reply kept
// in a cache file beside the state file, whose copy is posted first next time.
#include "online/client/client.h"
#include "online/store/files.h"
#include "online/json.h"
#include "online/client/worker.h"

namespace {

constexpr int kWorldMinGapSeconds = 20;
constexpr int kWorldRows = 10;

}  // namespace

void c_OnlineClient::FetchWorld(int difficulty) {
  if (m_WorldAsking[difficulty]) return;
  if (m_WorldFetched[difficulty] != Clock::time_point() &&
      Clock::now() - m_WorldFetched[difficulty] < std::chrono::seconds(kWorldMinGapSeconds)) {
    return;
  }
  m_WorldAsking[difficulty] = true;
  c_OnlineCall* call = Call(c_OnlineCall::kWorld, m_Server, "GET",
                            "/api/v1/scores?difficulty=" + std::to_string(difficulty) + "&limit=" +
                                std::to_string(kWorldRows),
                            std::string(), nullptr, nullptr, false);
  call->m_Number = difficulty;
}

void c_OnlineClient::OnWorld(c_OnlineCall* call) {
  const int difficulty = int(call->m_Number);
  m_WorldAsking[difficulty] = false;
  m_WorldFetched[difficulty] = Clock::now();
  OnlineJson reply;
  const OnlineJson* scores = nullptr;
  if (call->m_Request->p_Status() == 200 && online_ParseJson(call->m_Request->p_ResponseBytes(), reply)) {
    scores = reply.Get("scores");
  }
  if (!scores || scores->type != OnlineJson::kArray) {
    Log("no world top ten of difficulty " + std::to_string(difficulty) + " (" + Reason(call->m_Request) + ")");
    return;
  }
  std::string message = "world " + std::to_string(difficulty);
  int rows = 0;
  for (const OnlineJson& row : scores->items) {
    int64_t score = 0;
    std::string name = row.Text("name");
    if (name.empty() || !row.Int("score", score) || rows == kWorldRows) continue;
    // A name is one line without tabs (the server allows neither), but a reply is not trusted with the
    // message's separators.
    for (char& c : name) {
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    message += (rows == 0 ? " " : "\t") + name + "\t" + std::to_string(score);
    ++rows;
  }
  if (message == m_World[difficulty]) return;
  m_World[difficulty] = message;
  m_Poster.Post(message);
  std::string cache;
  for (int d = 1; d <= 3; ++d) {
    if (!m_World[d].empty()) cache += m_World[d] + "\n";
  }
  OnlineWorker::Get().Post([cache] { online_WritePrivateFile(kWorldFile, cache); }, nullptr);
}
