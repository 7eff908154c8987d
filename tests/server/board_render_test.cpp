// The board's HTML as the server renders it: names are text, isolated, and every row links to its run.
#include <gtest/gtest.h>

#include "api_fixture.h"
#include "server/api/board.h"

namespace {

using BoardRenderTest = scores_test::ApiTest;

// All five markup characters are replaced, and the single quote becomes &#39;.
TEST(BoardRender, EscapesEveryMarkupCharacter) {
  EXPECT_EQ(scores::HtmlEscape("<a href=\"x\" title='y'>&</a>"),
            "&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;&lt;/a&gt;");
}

TEST_F(BoardRenderTest, BoardShowsEachDifficultysRunsAsIsolatedTextWithLinks) {
  // The run id returned here is the one the board's link for this name must point to.
  const int64_t evil = AddStoredRun("<script>alert(1)</script>", 1, 500, 65);
  AddStoredRun("\"onmouseover='x'", 2, 400, 3600);
  const auto res = Call("GET", "/");
  ASSERT_EQ(res.status, 200);
  EXPECT_EQ(res.get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(res.get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);
  const std::string& html = res.body;
  // No "<script" anywhere: the hostile name is escaped, and the board has no script element of its
  // own.
  EXPECT_EQ(html.find("<script"), std::string::npos);
  // The quotes meant to break out of an attribute are escaped, so the raw 'x' never appears.
  EXPECT_EQ(html.find("'x'"), std::string::npos);
  EXPECT_NE(html.find("<a href=\"/runs/" + std::to_string(evil) +
                      "\"><bdi dir=\"auto\">&lt;script&gt;alert(1)&lt;/script&gt;</bdi></a>"),
            std::string::npos);
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(html.find("name=\"viewport\""), std::string::npos);
  // The times are minutes and seconds: 65 s shows as 1:05 and 3600 s as 60:00. No run is added at
  // difficulty 3, so Hard shows the empty text.
  for (const char* text : {"Easy", "Normal", "Hard", "No verified runs yet.", "1:05", "60:00", "2027-01-15"})
    EXPECT_NE(html.find(text), std::string::npos) << text;
}

TEST_F(BoardRenderTest, RunPageShowsTheVerificationAndTheDownload) {
  const int64_t run = AddStoredRun("Zed & <Co>", 3, 777, 90);
  const auto res = Call("GET", "/runs/" + std::to_string(run));
  ASSERT_EQ(res.status, 200);
  const std::string id = std::to_string(run);
  for (const std::string& text :
       {std::string("<bdi dir=\"auto\">Zed &amp; &lt;Co&gt;</bdi>"), std::string("Hard"), std::string("777"),
        std::string("vx-test-build"), std::string("1234"), std::string("0123456789abcdef"),
        std::string("2027-01-15 08:00:00 UTC"), "/api/v1/runs/" + id + "/journal", "run-" + id + ".vxjournal.gz"})
    EXPECT_NE(res.body.find(text), std::string::npos) << text;
  // An unknown id, a non-numeric one and a negative one are each a 404, still served as HTML.
  for (const char* missing : {"/runs/999", "/runs/abc", "/runs/-1"}) {
    const auto nf = Call("GET", missing);
    EXPECT_EQ(nf.status, 404) << missing;
    EXPECT_EQ(nf.get_header_value("Content-Type"), "text/html; charset=utf-8");
  }
}

}  // namespace
