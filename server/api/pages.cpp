// The board's HTML pages.
#include <cstdlib>

#include "server/api/api.h"
#include "server/api/board.h"

namespace scores {
namespace {

constexpr int kBoardRows = 100;

void SendPage(httplib::Response& res, int status, const std::string& html) {
  res.status = status;
  res.set_header("Content-Security-Policy", kPagePolicy);
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("Referrer-Policy", "no-referrer");
  res.set_content(html, "text/html; charset=utf-8");
}

}  // namespace

void Api::GetBoard(httplib::Response& res) {
  std::vector<std::vector<RankedRun>> tops;
  // Top is asked for keys 1, 2 and 3 in turn, each capped at kBoardRows entries, so RenderBoard
  // receives three lists with index 0 holding key 1.
  for (int d = 1; d <= 3; ++d) tops.push_back(m_store.Top(d, kBoardRows));
  SendPage(res, 200, RenderBoard(tops));
}

void Api::GetRunPage(httplib::Response& res, const std::string& run) {
  RunPage page;
  // Only 1 to 18 decimal digits reach strtoll, so the value fits in 64 bits; an empty, signed or
  // longer id gets the 404 page without touching the store.
  const bool digits = !run.empty() && run.size() <= 18 && run.find_first_not_of("0123456789") == std::string::npos;
  if (!digits || !m_store.GetRun(std::strtoll(run.c_str(), nullptr, 10), page))
    return SendPage(res, 404, RenderNotFoundPage());
  SendPage(res, 200, RenderRunPage(page));
}

}  // namespace scores
