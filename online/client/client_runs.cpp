// A filed run's way: the run-filed notice at once (the server's clock proof), then, once the journal on
// disk holds the run in whole frames, the journal so far packed into the outbox on the worker and uploaded,
// then the submission asked for its verdict until it is verified or refused. The game hears of the latest
// run only: "fate checking…", then "fate World #N" or "fate not proven: REASON" (or why it is not ranked).
#include <algorithm>
#include <memory>

#include "host/journal/journal.h"
#include "online/client/client.h"
#include "online/json.h"
#include "online/store/outbox.h"
#include "online/client/worker.h"

namespace {

constexpr int kPollTries = 40;           // about two and a half minutes in all
constexpr int kPollMaxGapSeconds = 5;

}  // namespace

void c_OnlineClient::Fate(int run, const std::string& message) {
  if (run == m_Runs) m_Poster.Post(message);
}

void c_OnlineClient::p_RunFiled(int difficulty, int score) {
  if (!m_Active) return;
  const int id = ++m_Runs;
  // The server ranks only the runs filed after the session's token reached the game, and matches its
  // notices to them in order. A run before any token is simply not ranked; a run after the token without
  // its notice would leave every later run of this journal without its own, so none is uploaded.
  if (!m_On) {
    if (!m_Session.empty()) m_Unprovable = true;
    return;
  }
  if (m_JournalPath.empty()) {
    Fate(id, online_NotProvenMessage("this session is not recorded"));
    return;
  }
  if (m_Session.empty()) {
    Log("run filed without a session: not ranked");
    Fate(id, online_FateMessage("offline: not ranked (no server session)"));
    return;
  }
  if (m_Unprovable) {
    // The journal holds a run after the token that the server never heard of (played while online scores
    // were off, or its notice was lost): the server refuses every upload of it, so none is made.
    Log("run filed after a run the server never heard of: not ranked");
    Fate(id, online_NotProvenMessage("earlier run unannounced"));
    return;
  }
  Run run;
  run.id = id;
  run.difficulty = difficulty;
  run.score = score;
  run.need = journal_RecordedBytes();
  run.server = m_Server;
  run.session = m_Session;
  run.secret = m_Secret.secret;
  m_Waiting.push_back(run);
  Fate(id, online_FateMessage("checking\xE2\x80\xA6"));
  c_OnlineCall* call = Call(c_OnlineCall::kFiled, m_Server, "POST", "/api/v1/sessions/" + m_Session + "/filed",
                            m_Secret.secret, nullptr, nullptr, false);
  call->m_Number = id;
}

void c_OnlineClient::OnFiled(c_OnlineCall* call) {
  const int id = int(call->m_Number);
  auto run = std::find_if(m_Waiting.begin(), m_Waiting.end(), [id](const Run& r) { return r.id == id; });
  if (run == m_Waiting.end()) return;
  const int status = call->m_Request->p_Status();
  if (status >= 200 && status < 300) {
    Log("run filed, notice sent");
    run->noticed = true;
    return;
  }
  // Without its notice the server cannot vouch for the run's time: it is not uploaded, and neither is any
  // later run of this journal.
  Log("the run-filed notice did not arrive (" + Reason(call->m_Request) + "): not ranked");
  m_Unprovable = true;
  m_Waiting.erase(run);
  Fate(id, status < 0 || status >= 500 ? online_FateMessage("offline: not ranked (no notice)")
                                       : online_NotProvenMessage(Reason(call->m_Request)));
}

void c_OnlineClient::PackWhole() {
  // The first run whose notice is answered and whose frames are all on disk takes every run up to it along:
  // one upload of the journal so far covers them all.
  if (!m_Waiting.front().noticed) return;
  const uint64_t whole = journal_WholeBytes();
  if (whole < m_Waiting.front().need) return;
  std::vector<Run> runs;
  while (!m_Waiting.empty() && m_Waiting.front().noticed && m_Waiting.front().need <= whole) {
    runs.push_back(m_Waiting.front());
    m_Waiting.erase(m_Waiting.begin());
  }
  PackRuns(runs, whole, true);
}

