/*
 * Implements the store on PostgreSQL by handing each operation to the connection pool as a lambda,
 * which the pool may run a second time on a fresh connection, so the lambdas set their outputs
 * afresh (Top and ClaimNext clear their vectors first). Statements come from the shared SQL with
 * libpq parameters. Operations of several statements open their own transaction with BEGIN and end
 * it with COMMIT or ROLLBACK, and a throw midway leaves the rollback to the pool. Claims lock the
 * chosen row with FOR UPDATE SKIP LOCKED and write a lease in the same transaction, so concurrent
 * processes split the queue between them.
 */
#include "server/storage/postgres_store.h"

#include <chrono>

#include "server/storage/schema.h"
#include "server/storage/shared_sql.h"

namespace scores {
namespace {

// Enough for the HTTP handlers and workers of one process without crowding a shared server.
constexpr size_t kMaxConnections = 8;
// Serialises the schema's creation among processes starting at once (an arbitrary constant of ours).
constexpr int64_t kMigrateLock = 0x56585343;

// Seconds since the Unix epoch as a double, fractions kept; AddPlayer stores it as the player's
// created_at.
double WallClock() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

PostgresStore::PostgresStore(const std::string& url) : pool_(url, kMaxConnections) {}

void PostgresStore::Migrate() {
  pool_.Run([](PgConnection& db) {
    // The BEGIN matters: a transaction-scoped advisory lock taken in autocommit would be released
    // as soon as its own statement ended.
    db.Exec("BEGIN");
    // pg_advisory_xact_lock blocks until no other transaction holds the key and is released at
    // COMMIT or rollback, so a second process starting at once waits, then finds the tables made
    // and the idempotent statements change nothing.
    db.Exec("SELECT pg_advisory_xact_lock(?)", PgParams().Add(kMigrateLock));
    for (const std::string& statement : SchemaStatements(Engine::kPostgres)) db.Exec(statement);
    for (const AddedColumn& column : AddedColumns()) db.Exec(AddColumnStatement(Engine::kPostgres, column));
    db.Exec("COMMIT");
  });
}

// Returns false with `out` untouched when the name key is taken, because the insert's DO NOTHING
// then returns no row.
bool PostgresStore::AddPlayer(const std::string& name, const std::string& nameKey, const std::string& secretHash,
                              Player& out) {
  bool added = false;
  pool_.Run([&](PgConnection& db) {
    PgResult row = db.Exec(sql::kInsertPlayer, PgParams().Add(name).Add(nameKey).Add(secretHash).Add(WallClock()));
    added = row.Rows() > 0;
    if (added) {
      out.id = row.Int(0, 0);
      out.name = name;
    }
  });
  return added;
}

bool PostgresStore::FindPlayerBySecretHash(const std::string& secretHash, Player& out) {
  bool found = false;
  pool_.Run([&](PgConnection& db) {
    PgResult row = db.Exec(sql::kPlayerBySecret, PgParams().Add(secretHash));
    found = row.Rows() > 0;
    if (found) {
      out.id = row.Int(0, 0);
      out.name = row.Text(0, 1);
    }
  });
  return found;
}

void PostgresStore::AddSession(const Session& session) {
  pool_.Run([&](PgConnection& db) {
    db.Exec(sql::kInsertSession,
            PgParams().Add(session.id).Add(session.player).Add(session.token).Add(session.issuedAt));
  });
}

bool PostgresStore::FindSession(const std::string& id, Session& out) {
  bool found = false;
  pool_.Run([&](PgConnection& db) {
    PgResult row = db.Exec(sql::kSessionById, PgParams().Add(id));
    found = row.Rows() > 0;
    if (found) ReadSession(PgRow(row, 0), out);
  });
  return found;
}

void PostgresStore::AddFiledNotice(const std::string& session, double at) {
  pool_.Run([&](PgConnection& db) { db.Exec(sql::kInsertNotice, PgParams().Add(session).Add(at)); });
}

// No BEGIN here, so each statement commits on its own. On a duplicate SHA-256 the result is false
// and `id` is the submission already holding that journal, so a resend gets the first copy's id.
bool PostgresStore::AddSubmission(const std::string& session, int64_t player, const std::string& sha256,
                                  const std::string& journalGz, double receivedAt, int64_t& id) {
  bool added = false;
  pool_.Run([&](PgConnection& db) {
    PgResult row = db.Exec(
        sql::kInsertSubmission,
        PgParams().Add(session).Add(player).Add(sha256).AddBytes(journalGz).Add(receivedAt));
    added = row.Rows() > 0;
    if (added) {
      id = row.Int(0, 0);
      return;
    }
    // The conflicting insert has committed by now (DO NOTHING waits for it), so a new statement sees it.
    PgResult earlier = db.Exec(sql::kSubmissionBySha, PgParams().Add(sha256));
    if (earlier.Rows() == 0) throw StoreError("a journal conflicted but no submission holds it");
    id = earlier.Int(0, 0);
  });
  return added;
}

// Returns false with `out` untouched when nothing is claimable. The row lock from the SELECT lasts
// until COMMIT and covers the lease update, so two processes cannot both take the row. Example:
// now 1000 and lease 30 write lease_until 1030; a claim at 1031 sees 1030 < 1031 and may take the
// row again.
bool PostgresStore::ClaimNext(const std::string& worker, double now, double lease, Claim& out) {
  bool claimed = false;
  pool_.Run([&](PgConnection& db) {
    db.Exec("BEGIN");
    // Rows another claim has locked are skipped rather than waited for; once it commits, their lease
    // keeps them out of the WHERE clause.
    PgResult next = db.Exec(std::string(sql::kNextClaimable) + " FOR UPDATE SKIP LOCKED", PgParams().Add(now));
    claimed = next.Rows() > 0;
    if (!claimed) {
      db.Exec("COMMIT");
      return;
    }
    out.submission = next.Int(0, 0);
    const std::string session = next.Text(0, 1);
    out.journalGz = next.Bytes(0, 2);
    db.Exec(sql::kTakeLease, PgParams().Add(worker).Add(now + lease).Add(out.submission));
    PgResult found = db.Exec(sql::kSessionById, PgParams().Add(session));
    // A throw here lets the pool roll back, which also undoes the lease written just above.
    if (found.Rows() == 0) throw StoreError("submission " + std::to_string(out.submission) + " has no session");
    ReadSession(PgRow(found, 0), out.session);
    PgResult notices = db.Exec(sql::kNoticesOfSession, PgParams().Add(session));
    // Cleared first so a second run of the lambda does not append the notices twice.
    out.filedNotices.clear();
    for (int i = 0; i < notices.Rows(); ++i) out.filedNotices.push_back(notices.Real(i, 0));
    db.Exec("COMMIT");
  });
  return claimed;
}

bool PostgresStore::RenewLease(int64_t submission, const std::string& worker, double until) {
  bool renewed = false;
  pool_.Run([&](PgConnection& db) {
    renewed = db.Exec(sql::kRenewLease, PgParams().Add(until).Add(submission).Add(worker)).Changes() > 0;
  });
  return renewed;
}

// Records the verdict only while `worker` holds the lease on a still-queued submission; otherwise
// kFinish returns no row, the transaction is rolled back and the result is false. Runs are
// inserted in the same transaction, so readers see all of a verdict's runs or none.
bool PostgresStore::Finish(int64_t submission, const std::string& worker, const Verdict& verdict, double now) {
  bool finished = false;
  pool_.Run([&](PgConnection& db) {
    db.Exec("BEGIN");
    // StateName gives the text the state column holds; StateFromName reads it back.
    const char* state = StateName(verdict.verified ? SubmissionState::kVerified : SubmissionState::kRefused);
    PgResult row = db.Exec(sql::kFinish, PgParams()
                                             .Add(state)
                                             .Add(verdict.reason)
                                             .Add(verdict.build)
                                             .Add(verdict.game)
                                             .Add(verdict.replayBuild)
                                             .Add(verdict.frames)
                                             .Add(verdict.hash)
                                             .Add(now)
                                             .Add(submission)
                                             .Add(worker));
    finished = row.Rows() > 0;
    if (finished && verdict.verified) {
      // kFinish returns the submission's session and player, which are copied onto each run.
      const std::string session = row.Text(0, 0);
      const int64_t player = row.Int(0, 1);
      // A refused verdict stores no runs; a run whose session and frame are already filed is
      // skipped by the insert's ON CONFLICT.
      for (const FiledRun& run : verdict.runs) {
        db.Exec(sql::kInsertRun, PgParams()
                                     .Add(submission)
                                     .Add(session)
                                     .Add(player)
                                     .Add(run.difficulty)
                                     .Add(run.score)
                                     .Add(run.frame)
                                     .Add(run.seconds)
                                     .Add(now));
      }
    }
    // When no row matched nothing was changed, so ROLLBACK only closes the transaction.
    db.Exec(finished ? "COMMIT" : "ROLLBACK");
  });
  return finished;
}

void PostgresStore::Release(int64_t submission, const std::string& worker) {
  pool_.Run([&](PgConnection& db) { db.Exec(sql::kRelease, PgParams().Add(submission).Add(worker)); });
}

int64_t PostgresStore::QueuedCount() {
  int64_t count = 0;
  // COUNT(*) returns one row even for an empty queue, so Int(0, 0) always has a row to read.
  pool_.Run([&](PgConnection& db) { count = db.Exec(sql::kQueuedCount).Int(0, 0); });
  return count;
}

bool PostgresStore::GetSubmission(int64_t id, Submission& out) {
  bool found = false;
  pool_.Run([&](PgConnection& db) {
    // One snapshot for the row and its runs.
    db.Exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    PgResult row = db.Exec(sql::kSubmissionById, PgParams().Add(id));
    found = row.Rows() > 0;
    if (found) {
      // ReadSubmission empties out.runs before the loop fills it, so a repeated lambda does not
      // double the runs.
      ReadSubmission(PgRow(row, 0), out);
      PgResult runs = db.Exec(sql::kRunsOfSubmission, PgParams().Add(id));
      for (int i = 0; i < runs.Rows(); ++i) out.runs.push_back(ReadRankedRun(PgRow(runs, i)));
    }
    // COMMIT also ends the read-only transaction when no row was found.
    db.Exec("COMMIT");
  });
  return found;
}

std::vector<RankedRun> PostgresStore::Top(int difficulty, int limit) {
  std::vector<RankedRun> out;
  if (limit <= 0) return out;  // PostgreSQL refuses a negative LIMIT
  pool_.Run([&](PgConnection& db) {
    // Cleared because the pool may call the lambda a second time.
    out.clear();
    // kTop breaks ties by filing time and then id, as the rank subqueries do, so position i + 1
    // equals the rank GetRun computes. Example: scores 900, 800, 800 get ranks 1, 2 and 3, the
    // earlier 800 first.
    PgResult rows = db.Exec(sql::kTop, PgParams().Add(difficulty).Add(limit));
    for (int i = 0; i < rows.Rows(); ++i) {
      out.push_back(ReadRankedRun(PgRow(rows, i)));
      out.back().rank = i + 1;  // the board starts at the first place
    }
  });
  return out;
}

bool PostgresStore::GetRun(int64_t run, RunPage& out) {
  bool found = false;
  pool_.Run([&](PgConnection& db) {
    PgResult row = db.Exec(sql::kRunById, PgParams().Add(run));
    found = row.Rows() > 0;
    if (found) ReadRunPage(PgRow(row, 0), out);
  });
  return found;
}

bool PostgresStore::GetJournal(int64_t submission, std::string& journalGz) {
  bool found = false;
  pool_.Run([&](PgConnection& db) {
    PgResult row = db.Exec(sql::kJournal, PgParams().Add(submission));
    found = row.Rows() > 0;
    // The bytea column comes back as raw bytes through PgResult::Bytes.
    if (found) journalGz = row.Bytes(0, 0);
  });
  return found;
}

}  // namespace scores
