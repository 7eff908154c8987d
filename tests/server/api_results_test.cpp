// What clients read back: submission results, score lists, health, journals, and the routing errors.
#include <gtest/gtest.h>

#include "api_fixture.h"

namespace {

using ApiResultsTest = scores_test::ApiTest;

TEST_F(ApiResultsTest, SubmissionShowsItsStateAndRankedRuns) {
  // A better score at difficulty 2 is verified first, so this player's 500 must rank second.
  AddRun("Better", 2, 900, 61);
  const auto player = Register("Rigel");
  const auto up = Upload(player, NewSession(player), "journal");
  const int64_t id = Json(up)["submission"];
  const std::string path = "/api/v1/submissions/" + std::to_string(id);

  // Before any claim, the submission reads as queued, with an empty runs array rather than a
  // missing field.
  auto queued = Json(Call("GET", path, "", Bearer(player.secret)));
  EXPECT_EQ(queued["state"], "queued");
  EXPECT_TRUE(queued["runs"].is_array() && queued["runs"].empty());

  const int64_t run = Verify(id, 2, 500, 75);
  const auto res = Call("GET", path, "", Bearer(player.secret));
  ASSERT_EQ(res.status, 200);
  const auto j = Json(res);
  EXPECT_EQ(j["state"], "verified");
  EXPECT_EQ(j["build"], "vx-test-build");
  EXPECT_EQ(j["frames"], 1234);
  EXPECT_EQ(j["hash"], "0123456789abcdef");
  EXPECT_TRUE(j["reason"].is_string());
  ASSERT_EQ(j["runs"].size(), 1u);
  // The rank of 2 follows from the 900 filed at the same difficulty before this run.
  EXPECT_EQ(j["runs"][0], (nlohmann::json{{"difficulty", 2}, {"score", 500}, {"rank", 2}, {"run", run}}));
}

TEST_F(ApiResultsTest, ScoresListTheBestOfADifficulty) {
  // Three runs at difficulty 1 and one at difficulty 3: the list must sort by score, highest
  // first, and leave out the other difficulty.
  AddRun("Low", 1, 100, 30);
  const int64_t best = AddRun("High", 1, 300, 125.5);
  AddRun("Mid", 1, 200, 60);
  AddRun("Other", 3, 999, 10);

  // limit=2 keeps the top two, High (300) then Mid (200); without a limit, all three come back.
  const auto res = Call("GET", "/api/v1/scores?difficulty=1&limit=2");
  ASSERT_EQ(res.status, 200);
  const auto j = Json(res);
  EXPECT_EQ(j["difficulty"], 1);
  ASSERT_EQ(j["scores"].size(), 2u);
  EXPECT_EQ(j["scores"][0], (nlohmann::json{{"rank", 1}, {"name", "High"}, {"score", 300}, {"seconds", 125.5},
                                            {"filed_at", clock_}, {"run", best}}));
  EXPECT_EQ(j["scores"][1]["name"], "Mid");
  EXPECT_EQ(Json(Call("GET", "/api/v1/scores?difficulty=1"))["scores"].size(), 3u);

  // difficulty must be an integer from 1 to 3 and limit one from 1 to 100. Missing, out-of-range,
  // non-numeric, negative and exponent forms each give 400.
  for (const char* query : {"", "?difficulty=0", "?difficulty=4", "?difficulty=x", "?difficulty=1&limit=0",
                            "?difficulty=1&limit=101", "?difficulty=1&limit=-1", "?difficulty=2&limit=1e2"}) {
    const auto bad = Call("GET", std::string("/api/v1/scores") + query);
    EXPECT_EQ(bad.status, 400) << query;
    EXPECT_TRUE(Json(bad).contains("error")) << query;
  }
}

TEST_F(ApiResultsTest, HealthCountsTheQueue) {
  const auto player = Register("Queue");
  Upload(player, NewSession(player), "journal");
  const auto res = Call("GET", "/healthz");
  EXPECT_EQ(res.status, 200);
  // The single upload is never verified, so it still counts as queued.
  EXPECT_EQ(Json(res), (nlohmann::json{{"ok", true}, {"queued", 1}}));
}

TEST_F(ApiResultsTest, RunJournalDownloadsAsAFile) {
  const int64_t run = AddRun("Saver", 1, 10, 5);
  std::string stored;
  // This run's journal is submission 1, the test's only upload, and the download must match it
  // byte for byte.
  ASSERT_TRUE(store_->GetJournal(1, stored));
  const auto res = Call("GET", "/api/v1/runs/" + std::to_string(run) + "/journal");
  ASSERT_EQ(res.status, 200);
  EXPECT_EQ(res.body, stored);
  // The body is served as a gzip file to save, with no Content-Encoding header, so an HTTP client
  // does not unpack it on the way.
  EXPECT_EQ(res.get_header_value("Content-Type"), "application/gzip");
  EXPECT_EQ(res.get_header_value("Content-Disposition"),
            "attachment; filename=\"run-" + std::to_string(run) + ".vxjournal.gz\"");
  EXPECT_FALSE(res.has_header("Content-Encoding"));
  EXPECT_EQ(Call("GET", "/api/v1/runs/999/journal").status, 404);
}

TEST_F(ApiResultsTest, UnknownPathsAndWrongMethodsAreJsonErrors) {
  const struct {
    const char* method;
    const char* path;
    int status;
  } cases[] = {
      {"GET", "/nope", 404},
      {"GET", "/api/v1", 404},
      {"GET", "/api/v2/scores", 404},
      {"GET", "/healthz/", 404},
      {"GET", "//healthz", 404},
      {"GET", "/api/v1/submissions/abc", 401},  // asks who first, then finds nothing
      {"DELETE", "/api/v1/players", 405},
      {"GET", "/api/v1/players", 405},
      {"POST", "/healthz", 405},
      {"PUT", "/api/v1/sessions/x/journal", 405},
      {"OPTIONS", "/", 405},
      {"GET", "/api/v1/runs/x/journal", 404},
      {"GET", "/api/v1/runs/99999999999999999999/journal", 404},
  };
  for (const auto& c : cases) {
    const auto res = Call(c.method, c.path);
    EXPECT_EQ(res.status, c.status) << c.method << " " << c.path;
    EXPECT_TRUE(Json(res).contains("error")) << c.method << " " << c.path;
    // Only 405 answers must name the methods the path does accept in Allow.
    if (c.status == 405) {
      EXPECT_FALSE(res.get_header_value("Allow").empty());
    }
  }
}

}  // namespace
