// Routing, authorization and the error shape shared by every endpoint.
#include "server/api/api.h"

#include <strings.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "server/api/secrets.h"

namespace scores {
namespace {

// Splits "/a/b" into {"a", "b"}; false for a path that is not absolute or has an empty segment
// ("//", a trailing "/"), which no route has. "/" is the empty list.
bool Segments(const std::string& path, std::vector<std::string>& out) {
  // "/api/v1/sessions/ab/filed" gives {"api", "v1", "sessions", "ab", "filed"}. "/runs/" fails on
  // its empty last segment.
  out.clear();
  if (path.empty() || path[0] != '/') return false;
  if (path.size() == 1) return true;
  size_t at = 1;
  for (;;) {
    const size_t slash = path.find('/', at);
    const std::string seg = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    if (seg.empty()) return false;
    out.push_back(seg);
    if (slash == std::string::npos) return true;
    at = slash + 1;
  }
}

// Only lower-case hex is accepted, so ids and secrets written in upper case are refused here.
bool IsHex(const std::string& s, size_t size) {
  if (s.size() != size) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

// The replace handler substitutes invalid UTF-8 in `reason` instead of letting dump throw.
void JsonError(httplib::Response& res, int status, const std::string& reason) {
  res.status = status;
  res.set_content(nlohmann::json{{"error", reason}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                  "application/json");
}

Api::Api(Store& store, ApiOptions options, std::function<void()> onQueued)
    : m_store(store), m_options(std::move(options)), m_onQueued(std::move(onQueued)) {}

// A clock in m_options takes precedence; otherwise this gives system-clock seconds since the epoch
// as a double.
double Api::Now() const {
  if (m_options.now) return m_options.now();
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// `param` is cleared first, so it is empty for routes that carry none. "/runs/7" gives kRunPage
// with "7", and "/api/v1/sessions/<id>/journal" gives kJournal with the id.
Api::Route Api::Match(const std::string& path, std::string& param) {
  std::vector<std::string> s;
  param.clear();
  if (!Segments(path, s)) return Route::kNone;
  const size_t n = s.size();
  if (n == 0) return Route::kBoard;
  if (n == 1 && s[0] == "healthz") return Route::kHealth;
  if (n == 2 && s[0] == "runs") {
    param = s[1];
    return Route::kRunPage;
  }
  if (n < 3 || s[0] != "api" || s[1] != "v1") return Route::kNone;
  const std::string& what = s[2];
  if (n == 3 && what == "players") return Route::kPlayers;
  if (n == 3 && what == "sessions") return Route::kSessions;
  if (n == 3 && what == "scores") return Route::kScores;
  if (n == 4 && what == "submissions") {
    param = s[3];
    return Route::kSubmission;
  }
  if (n == 5 && what == "sessions" && (s[4] == "filed" || s[4] == "journal")) {
    param = s[3];
    return s[4] == "filed" ? Route::kFiled : Route::kJournal;
  }
  if (n == 5 && what == "runs" && s[4] == "journal") {
    param = s[3];
    return Route::kRunJournal;
  }
  return Route::kNone;
}

// The four routes that change state accept only POST; every other route accepts only GET or HEAD.
bool Api::IsPost(Route r) {
  return r == Route::kPlayers || r == Route::kSessions || r == Route::kFiled || r == Route::kJournal;
}

// StoreError is caught first, so storage failures get 503 with Retry-After, while other exceptions
// get 500.
void Api::Handle(const httplib::Request& req, httplib::Response& res) {
  try {
    Dispatch(req, res);
  } catch (const StoreError& e) {
    std::fprintf(stderr, "scores: storage failed: %s\n", e.what());
    JsonError(res, 503, "the score database is unavailable");
    res.set_header("Retry-After", std::to_string(m_options.retryAfterSeconds));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "scores: request failed: %s\n", e.what());
    JsonError(res, 500, "internal error");
  }
}

void Api::Dispatch(const httplib::Request& req, httplib::Response& res) {
  std::string param;
  const Route r = Match(req.path, param);
  if (r == Route::kNone) return JsonError(res, 404, "no such resource");
  const bool post = req.method == "POST";
  const bool get = req.method == "GET" || req.method == "HEAD";
  // A GET on /api/v1/players gets 405 with "Allow: POST".
  if (IsPost(r) ? !post : !get) {
    res.set_header("Allow", IsPost(r) ? "POST" : "GET, HEAD");
    return JsonError(res, 405, "method not allowed");
  }
  switch (r) {
    case Route::kBoard: return GetBoard(res);
    case Route::kRunPage: return GetRunPage(res, param);
    case Route::kHealth: return GetHealth(res);
    case Route::kPlayers: return AddPlayer(req, res);
    case Route::kSessions: return AddSession(req, res);
    case Route::kFiled: return AddFiled(req, res, param);
    case Route::kJournal: return AddJournal(req, res, param);
    case Route::kSubmission: return GetSubmission(req, res, param);
    case Route::kScores: return GetScores(req, res);
    case Route::kRunJournal: return GetRunJournal(res, param);
    case Route::kNone: break;
  }
  JsonError(res, 404, "no such resource");
}

// The header must be longer than seven bytes and begin with "Bearer " in any case. Spaces around
// the secret are then trimmed.
bool Api::Authorize(const httplib::Request& req, httplib::Response& res, Player& player) {
  const std::string header = req.get_header_value("Authorization");
  std::string secret;
  // The scheme is case-insensitive; the secret is exactly what registration returned.
  if (header.size() > 7 && strncasecmp(header.c_str(), "Bearer ", 7) == 0) secret = header.substr(7);
  while (!secret.empty() && secret.front() == ' ') secret.erase(0, 1);
  while (!secret.empty() && secret.back() == ' ') secret.pop_back();
  const char* reason = nullptr;
  // A header in another scheme leaves `secret` empty and is reported as an unknown secret. The
  // store is searched by the SHA-256 hex of the secret, not by the secret itself.
  if (header.empty())
    reason = "missing Authorization: Bearer <secret>";
  else if (!IsHex(secret, 64) || !m_store.FindPlayerBySecretHash(Sha256Hex(secret), player))
    reason = "unknown player secret";
  if (!reason) return true;
  // Both 401 answers carry "WWW-Authenticate: Bearer".
  res.set_header("WWW-Authenticate", "Bearer");
  JsonError(res, 401, reason);
  return false;
}

// Checks run in order: authorization (401), then whether the session exists (404), then whether it
// belongs to this player (403).
bool Api::OwnSession(const httplib::Request& req, httplib::Response& res, const std::string& id,
                     Session& session) {
  Player player;
  if (!Authorize(req, res, player)) return false;
  // A malformed id gets the same 404 as an unknown one.
  if (!IsHex(id, 32) || !m_store.FindSession(id, session)) {
    JsonError(res, 404, "no such session");
    return false;
  }
  if (session.player != player.id) {
    JsonError(res, 403, "the session belongs to another player");
    return false;
  }
  return true;
}

}  // namespace scores
