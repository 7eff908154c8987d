// The verification queue: claims, leases, verdicts and releases, alone and under concurrent claimers.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "storage_fixture.h"

namespace scores_test {
namespace {

using scores::Claim;
using scores::Submission;
using scores::SubmissionState;
using scores::Verdict;

// Gives each test one player "p" with session "s". The session is created only when the base SetUp
// reported no fatal failure, so a failed base setup does not lead into more store calls.
class StoreQueueTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (!HasFatalFailure()) session_ = NewSession(NewPlayer("p"), "s");
  }

  // Returns the id of the submission ClaimNext hands to `worker` at time `now`, or 0 when nothing
  // can be claimed, so tests can compare the result directly against an id or 0.
  int64_t ClaimId(const std::string& worker, double now, double lease = 10) {
    Claim claim;
    return store_->ClaimNext(worker, now, lease, claim) ? claim.submission : 0;
  }

  scores::Session session_;
};

// All claims happen at time 100, so each claimed submission is still under a live lease. The
// claims hand out a, b, c in upload order, whichever worker asks, and the fourth claim gets 0.
TEST_P(StoreQueueTest, ClaimsGoOldestFirstOncePerLease) {
  const int64_t a = Submit(session_, "a"), b = Submit(session_, "b"), c = Submit(session_, "c");
  EXPECT_EQ(ClaimId("w1", 100), a);
  EXPECT_EQ(ClaimId("w2", 100), b);
  EXPECT_EQ(ClaimId("w1", 100), c);
  EXPECT_EQ(ClaimId("w3", 100), 0);
  EXPECT_EQ(store_->QueuedCount(), 3) << "claimed is still queued until a verdict";
}

TEST_P(StoreQueueTest, ExpiredLeasePassesOnAndTheLoserCannotFinish) {
  const int64_t id = Submit(session_, "a");
  // A claim at 100 with lease 10 is held until 110, so w2 at 105 gets nothing.
  ASSERT_EQ(ClaimId("w1", 100, 10), id);
  EXPECT_EQ(ClaimId("w2", 105), 0);
  // Here the last argument acts as the lease's new end: w2 is still refused at 115 and takes over
  // at 121.
  EXPECT_TRUE(store_->RenewLease(id, "w1", 120));
  EXPECT_EQ(ClaimId("w2", 115), 0) << "the renewed lease still runs";
  EXPECT_EQ(ClaimId("w2", 121), id) << "the lease ran out";

  // Once w2 holds the claim, w1 can neither renew nor finish, and its refused verdict leaves the
  // submission queued with no runs filed.
  EXPECT_FALSE(store_->RenewLease(id, "w1", 200));
  Verdict verdict;
  verdict.verified = true;
  verdict.runs = {{2, 100, 10, 1.5}};
  EXPECT_FALSE(store_->Finish(id, "w1", verdict, 130));
  Submission submission;
  ASSERT_TRUE(store_->GetSubmission(id, submission));
  EXPECT_EQ(submission.state, SubmissionState::kQueued);
  EXPECT_TRUE(submission.runs.empty());

  // After w2's verdict the submission leaves the queue, so a second Finish, a renewal and a claim
  // far in the future all fail.
  EXPECT_TRUE(store_->Finish(id, "w2", verdict, 131));
  EXPECT_FALSE(store_->Finish(id, "w2", verdict, 132)) << "a verdict is stored once";
  EXPECT_FALSE(store_->RenewLease(id, "w2", 200)) << "a finished submission has no lease";
  EXPECT_EQ(ClaimId("w3", 1000), 0);
  EXPECT_EQ(store_->QueuedCount(), 0);
}

TEST_P(StoreQueueTest, ReleaseRequeuesAtOnceButOnlyForTheHolder) {
  const int64_t id = Submit(session_, "a");
  ASSERT_EQ(ClaimId("w1", 100), id);
  // A release by a worker that does not hold the claim is ignored, and w1's lease keeps running.
  store_->Release(id, "w2");
  EXPECT_EQ(ClaimId("w2", 100), 0) << "only the holder gives a claim back";
  store_->Release(id, "w1");
  // w1's release makes the submission claimable again at the same time 100, without waiting for
  // the lease to end.
  EXPECT_EQ(ClaimId("w2", 100), id);
  EXPECT_FALSE(store_->Finish(id, "w1", Verdict(), 101));
}

