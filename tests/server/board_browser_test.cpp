// The board in a real browser (headless Chromium) served by a real server: hostile and unusual names
// stay text, and the layout holds at a phone's width and a desktop's. Screenshots are kept in
// ${VX_BINARY_DIR}/test-output/ for a person to look at.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "api_fixture.h"

namespace {

namespace fs = std::filesystem;
using scores_test::LiveServer;

std::string Repeat(const std::string& s, int n) {
  std::string out;
  while (n-- > 0) out += s;
  return out;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Width and height from a PNG's header.
bool PngSize(const std::string& png, uint32_t& w, uint32_t& h) {
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return false;
  auto be = [&](size_t at) {
    return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
           uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
  };
  w = be(16);
  h = be(20);
  return true;
}

// A page that shows `html` in a frame exactly `width` px wide (a headless window has a minimum width
// larger than a phone's) and writes what it measured into itself once the frame has loaded: whether the
// document is wider than the frame, which cells clip their content, and how many dates show.
std::string MeasuringPage(const std::string& html, int width) {
  std::string srcdoc;
  for (char c : html) {
    if (c == '&')
      srcdoc += "&amp;";
    else if (c == '"')
      srcdoc += "&quot;";
    else
      srcdoc += c;
  }
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body style=\"margin:0\">"
         "<iframe id=\"board\" style=\"border:0;width:" + std::to_string(width) + "px;height:800px\" srcdoc=\"" +
         srcdoc + R"("></iframe><script>
window.addEventListener('load', function () {
  var doc = document.getElementById('board').contentDocument, d = doc.documentElement, clipped = [], dates = 0;
  doc.querySelectorAll('td').forEach(function (c) {
    if (c.scrollWidth > c.clientWidth + 1) clipped.push(c.className + ': ' + c.textContent);
  });
  doc.querySelectorAll('td.date').forEach(function (c) {
    if (doc.defaultView.getComputedStyle(c).display !== 'none') dates++;
  });
  var out = document.createElement('pre');
  out.id = 'measure';
  out.textContent = JSON.stringify({frame: doc.defaultView.innerWidth, clientWidth: d.clientWidth,
                                    scrollWidth: d.scrollWidth, clipped: clipped, datesShown: dates,
                                    rows: doc.querySelectorAll('tbody tr').length});
  document.body.appendChild(out);
});
</script></body></html>)";
}

class BoardBrowserTest : public scores_test::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    if (std::system("command -v chromium >/dev/null 2>&1") != 0) GTEST_SKIP() << "chromium is not installed";
    output_ = fs::path(VX_BINARY_DIR) / "test-output";
    fs::create_directories(output_);
  }

  // Runs headless Chromium with a private profile, bounded to 60 s; returns its standard output.
  std::string Chromium(const std::string& args) {
    const fs::path profile = fs::path(dir_) / ("profile" + std::to_string(++runs_));
    const fs::path out = fs::path(dir_) / "chromium.out";
    const std::string cmd = "timeout 60 chromium --headless=new --no-sandbox --disable-gpu --no-first-run "
                            "--disable-extensions --hide-scrollbars --user-data-dir='" + profile.string() + "' " +
                            args + " >'" + out.string() + "' 2>/dev/null";
    const int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    return ReadFile(out);
  }

  nlohmann::json Measure(const std::string& html, int width) {
    const fs::path file = fs::path(dir_) / "board-measured.html";
    std::ofstream(file, std::ios::binary) << MeasuringPage(html, width);
    const std::string dom = Chromium("--window-size=1400,900 --virtual-time-budget=5000 --dump-dom 'file://" +
                                     file.string() + "'");
    const size_t at = dom.find("<pre id=\"measure\">");
    if (at == std::string::npos) return nlohmann::json();
    const size_t from = at + 18, to = dom.find("</pre>", from);
    return nlohmann::json::parse(dom.substr(from, to - from), nullptr, false);
  }

  fs::path output_;
  int runs_ = 0;
};

TEST_F(BoardBrowserTest, NamesStayTextAndTheLayoutHoldsAtPhoneAndDesktopWidths) {
  const std::string script = "<script>alert(1)</script>";
  const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";  // "shalom olam"
  const std::string arabic = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 123";
  const std::string wide = Repeat("\xE6\xBC\xA2", 16);  // 16 x U+6F22
  AddStoredRun(script, 1, 98765, 125);
  AddRun(hebrew, 1, 87654, 64);
  AddRun(wide, 1, 76543, 3599);
  AddRun(Repeat("W", 16), 1, 65432, 30);
  AddRun(arabic, 2, 5000, 45);
  AddRun("Ace", 2, 4000, 50);
  AddRun("Nova", 3, 123456789, 600);
  LiveServer server(*api_);

  // The live page: the hostile name is text in the DOM, and no script element exists.
  const std::string dom = Chromium("--window-size=1280,800 --dump-dom '" + server.url() + "/'");
  ASSERT_NE(dom.find("Vextrallis world scores"), std::string::npos) << dom.substr(0, 500);
  EXPECT_NE(dom.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_EQ(dom.find("<script"), std::string::npos);
  for (const std::string& name : {hebrew, wide, arabic}) EXPECT_NE(dom.find(name), std::string::npos) << name;

  for (int width : {360, 1280}) {
    const std::string png = (output_ / ("board-" + std::to_string(width) + ".png")).string();
    fs::remove(png);
    Chromium("--window-size=" + std::to_string(width) + ",800 --screenshot='" + png + "' '" + server.url() + "/'");
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(PngSize(ReadFile(png), w, h)) << png;
    EXPECT_EQ(w, uint32_t(width));

    // The same HTML the server sent, measured in the browser at this width.
    httplib::Client client(server.url());
    const auto res = client.Get("/");
    ASSERT_TRUE(res);
    const nlohmann::json m = Measure(res->body, width);
    ASSERT_TRUE(m.is_object()) << "no measurement at " << width;
    EXPECT_EQ(m["frame"], width);
    EXPECT_LE(m["scrollWidth"].get<int>(), m["clientWidth"].get<int>())
        << "the page scrolls sideways at " << width << " px";
    EXPECT_TRUE(m["clipped"].empty()) << m["clipped"].dump() << " at " << width << " px";
    EXPECT_EQ(m["rows"], 7);
    EXPECT_EQ(m["datesShown"], width < 560 ? 0 : 7) << "at " << width << " px";
  }
  const std::string runPng = (output_ / "board-run-360.png").string();
  Chromium("--window-size=360,800 --screenshot='" + runPng + "' '" + server.url() + "/runs/1'");
  EXPECT_TRUE(fs::exists(runPng));
}

}  // namespace
