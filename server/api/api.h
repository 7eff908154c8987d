// The score server's HTTP API and board pages over one Store. Handle routes a request by its own
// path segments, so it works on hand-built requests with no server or socket (tests, fuzzing); Mount
// installs it on a server with the limits a public server needs.
#pragma once
#include <httplib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "server/storage/store.h"

namespace scores {

struct ApiOptions {
  size_t maxJournalBytes = 8 << 20;          // largest upload body, as sent
  int64_t maxQueued = 256;                   // uploads past this many waiting are turned away (503)
  int retryAfterSeconds = 10;                // what a 503 asks the client to wait
  std::function<double()> now;               // Unix seconds; the system clock when empty
  size_t maxJournalInflatedBytes = 64 << 20; // largest journal once decompressed
  size_t threads = 8;                        // request threads of a mounted server
  bool logRequests = true;                   // one line per request on standard error
  // Checks an uploaded journal (decompressed) before it is stored: false with the reason when it is
  // damaged, cut inside a frame, or from a game (or build) the server does not hold (answered 422). Empty: none.
  std::function<bool(const std::string& journal, std::string& reason)> checkJournal;
};

class Api {
 public:
  Api(Store& store, ApiOptions options, std::function<void()> onQueued);

  void Handle(const httplib::Request& req, httplib::Response& res);
  // Installs Handle for every method and path, the error bodies, the request log and the limits
  // (payload size, timeouts, keep-alive, thread pool). Use a GuardedServer for the per-request
  // deadline that cuts off clients trickling bytes.
  void Mount(httplib::Server& server);

 private:
  enum class Route {
    kNone, kBoard, kRunPage, kHealth, kPlayers, kSessions, kFiled, kJournal, kSubmission, kScores,
    kRunJournal
  };
  static Route Match(const std::string& path, std::string& param);
  static bool IsPost(Route r);

  void Dispatch(const httplib::Request& req, httplib::Response& res);
  bool Authorize(const httplib::Request& req, httplib::Response& res, Player& player);
  bool OwnSession(const httplib::Request& req, httplib::Response& res, const std::string& id,
                  Session& session);
  double Now() const;

  void AddPlayer(const httplib::Request& req, httplib::Response& res);
  void AddSession(const httplib::Request& req, httplib::Response& res);
  void AddFiled(const httplib::Request& req, httplib::Response& res, const std::string& session);
  void AddJournal(const httplib::Request& req, httplib::Response& res, const std::string& session);
  void GetSubmission(const httplib::Request& req, httplib::Response& res, const std::string& id);
  void GetScores(const httplib::Request& req, httplib::Response& res);
  void GetHealth(httplib::Response& res);
  void GetRunJournal(httplib::Response& res, const std::string& run);
  void GetBoard(httplib::Response& res);
  void GetRunPage(httplib::Response& res, const std::string& run);

  Store& m_store;
  ApiOptions m_options;
  std::function<void()> m_onQueued;
  std::mutex m_admit;  // the queue's bound and the insert are one step for this process's uploads
};

// Where a mounted server keeps a request's Content-Encoding: the server would otherwise inflate the
// body itself, with no bound on the inflated size, before the handler sees it.
inline constexpr char kBodyEncodingHeader[] = "X-Vx-Body-Encoding";

// Sets a JSON error body {"error": reason} and the status.
void JsonError(httplib::Response& res, int status, const std::string& reason);

}  // namespace scores