TEST_P(StoreQueueTest, VerdictIsStoredAsGiven) {
  const int64_t refused = Submit(session_, "a"), verified = Submit(session_, "b");
  ASSERT_EQ(ClaimId("w", 100), refused);
  Verdict no;
  no.reason = "replay diverged at frame 812";
  no.build = "1.0.0-linux";
  no.frames = 811;
  no.runs = {{2, 999, 10, 1}};  // a refused upload files nothing
  ASSERT_TRUE(store_->Finish(refused, "w", no, 150.5));

  ASSERT_EQ(ClaimId("w", 100), verified);
  Verdict yes;
  yes.verified = true;
  yes.build = "1.0.0-linux";
  yes.frames = 4000;
  yes.hash = "0123456789abcdef";
  yes.runs = {{3, 12345678901, 3999, 66.75}};
  ASSERT_TRUE(store_->Finish(verified, "w", yes, 160.25));

  // The refused verdict's reason and frame count are kept, and verifiedAt is Finish's time. Its
  // runs are dropped, so the difficulty-2 board stays empty.
  Submission s;
  ASSERT_TRUE(store_->GetSubmission(refused, s));
  EXPECT_EQ(s.state, SubmissionState::kRefused);
  EXPECT_EQ(s.reason, no.reason);
  EXPECT_EQ(s.frames, 811);
  EXPECT_EQ(s.verifiedAt, 150.5);
  EXPECT_TRUE(s.runs.empty());
  EXPECT_TRUE(store_->Top(2, 10).empty());

  // Each filed run takes Finish's time as filedAt and the name of the fixture's player "p".
  ASSERT_TRUE(store_->GetSubmission(verified, s));
  EXPECT_EQ(s.state, SubmissionState::kVerified);
  EXPECT_EQ(s.build, "1.0.0-linux");
  EXPECT_EQ(s.frames, 4000);
  EXPECT_EQ(s.hash, "0123456789abcdef");
  EXPECT_EQ(s.verifiedAt, 160.25);
  ASSERT_EQ(s.runs.size(), 1u);
  EXPECT_EQ(s.runs[0].score, 12345678901) << "scores are 64-bit";
  EXPECT_EQ(s.runs[0].difficulty, 3);
  EXPECT_EQ(s.runs[0].seconds, 66.75);
  EXPECT_EQ(s.runs[0].filedAt, 160.25);
  EXPECT_EQ(s.runs[0].player, "p");
}

// Two stores on one database (two server processes; one store for SQLite, which is never shared) with two
// workers each, while handler threads keep uploading and reading: every upload is verified exactly once.
TEST_P(StoreQueueTest, ConcurrentWorkersTakeDisjointSubmissions) {
  // With PostgreSQL, a second Store opened on the same database stands in for a second server
  // process. With SQLite, both slots point at the one store.
  std::unique_ptr<scores::Store> second = GetParam() == StoreEngine::kPostgres ? Open() : nullptr;
  scores::Store* stores[] = {store_.get(), second ? second.get() : store_.get()};
  // 3 uploaders × 15 uploads = 45 submissions in all.
  constexpr int kUploaders = 3, kUploadsEach = 15, kTotal = kUploaders * kUploadsEach;

  std::mutex mutex;
  std::multiset<int64_t> claimed;
  size_t finished = 0;
  std::vector<std::string> errors;
  std::atomic<int> uploaded{0};
  // Collects exceptions under the mutex, because an exception escaping a std::thread body would
  // call std::terminate.
  auto guard = [&](const std::function<void()>& body) {
    try {
      body();
    } catch (const std::exception& e) {
      std::lock_guard<std::mutex> lock(mutex);
      errors.push_back(e.what());
    }
  };

  std::vector<std::thread> threads;
  for (int u = 0; u < kUploaders; ++u) {
    threads.emplace_back([&, u] {
      guard([&] {
        for (int i = 0; i < kUploadsEach; ++i) {
          // Each sha "u-i" is unique, so no upload is refused as a duplicate of another in the
          // same session.
          const std::string sha = std::to_string(u) + "-" + std::to_string(i);
          int64_t id = 0;
          // Uploaders 0 and 2 use the first store and uploader 1 uses the second; the Top read
          // adds read traffic while workers are claiming.
          stores[u % 2]->AddSubmission(session_.id, session_.player, sha, "gz", 1, id);
          stores[u % 2]->Top(2, 10);
          ++uploaded;
        }
      });
    });
  }
  for (int w = 0; w < 4; ++w) {
    threads.emplace_back([&, w] {
      guard([&] {
        // Workers 0 and 1 claim through the first store, and workers 2 and 3 through the second.
        scores::Store& store = *stores[w / 2];
        const std::string worker = "w" + std::to_string(w);
        for (;;) {
          // Read before claiming: an empty queue once every upload is in means all are taken.
          const bool allUploaded = uploaded.load() == kTotal;
          Claim claim;
          // Every claim is made at time 100 with a 60-second lease and finished at 101, so no
          // lease can run out during the test.
          if (!store.ClaimNext(worker, 100, 60, claim)) {
            if (allUploaded) return;
            std::this_thread::yield();
            continue;
          }
          {
            std::lock_guard<std::mutex> lock(mutex);
            claimed.insert(claim.submission);
          }
          Verdict verdict;
          verdict.verified = true;
          // The score and frame are both the submission id, so no two uploads of this one session
          // file the same run, and all 45 can reach the board.
          verdict.runs = {{2, claim.submission, claim.submission, 1}};
          if (store.Finish(claim.submission, worker, verdict, 101)) {
            std::lock_guard<std::mutex> lock(mutex);
            ++finished;
          }
          Submission s;
          // The result is not checked; the call only adds reads while other workers are writing.
          store.GetSubmission(claim.submission, s);
        }
      });
    });
  }
  for (std::thread& t : threads) t.join();

  // gtest evaluates the streamed message only when the check fails, so errors.front() is reached
  // only when errors is not empty.
  EXPECT_TRUE(errors.empty()) << errors.front();
  // The leases never run out here, so a second claim of one submission means two workers held it.
  EXPECT_EQ(std::set<int64_t>(claimed.begin(), claimed.end()).size(), claimed.size())
      << "a submission was claimed twice";
  EXPECT_EQ(finished, static_cast<size_t>(kTotal));
  EXPECT_EQ(store_->QueuedCount(), 0);
  // A limit of 1000 is well above 45, so the size counts every filed run.
  EXPECT_EQ(store_->Top(2, 1000).size(), static_cast<size_t>(kTotal));
}

VX_STORE_TEST_ON_BOTH_ENGINES(StoreQueueTest);

}  // namespace
}  // namespace scores_test
