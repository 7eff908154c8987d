// An HTTP server whose connections each get a deadline per request. The plain server's read timeout
// applies to each receive, so a client sending a byte now and then would hold a worker thread for as
// long as it likes; here every receive also waits no later than the request's deadline, and a request
// not received by then ends its connection.
#pragma once
#include <httplib.h>

namespace scores {

struct ConnectionLimits {
  // A request (line, headers and body) must arrive within this many seconds of its first byte...
  double requestSeconds = 10;
  // ...plus one second for each this many bytes received, so a large upload over a slow but honest
  // link still arrives, while a client trickling bytes earns nothing...
  double bytesPerSecond = 16384;
  // ...and never more than this.
  double maxRequestSeconds = 120;
  // The same for writing a response, from its first byte written.
  double responseSeconds = 30;
  double maxResponseSeconds = 300;
};

class GuardedServer : public httplib::Server {
 public:
  explicit GuardedServer(ConnectionLimits limits = {}) : m_limits(limits) {}

 private:
  bool process_and_close_socket(socket_t sock) override;

  ConnectionLimits m_limits;
};

// Ends the current connection once its response is written: for a handler that answered without
// reading the request's body, whose bytes must not be read as the next request.
void CloseConnectionAfterResponse();

// The request clock of the current thread, for the request log: Mark keeps the first mark of a request
// (the connection marks its first byte; handlers on a plain server mark when they start), Take returns
// the milliseconds since and clears it.
void MarkRequestStart();
double TakeRequestMilliseconds();

}  // namespace scores
