/*
 * Defines the SQL text both stores prepare, all with positional '?' parameters, and maps the state
 * column back to its enum. Writes that may collide use ON CONFLICT DO NOTHING, which yields no row
 * or no change instead of an error, and the lease columns of submissions decide which worker may
 * renew, finish or release a queued row. Ranks are counted by correlated subqueries at read time
 * rather than stored.
 */
#include "server/storage/shared_sql.h"

namespace scores {
namespace sql {
namespace {

// The rank of the run `r` among the runs of its difficulty: one more than the runs with a higher score,
// or the same score filed earlier (the row id breaks a tie in the filing time). Counted on read, so a
// new run never rewrites older rows; two counts so that each is one range of the board's index.
#define VX_RANK_OF_R                                                                                   \
  "(1 + (SELECT COUNT(*) FROM runs b WHERE b.difficulty = r.difficulty AND b.score > r.score)"       \
  " + (SELECT COUNT(*) FROM runs b WHERE b.difficulty = r.difficulty AND b.score = r.score"           \
  " AND (b.filed_at < r.filed_at OR (b.filed_at = r.filed_at AND b.id < r.id))))"

}  // namespace

// Returns no row when name_key is taken, which AddPlayer reports as false.
const char* const kInsertPlayer =
    "INSERT INTO players (name, name_key, secret_hash, created_at) VALUES (?, ?, ?, ?)"
    " ON CONFLICT (name_key) DO NOTHING RETURNING id";
const char* const kPlayerBySecret = "SELECT id, name FROM players WHERE secret_hash = ?";
const char* const kInsertSession = "INSERT INTO sessions (id, player, token, issued_at) VALUES (?, ?, ?, ?)";
const char* const kSessionById = "SELECT id, player, token, issued_at FROM sessions WHERE id = ?";
const char* const kInsertNotice = "INSERT INTO filed_notices (session, at) VALUES (?, ?)";
const char* const kNoticesOfSession = "SELECT at FROM filed_notices WHERE session = ? ORDER BY at";
// On a repeated journal_sha the insert does nothing and returns no row; callers then fetch the
// existing id with kSubmissionBySha.
const char* const kInsertSubmission =
    "INSERT INTO submissions (session, player, journal_sha, journal, received_at) VALUES (?, ?, ?, ?, ?)"
    " ON CONFLICT (journal_sha) DO NOTHING RETURNING id";
const char* const kSubmissionBySha = "SELECT id FROM submissions WHERE journal_sha = ?";
// A queued row is free when it has no lease owner or its lease_until is earlier than the given
// time; the lowest id goes first.
const char* const kNextClaimable =
    "SELECT id, session, journal FROM submissions"
    " WHERE state = 'queued' AND (lease_owner IS NULL OR lease_until < ?) ORDER BY id LIMIT 1";
// Has no state or owner check because callers run it in the transaction that has just chosen the
// row.
const char* const kTakeLease = "UPDATE submissions SET lease_owner = ?, lease_until = ? WHERE id = ?";
// Matches only while the worker still owns the lease and no verdict is in, so a worker that lost
// the row sees zero changes.
const char* const kRenewLease =
    "UPDATE submissions SET lease_until = ? WHERE id = ? AND lease_owner = ? AND state = 'queued'";
// Clears the lease as it records the verdict; the owner and state checks let a submission's
// verdict be written once.
const char* const kFinish =
    "UPDATE submissions SET state = ?, reason = ?, build = ?, game = ?, replay_build = ?, frames = ?, hash = ?,"
    " verified_at = ?,"
    " lease_owner = NULL, lease_until = NULL"
    " WHERE id = ? AND lease_owner = ? AND state = 'queued' RETURNING session, player";
// A run repeated for the same session and frame is dropped without an error.
const char* const kInsertRun =
    "INSERT INTO runs (submission, session, player, difficulty, score, frame, seconds, filed_at)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (session, frame) DO NOTHING";
// Leaves state as it is, so the freed row is claimable at once through kNextClaimable's NULL-owner
// test.
const char* const kRelease =
    "UPDATE submissions SET lease_owner = NULL, lease_until = NULL WHERE id = ? AND lease_owner = ?";
const char* const kQueuedCount = "SELECT COUNT(*) FROM submissions WHERE state = 'queued'";
const char* const kSubmissionById =
    "SELECT id, session, player, state, reason, build, frames, hash, received_at, verified_at, game, replay_build"
    " FROM submissions WHERE id = ?";
// The rank is column 3, where ReadRankedRun reads it. Example of VX_RANK_OF_R: A scores 900, B 800
// filed at 10, C 800 filed at 20; C gets 1 + 1 + 1 = 3 and B gets 1 + 1 + 0 = 2.
const char* const kRunsOfSubmission =
    "SELECT r.id, r.difficulty, r.score, " VX_RANK_OF_R ", p.name, r.filed_at, r.seconds"
    " FROM runs r JOIN players p ON p.id = r.player WHERE r.submission = ? ORDER BY r.id";
// Column 3 is a literal 0 in the rank's place; the stores fill it from each row's position.
const char* const kTop =
    "SELECT r.id, r.difficulty, r.score, 0, p.name, r.filed_at, r.seconds"
    " FROM runs r JOIN players p ON p.id = r.player WHERE r.difficulty = ?"
    " ORDER BY r.score DESC, r.filed_at, r.id LIMIT ?";
// Columns 0 to 6 are those ReadRankedRun reads, and 7 onward those ReadRunPage adds.
const char* const kRunById =
    "SELECT r.id, r.difficulty, r.score, " VX_RANK_OF_R ", p.name, r.filed_at, r.seconds,"
    " r.submission, s.build, s.frames, s.hash, s.verified_at, r.frame, s.game, s.replay_build"
    " FROM runs r JOIN players p ON p.id = r.player JOIN submissions s ON s.id = r.submission"
    " WHERE r.id = ?";
const char* const kJournal = "SELECT journal FROM submissions WHERE id = ?";

#undef VX_RANK_OF_R

}  // namespace sql

// Tries each of the three states in turn; any other text throws rather than falling back to a
// default.
SubmissionState StateFromName(const std::string& name) {
  for (SubmissionState s : {SubmissionState::kQueued, SubmissionState::kVerified, SubmissionState::kRefused})
    if (name == StateName(s)) return s;
  throw StoreError("unknown submission state in the database: " + name);
}

}  // namespace scores