void c_OnlineClient::PackRuns(std::vector<Run> runs, uint64_t bytes, bool then) {
  const Run& last = runs.back();
  struct Packed {
    OutboxEntry entry;
    bool ok = false;
    std::string name, error;
    size_t size = 0;
  };
  auto packed = std::make_shared<Packed>();
  packed->entry.server = last.server;
  packed->entry.session = last.session;
  packed->entry.secret = last.secret;
  packed->entry.difficulty = last.difficulty;
  packed->entry.score = last.score;
  const std::string journal = m_JournalPath;
  m_Packing = then;
  OnlineWorker::Job done;
  if (then) {
    done = [this, packed, runId = last.id, epoch = m_Epoch] {
      if (epoch != m_Epoch || !m_Active) return;
      m_Packing = false;
      if (!packed->ok) {
        Log("the journal could not be packed: " + packed->error);
        Fate(runId, online_NotProvenMessage(packed->error));
        return;
      }
      Log("journal packed for upload (" + std::to_string(packed->size / 1024) + " KB compressed)");
      QueueUpload(packed->name, runId);
      m_UploadsHeld = false;  // a new run tries the server again, oldest upload first
      SendNextUpload();
    };
  }
  OnlineWorker::Get().Post(
      [journal, bytes, packed] {
        packed->ok = online_PackUpload(journal, bytes, packed->entry, packed->name, packed->error);
        // The file holds the bytes now; the continuation needs only their count.
        packed->size = packed->entry.body.size();
        std::string().swap(packed->entry.body);
      },
      done);
}

void c_OnlineClient::StartPoll(int64_t submission, int run, int difficulty, const std::string& server,
                               const std::string& secret) {
  Poll poll;
  poll.submission = submission;
  poll.run = run;
  poll.difficulty = difficulty;
  poll.server = server;
  poll.secret = secret;
  poll.due = Clock::now() + std::chrono::seconds(1);
  m_Polls.push_back(poll);
}

void c_OnlineClient::AskDuePolls() {
  const Clock::time_point now = Clock::now();
  for (Poll& poll : m_Polls) {
    if (poll.asking || now < poll.due) continue;
    poll.asking = true;
    ++poll.tries;
    c_OnlineCall* call = Call(c_OnlineCall::kPoll, poll.server, "GET",
                              "/api/v1/submissions/" + std::to_string(poll.submission), poll.secret, nullptr,
                              nullptr, false);
    call->m_Number = poll.submission;
  }
}

void c_OnlineClient::OnPoll(c_OnlineCall* call) {
  auto poll = std::find_if(m_Polls.begin(), m_Polls.end(),
                           [call](const Poll& p) { return p.submission == call->m_Number && p.asking; });
  if (poll == m_Polls.end()) return;
  poll->asking = false;
  OnlineJson reply;
  const bool parsed = call->m_Request->p_Status() == 200 &&
                      online_ParseJson(call->m_Request->p_ResponseBytes(), reply);
  const std::string state = parsed ? reply.Text("state") : std::string();
  const std::string which = "submission " + std::to_string(poll->submission);
  if (state == "verified") {
    // The best rank of the runs this upload filed on the run's difficulty.
    int64_t best = 0;
    const OnlineJson* runs = reply.Get("runs");
    for (size_t i = 0; runs && runs->type == OnlineJson::kArray && i < runs->items.size(); ++i) {
      int64_t difficulty = 0, rank = 0;
      if (runs->items[i].Int("difficulty", difficulty) && difficulty == poll->difficulty &&
          runs->items[i].Int("rank", rank) && rank > 0 && (best == 0 || rank < best)) {
        best = rank;
      }
    }
    if (best > 0) {
      Log(which + " verified: World #" + std::to_string(best));
      m_WorldFetched[poll->difficulty] = Clock::time_point();  // the board changed: the next look fetches it
      Fate(poll->run, online_FateMessage("World #" + std::to_string(best)));
    } else {
      Log(which + " verified, with no run of this difficulty");
      Fate(poll->run, online_NotProvenMessage("the run is not in the journal"));
    }
  } else if (state == "refused") {
    const std::string reason = reply.Text("reason").empty() ? std::string("refused") : reply.Text("reason");
    Log(which + " refused: " + reason);
    Fate(poll->run, online_NotProvenMessage(reason));
  } else if (poll->tries < kPollTries) {
    const int gap = poll->tries < kPollMaxGapSeconds ? poll->tries : kPollMaxGapSeconds;
    poll->due = Clock::now() + std::chrono::seconds(gap);
    return;
  } else {
    Log(which + ": no verdict yet, no more asking");
    Fate(poll->run, online_NotProvenMessage("no verdict yet"));
  }
  m_Polls.erase(poll);
}
