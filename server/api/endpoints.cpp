// The JSON endpoints: players, sessions, uploads, results, scores, health and journal downloads.
#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "server/api/api.h"
#include "server/api/names.h"
#include "server/api/secrets.h"
#include "server/verify/replay.h"

namespace scores {
namespace {

using nlohmann::json;

// Counts of random bytes passed to RandomHex for session ids, session tokens and player secrets.
constexpr size_t kSessionIdBytes = 16;
constexpr size_t kSessionTokenBytes = 32;
constexpr size_t kSecretBytes = 32;

// The body is dumped with no indentation. error_handler_t::replace swaps invalid UTF-8 in a stored
// string for U+FFFD instead of letting dump throw.
void SendJson(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

// The media type without parameters, lowercase: "application/json; charset=utf-8" -> "application/json".
std::string MediaType(const httplib::Request& req) {
  // A missing header gives an empty string; find then returns npos and substr keeps everything.
  // Only trailing blanks are trimmed.
  std::string t = req.get_header_value("Content-Type");
  t = t.substr(0, t.find(';'));
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
  for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A decimal id as the routes use them: 1 to 18 digits, nothing else.
bool ParseId(const std::string& s, int64_t& out) {
  // At most 18 digits keeps the value below 10^18, inside int64_t, so strtoll cannot overflow.
  // Leading zeros are allowed: "007" gives 7.
  if (s.empty() || s.size() > 18) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  out = std::strtoll(s.c_str(), nullptr, 10);
  return true;
}

// A query parameter as an integer in [lo, hi]; `fallback` when absent. False when present but not one.
bool IntParam(const httplib::Request& req, const char* name, int lo, int hi, int fallback, int& out) {
  // At most four digits, so atoi cannot overflow. Signs are refused because only digits pass. out
  // is written even when the range check fails. Example: limit=250 parses to 250 and returns
  // false.
  if (!req.has_param(name)) {
    out = fallback;
    return true;
  }
  const std::string v = req.get_param_value(name);
  if (v.empty() || v.size() > 4) return false;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
  }
  out = std::atoi(v.c_str());
  return out >= lo && out <= hi;
}

json RunJson(const RankedRun& r) {
  return json{{"difficulty", r.difficulty}, {"score", r.score}, {"rank", r.rank}, {"run", r.run}};
}

}  // namespace

// Checks run in order: media type, a JSON object with a string name, then ValidName. Only the
// secret's SHA-256 goes to the store. The plain secret appears once, in the 201 body, and a false
// from the store becomes 409.
void Api::AddPlayer(const httplib::Request& req, httplib::Response& res) {
  if (MediaType(req) != "application/json") return JsonError(res, 400, "Content-Type must be application/json");
  // With no callback and exceptions off, malformed JSON gives a discarded value instead of
  // throwing.
  const json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) return JsonError(res, 400, "the body is not a JSON object");
  const auto name = body.find("name");
  if (name == body.end() || !name->is_string()) return JsonError(res, 400, "\"name\" must be a string");
  const std::string text = name->get<std::string>();
  std::string reason;
  if (!ValidName(text, reason)) return JsonError(res, 400, reason);
  const std::string secret = RandomHex(kSecretBytes);
  Player player;
  if (!m_store.AddPlayer(text, NameKey(text), Sha256Hex(secret), player))
    return JsonError(res, 409, "the name is taken");
  SendJson(res, 201, {{"player", player.id}, {"name", player.name}, {"secret", secret}});
}

void Api::AddSession(const httplib::Request& req, httplib::Response& res) {
  Player player;
  // Authorize and OwnSession write their own error response, so callers only return.
  if (!Authorize(req, res, player)) return;
  Session s;
  s.id = RandomHex(kSessionIdBytes);
  s.player = player.id;
  s.token = RandomHex(kSessionTokenBytes);
  s.issuedAt = Now();
  m_store.AddSession(s);
  SendJson(res, 201, {{"session", s.id}, {"token", s.token}});
}

void Api::AddFiled(const httplib::Request& req, httplib::Response& res, const std::string& id) {
  Session s;
  if (!OwnSession(req, res, id, s)) return;
  m_store.AddFiledNotice(s.id, Now());
  res.status = 204;
}

void Api::AddJournal(const httplib::Request& req, httplib::Response& res, const std::string& id) {
  Session s;
  if (!OwnSession(req, res, id, s)) return;
  // The cheap checks come before any decompression: ownership, media type, the size as sent and
  // emptiness.
  const std::string type = MediaType(req);
  if (type != "application/octet-stream" && type != "application/x-vextrallis-journal")
    return JsonError(res, 400, "Content-Type must be application/octet-stream or application/x-vextrallis-journal");
  if (req.body.size() > m_options.maxJournalBytes)
    return JsonError(res, 413, "the journal is larger than " + std::to_string(m_options.maxJournalBytes) + " bytes");
  if (req.body.empty()) return JsonError(res, 400, "the journal is empty");

  // A mounted server moves Content-Encoding aside before it reads the body (see mount.cpp).
  std::string encoding = Lower(req.get_header_value("Content-Encoding"));
  // Content-Encoding is looked up first, then the header a mounted server moves it into. No
  // encoding, or identity, means a raw body.
  if (encoding.empty()) encoding = Lower(req.get_header_value(kBodyEncodingHeader));
  const bool gzipped = encoding == "gzip" || encoding == "x-gzip";
  if (!gzipped && !encoding.empty() && encoding != "identity")
    return JsonError(res, 400, "Content-Encoding must be gzip or none");

  std::string journal, error;
  // A body declared gzip must start with the gzip magic bytes, or it is refused before Gunzip
  // runs. Gunzip stops at maxJournalInflatedBytes.
  const bool gzipMark = req.body.size() >= 2 && static_cast<unsigned char>(req.body[0]) == 0x1f &&
                        static_cast<unsigned char>(req.body[1]) == 0x8b;
  if (gzipped && !gzipMark) return JsonError(res, 400, "the body is not gzip although Content-Encoding says so");
  if (gzipped && !Gunzip(req.body, m_options.maxJournalInflatedBytes, journal, error))
    return JsonError(res, 400, "the gzip body is " + error);
  if (!gzipped) journal = req.body;
  // This catches a gzip body that inflates to nothing.
  if (journal.empty()) return JsonError(res, 400, "the journal is empty");
  // What can be seen without replaying is refused at once: a damaged or cut journal, one that no held build
  // replays (another game's, or before format version 3 another build's).
  if (m_options.checkJournal && !m_options.checkJournal(journal, error)) {
    return JsonError(res, 422, "the journal is refused: " + error);
  }

  // The queue count and the insert happen under one lock. If maxQueued is 256 and 255 uploads are
  // waiting, only the first of two concurrent uploads in this process gets in.
  std::lock_guard<std::mutex> admit(m_admit);
  if (m_store.QueuedCount() >= m_options.maxQueued) {
    res.set_header("Retry-After", std::to_string(m_options.retryAfterSeconds));
    return JsonError(res, 503, "too many uploads are waiting for verification");
  }
  int64_t submission = 0;
  // The hash is taken over the decompressed journal, so the same journal sent raw or gzipped
  // counts as a duplicate. The stored bytes are always gzip: the client's own, or compressed here.
  // A duplicate is answered 409 with the submission id the store returns.
  if (!m_store.AddSubmission(s.id, s.player, Sha256Hex(journal), gzipped ? req.body : Gzip(journal), Now(),
                             submission)) {
    return SendJson(res, 409, {{"error", "this journal was uploaded before"}, {"submission", submission}});
  }
  res.set_header("Location", "/api/v1/submissions/" + std::to_string(submission));
  SendJson(res, 202, {{"submission", submission}});
  // Runs after the response is filled in, while m_admit is still held.
  if (m_onQueued) m_onQueued();
}

void Api::GetSubmission(const httplib::Request& req, httplib::Response& res, const std::string& id) {
  Player player;
  if (!Authorize(req, res, player)) return;
  int64_t n = 0;
  Submission sub;
  // A malformed id and an unknown one both give 404. A submission that exists but belongs to
  // another player gives 403.
  if (!ParseId(id, n) || !m_store.GetSubmission(n, sub)) return JsonError(res, 404, "no such submission");
  if (sub.player != player.id) return JsonError(res, 403, "the submission belongs to another player");
  json runs = json::array();
  for (const RankedRun& r : sub.runs) runs.push_back(RunJson(r));
  SendJson(res, 200,
           {{"submission", sub.id}, {"state", StateName(sub.state)}, {"reason", sub.reason}, {"build", sub.build},
            {"game", sub.game}, {"replay_build", sub.replayBuild},
            {"frames", sub.frames}, {"hash", sub.hash}, {"runs", runs}});
}

void Api::GetScores(const httplib::Request& req, httplib::Response& res) {
  int difficulty = 0, limit = 0;
  // has_param is checked first, because IntParam accepts a missing value and would return the
  // fallback 0. limit defaults to 10.
  if (!req.has_param("difficulty") || !IntParam(req, "difficulty", 1, 3, 0, difficulty))
    return JsonError(res, 400, "difficulty must be 1, 2 or 3");
  if (!IntParam(req, "limit", 1, 100, 10, limit)) return JsonError(res, 400, "limit must be 1 to 100");
  json scores = json::array();
  for (const RankedRun& r : m_store.Top(difficulty, limit)) {
    scores.push_back({{"rank", r.rank}, {"name", r.player}, {"score", r.score}, {"seconds", r.seconds},
                      {"filed_at", r.filedAt}, {"run", r.run}});
  }
  SendJson(res, 200, {{"difficulty", difficulty}, {"scores", scores}});
}

void Api::GetHealth(httplib::Response& res) {
  SendJson(res, 200, {{"ok", true}, {"queued", m_store.QueuedCount()}});
}

void Api::GetRunJournal(httplib::Response& res, const std::string& id) {
  int64_t n = 0;
  RunPage page;
  std::string gz;
  // Goes from the run id to its page record, then to the gzip bytes of that run's submission; any
  // miss gives 404. The stored gzip is sent as it is, not inflated.
  if (!ParseId(id, n) || !m_store.GetRun(n, page) || !m_store.GetJournal(page.submission, gz))
    return JsonError(res, 404, "no such run");
  res.status = 200;
  res.set_header("Content-Disposition", "attachment; filename=\"run-" + std::to_string(n) + ".vxjournal.gz\"");
  res.set_content(gz, "application/gzip");
}

}  // namespace scores
