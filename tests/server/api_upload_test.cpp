// Journal uploads: what is stored, and every way an upload is turned away.
#include <gtest/gtest.h>

#include "api_fixture.h"
#include "server/verify/replay.h"

namespace {

// Each test starts with one registered player and one open session; tests that change options_
// call Remake afterwards.
class ApiUploadTest : public scores_test::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    player_ = Register("Uploader");
    session_ = NewSession(player_);
  }
  scores_test::Registered player_;
  std::string session_;
};

TEST_F(ApiUploadTest, StoresGzipAsSentAndCompressesPlainBodies) {
  const std::string journal(5000, 'j');
  // The added "2" makes the second journal differ from the first, so it is not refused as a
  // duplicate.
  const std::string gz = scores::Gzip(journal + "2");
  const auto plain = Upload(player_, session_, journal);
  ASSERT_EQ(plain.status, 202) << plain.body;
  const auto zipped = Upload(player_, session_, gz, "gzip");
  ASSERT_EQ(zipped.status, 202) << zipped.body;
  // One wake per accepted upload; a refused upload adds none, as the full-queue test shows with
  // two accepted and one refused.
  EXPECT_EQ(wakes_, 2);

  const int64_t first = Json(plain)["submission"], second = Json(zipped)["submission"];
  EXPECT_EQ(plain.get_header_value("Location"), "/api/v1/submissions/" + std::to_string(first));
  std::string stored, out, error;
  ASSERT_TRUE(store_->GetJournal(first, stored));
  // Decompressed with a limit of 1 << 20, that is 1048576 bytes, well above the 5000-byte journal.
  ASSERT_TRUE(scores::Gunzip(stored, 1 << 20, out, error)) << error;
  EXPECT_EQ(out, journal);
  EXPECT_NE(stored, journal) << "a plain body is stored compressed";
  ASSERT_TRUE(store_->GetJournal(second, stored));
  EXPECT_EQ(stored, gz);
}

TEST_F(ApiUploadTest, TheSameJournalTwiceNamesTheFirstSubmission) {
  const std::string journal = "the same journal";
  const auto first = Upload(player_, session_, journal);
  ASSERT_EQ(first.status, 202);
  // Sent compressed the second time: still the same journal.
  const auto again = Upload(player_, session_, scores::Gzip(journal), "gzip");
  // A duplicate is recognised across encodings: the plain and the gzip upload of one journal
  // collide.
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(Json(again)["submission"], Json(first)["submission"]);
  EXPECT_EQ(store_->QueuedCount(), 1);
}

TEST_F(ApiUploadTest, RefusesBadBodies) {
  // The limit applies before decoding: 1001 bytes declared as gzip get 413, not the 400 for
  // something that is not gzip.
  options_.maxJournalBytes = 1000;
  Remake();
  auto withType = [&](const std::string& type) {
    auto h = Bearer(player_.secret);
    if (!type.empty()) h.emplace("Content-Type", type);
    // An empty type sends no Content-Type header at all.
    return Call("POST", "/api/v1/sessions/" + session_ + "/journal", "journal", h);
  };
  std::string damaged = scores::Gzip(std::string(3000, 'x'));
  // Cutting six bytes damages the gzip trailer, whose CRC32 and length take the last eight bytes.
  damaged.resize(damaged.size() - 6);
  const struct {
    const char* label;
    httplib::Response res;
    int status;
  } cases[] = {
      {"over the limit", Upload(player_, session_, std::string(1001, 'x')), 413},
      {"over the limit, gzip", Upload(player_, session_, std::string(1001, 'x'), "gzip"), 413},
      {"empty", Upload(player_, session_, ""), 400},
      {"says gzip, is not", Upload(player_, session_, "plain journal", "gzip"), 400},
      {"truncated gzip", Upload(player_, session_, damaged, "gzip"), 400},
      {"gzip of nothing", Upload(player_, session_, scores::Gzip(""), "gzip"), 400},
      {"unknown encoding", Upload(player_, session_, "journal", "br"), 400},
      {"JSON content type", withType("application/json"), 400},
      {"no content type", withType(""), 400},
      {"journal content type", withType("application/x-vextrallis-journal"), 202},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.res.status, c.status) << c.label << ": " << c.res.body;
    EXPECT_TRUE(Json(c.res).contains(c.status == 202 ? "submission" : "error")) << c.label;
  }
  // Of all the cases, only the one with the journal content type was accepted and queued.
  EXPECT_EQ(store_->QueuedCount(), 1);
}

TEST_F(ApiUploadTest, AFullQueueTurnsUploadsAwayWithRetryAfter) {
  options_.maxQueued = 2;
  options_.retryAfterSeconds = 7;
  Remake();
  EXPECT_EQ(Upload(player_, session_, "one").status, 202);
  EXPECT_EQ(Upload(player_, session_, "two").status, 202);
  const auto full = Upload(player_, session_, "three");
  EXPECT_EQ(full.status, 503);
  // Retry-After carries retryAfterSeconds as set above.
  EXPECT_EQ(full.get_header_value("Retry-After"), "7");
  EXPECT_EQ(store_->QueuedCount(), 2);
  EXPECT_EQ(wakes_, 2);
  // Nothing of the refused upload was kept: once there is room it is new, not a duplicate.
  Verify(1, 1, 10, 30);
  EXPECT_EQ(Upload(player_, session_, "three").status, 202);
}

}  // namespace
