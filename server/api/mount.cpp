// Installing the API on an HTTP server. Requests are routed by Api::Handle, never by the server's
// regular-expression routes: matching a pattern against a long client path recurses once per character
// and can exhaust a thread's stack. A request with no body to read is handled before the server's own
// routing; one with a body is read by the server (bounded by the payload limit) and, finding no route
// of the server's, reaches the error handler, which hands it to Handle.
#include <cstdio>
#include <string>

#include "server/api/api.h"
#include "server/api/guarded_server.h"

namespace scores {
namespace {

// Room over the journal limit for the rest of a request, so that a journal just over its limit gets
// the API's own 413 (with its reason) rather than the server's.
constexpr size_t kBodySlack = 64 << 10;

const char* StatusReason(int status) {
  switch (status) {
    case 400: return "bad request";
    case 404: return "no such resource";
    case 408: return "request timeout";
    case 411: return "a request body needs Content-Length";
    case 413: return "the request body is too large";
    case 414: return "the request URI is too long";
    case 416: return "range not satisfiable";
    case 417: return "expectation failed";
    case 500: return "internal error";
    case 503: return "service unavailable";
  }
  return "request failed";
}

// Content-Length as the server will read it: false when present but not a plain decimal number.
bool BodyLength(const httplib::Request& req, size_t& length) {
  length = 0;
  if (!req.has_header("Content-Length")) return true;
  const std::string v = req.get_header_value("Content-Length");
  if (v.empty() || v.size() > 18 || v.find_first_not_of("0123456789") != std::string::npos) return false;
  length = size_t(std::stoull(v));
  return true;
}

bool ServerReadsBody(const std::string& method) {
  return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

// Paths come from clients: the log shows control bytes and non-ASCII as %XX so a line stays one line.
std::string LoggedPath(const std::string& path) {
  std::string out;
  for (unsigned char c : path.substr(0, 512)) {
    if (c > 0x20 && c < 0x7F && c != '%') {
      out += char(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

}  // namespace

void Api::Mount(httplib::Server& server) {
  const size_t threads = m_options.threads ? m_options.threads : 1;
  const size_t payloadMax = m_options.maxJournalBytes + kBodySlack;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server.set_payload_max_length(payloadMax);
  server.set_read_timeout(5, 0);
  server.set_write_timeout(5, 0);
  server.set_keep_alive_max_count(20);
  server.set_keep_alive_timeout(5);

  // A client that asks first learns that its body is too large before sending it.
  server.set_expect_100_continue_handler([payloadMax](const httplib::Request& req, httplib::Response& res) {
    size_t length = 0;
    if (BodyLength(req, length) && length <= payloadMax) return 100;
    JsonError(res, 413, StatusReason(413));
    CloseConnectionAfterResponse();
    return 413;
  });

  server.set_pre_routing_handler([this, payloadMax](const httplib::Request& req, httplib::Response& res) {
    MarkRequestStart();
    size_t length = 0;
    const bool lengthOk = BodyLength(req, length);
    if (req.has_header("Transfer-Encoding") || !lengthOk || length > payloadMax) {
      // A body of unknown or excessive length is never read: answer and end the connection.
      if (req.has_header("Transfer-Encoding"))
        JsonError(res, 411, "a request body needs Content-Length");
      else if (!lengthOk)
        JsonError(res, 400, "bad Content-Length");
      else
        JsonError(res, 413, StatusReason(413));
      CloseConnectionAfterResponse();
      return httplib::Server::HandlerResponse::Handled;
    }
    // The request object is the server's own, not const; the handler only receives it as const. The
    // journal is stored compressed as sent, so the server must not inflate it (with no bound on the
    // inflated size): its encoding moves to a header the server does not know.
    auto& headers = const_cast<httplib::Request&>(req).headers;
    const std::string encoding = req.get_header_value("Content-Encoding");
    headers.erase(kBodyEncodingHeader);
    headers.erase("Content-Encoding");
    if (!encoding.empty()) headers.emplace(kBodyEncodingHeader, encoding);

    if (length > 0 && ServerReadsBody(req.method)) return httplib::Server::HandlerResponse::Unhandled;
    Handle(req, res);
    if (length > 0) CloseConnectionAfterResponse();  // a body this method does not carry stays unread
    return httplib::Server::HandlerResponse::Handled;
  });

  server.set_error_handler(httplib::Server::HandlerWithResponse([this](const httplib::Request& req,
                                                                         httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Handled;  // already the API's JSON
    // The server read the body and found no route of its own: the request is the API's.
    if (res.status == 404) {
      Handle(req, res);
    } else {
      JsonError(res, res.status, StatusReason(res.status));
    }
    return httplib::Server::HandlerResponse::Handled;
  }));

  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    JsonError(res, 500, StatusReason(500));
  });

  if (m_options.logRequests) {
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
      std::fprintf(stderr, "%s %s %d %zu %.1fms\n", LoggedPath(req.method).c_str(), LoggedPath(req.path).c_str(),
                   res.status, res.body.size(), TakeRequestMilliseconds());
    });
  } else {
    server.set_logger([](const httplib::Request&, const httplib::Response&) { TakeRequestMilliseconds(); });
  }
}

}  // namespace scores
