// SQL both engines run as written ('?' marks a parameter; the PostgreSQL side numbers them), and the
// decoding of its rows, written once for any row type with Int, Real, Text (SqliteStatement, PgRow).
#pragma once
#include <string>

#include "server/storage/store.h"

namespace scores {

namespace sql {
extern const char* const kInsertPlayer;      // name, name_key, secret_hash, created_at -> id, or no row
extern const char* const kPlayerBySecret;    // secret_hash -> id, name
extern const char* const kInsertSession;     // id, player, token, issued_at
extern const char* const kSessionById;       // id -> id, player, token, issued_at
extern const char* const kInsertNotice;      // session, at
extern const char* const kNoticesOfSession;  // session -> at
extern const char* const kInsertSubmission;  // session, player, sha, journal, received_at -> id, or no row
extern const char* const kSubmissionBySha;   // sha -> id
// now -> id, session, journal (the PostgreSQL side adds its row lock)
extern const char* const kNextClaimable;
extern const char* const kTakeLease;         // owner, until, id
extern const char* const kRenewLease;        // until, id, owner
// state, reason, build, game, replay_build, frames, hash, verified_at, id, owner -> session, player
extern const char* const kFinish;
extern const char* const kInsertRun;  // submission, session, player, difficulty, score, frame, seconds, filed_at
extern const char* const kRelease;    // id, owner
extern const char* const kQueuedCount;
extern const char* const kSubmissionById;     // id -> see ReadSubmission
extern const char* const kRunsOfSubmission; // id -> see ReadRankedRun
extern const char* const kTop;                // difficulty, limit -> see ReadRankedRun (rank left 0)
extern const char* const kRunById; // id -> ReadRankedRun, then submission, build, frames, ...
extern const char* const kJournal;            // id -> journal
}  // namespace sql

// The state column's value back to the enum; throws StoreError for a value no version wrote.
SubmissionState StateFromName(const std::string& name);

template <class Row>
RankedRun ReadRankedRun(const Row& row) {
  RankedRun run;
  run.run = row.Int(0);
  run.difficulty = static_cast<int>(row.Int(1));
  run.score = row.Int(2);
  run.rank = row.Int(3);
  run.player = row.Text(4);
  run.filedAt = row.Real(5);
  run.seconds = row.Real(6);
  return run;
}

template <class Row>
void ReadRunPage(const Row& row, RunPage& out) {
  out.run = ReadRankedRun(row);
  out.submission = row.Int(7);
  out.build = row.Text(8);
  out.frames = row.Int(9);
  out.hash = row.Text(10);
  out.verifiedAt = row.Real(11);
  out.frame = row.Int(12);
  out.game = row.Text(13);
  out.replayBuild = row.Text(14);
}

template <class Row>
void ReadSubmission(const Row& row, Submission& out) {
  out.id = row.Int(0);
  out.session = row.Text(1);
  out.player = row.Int(2);
  out.state = StateFromName(row.Text(3));
  out.reason = row.Text(4);
  out.build = row.Text(5);
  out.frames = row.Int(6);
  out.hash = row.Text(7);
  out.receivedAt = row.Real(8);
  out.verifiedAt = row.Real(9);
  out.game = row.Text(10);
  out.replayBuild = row.Text(11);
  out.runs.clear();
}

template <class Row>
void ReadSession(const Row& row, Session& out) {
  out.id = row.Text(0);
  out.player = row.Int(1);
  out.token = row.Text(2);
  out.issuedAt = row.Real(3);
}

}  // namespace scores
