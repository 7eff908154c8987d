// The score server's storage: one interface over SQLite (one machine) and PostgreSQL (several server
// processes sharing the work), with the same schema. Every call is a transaction of its own; a call that
// returns has made its change durable. Calls throw StoreError when the engine fails.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace scores {

struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Player {
  int64_t id = 0;
  std::string name;
};

struct Session {
  std::string id;      // random, in URLs
  int64_t player = 0;
  std::string token;   // the one-time token the game's journal must carry
  double issuedAt = 0; // server clock (Unix seconds) when the token was issued
};

// A run a verification filed, as the replay reported it.
struct FiledRun {
  int difficulty = 0;  // 1 Easy, 2 Normal, 3 Hard
  int64_t score = 0;
  int64_t frame = 0;   // the frame in which the game filed it
  double seconds = 0;  // the run's length in game-clock seconds
};

// One entry of a board or a submission's result.
struct RankedRun {
  int64_t run = 0;  // id, for the run's page
  int difficulty = 0;
  int64_t score = 0;
  int64_t rank = 0;  // 1-based place among all runs of the difficulty (higher score first, then older)
  std::string player;
  double filedAt = 0;  // when the verification filed it (Unix seconds)
  double seconds = 0;
};

enum class SubmissionState { kQueued, kVerified, kRefused };
const char* StateName(SubmissionState s);  // "queued", "verified", "refused"

struct Submission {
  int64_t id = 0;
  std::string session;
  int64_t player = 0;
  SubmissionState state = SubmissionState::kQueued;
  std::string reason;      // why it was refused, in the replay's own words where it has them
  std::string build;       // the recording build's identity, once read
  std::string game;        // the game's identity the journal names (format version 3 on), once read
  std::string replayBuild; // the build whose replay decided it (another build of the same game, or the
                           // recording one); empty before the replay, and for verdicts stored before
                           // the server kept it
  int64_t frames = 0;      // frames the replay matched
  std::string hash;        // the replay's draw-list hash, 16 hex digits
  double receivedAt = 0;
  double verifiedAt = 0;
  std::vector<RankedRun> runs;  // the runs it filed, with their ranks now
};

// An upload a worker took: everything the verification needs.
struct Claim {
  int64_t submission = 0;
  Session session;
  std::string journalGz;            // the journal, gzip-compressed as stored
  std::vector<double> filedNotices; // arrival times (Unix seconds) of the game's "run filed" notices
};

// What a finished verification stores.
struct Verdict {
  bool verified = false;
  std::string reason;
  std::string build;        // the recording build (from the journal's header)
  std::string game;         // the game the journal names; empty before format version 3
  std::string replayBuild;  // the build that replayed it, when a replay matched
  int64_t frames = 0;
  std::string hash;
  std::vector<FiledRun> runs;  // stored only when verified; a run already filed for the session (same
                               // frame, from an earlier upload of the same session) is not stored again
};

// The page of one run.
struct RunPage {
  RankedRun run;
  int64_t submission = 0;
  std::string build;        // the build that recorded the run
  std::string game;         // the game the journal names (empty before format version 3)
  std::string replayBuild;  // the build that verified it (empty: not kept, the recording one)
  int64_t frames = 0;
  std::string hash;
  double verifiedAt = 0;
  int64_t frame = 0;
};

// One instance is shared by the HTTP handlers and the verification workers: every call is safe from
// several threads at once.
class Store {
 public:
  virtual ~Store() = default;

  // Creates the tables when missing (idempotent); safe for several processes at once.
  virtual void Migrate() = 0;

  // False when the name (compared by `nameKey`, its case-folded form) is taken.
  virtual bool AddPlayer(const std::string& name, const std::string& nameKey, const std::string& secretHash,
                         Player& out) = 0;
  virtual bool FindPlayerBySecretHash(const std::string& secretHash, Player& out) = 0;

  virtual void AddSession(const Session& session) = 0;
  virtual bool FindSession(const std::string& id, Session& out) = 0;
  // Keeps the arrival time of a "run filed" notice for the session.
  virtual void AddFiledNotice(const std::string& session, double at) = 0;

  // Stores an upload, durable on return. False when the same journal (by `sha256`) was accepted before;
  // `id` then holds that submission's id.
  virtual bool AddSubmission(const std::string& session, int64_t player, const std::string& sha256,
                             const std::string& journalGz, double receivedAt, int64_t& id) = 0;
  // Takes the oldest queued submission whose lease is free or ran out, for `worker` until `now + lease`.
  // Exactly one caller gets each submission while its lease runs.
  virtual bool ClaimNext(const std::string& worker, double now, double lease, Claim& out) = 0;
  // Extends `worker`'s lease to `until`; false when the worker no longer holds it.
  virtual bool RenewLease(int64_t submission, const std::string& worker, double until) = 0;
  // Stores the verdict (and runs) if `worker` still holds the lease; false when it lost it.
  virtual bool Finish(int64_t submission, const std::string& worker, const Verdict& verdict, double now) = 0;
  // Gives a claimed submission back to the queue at once (a graceful stop).
  virtual void Release(int64_t submission, const std::string& worker) = 0;
  virtual int64_t QueuedCount() = 0;

  virtual bool GetSubmission(int64_t id, Submission& out) = 0;
  virtual std::vector<RankedRun> Top(int difficulty, int limit) = 0;
  virtual bool GetRun(int64_t run, RunPage& out) = 0;
  virtual bool GetJournal(int64_t submission, std::string& journalGz) = 0;
};

// "sqlite:PATH" or "postgresql://..." (also "postgres://"). Throws StoreError for another form or when the
// database cannot be opened.
std::unique_ptr<Store> OpenStore(const std::string& url);

}  // namespace scores
