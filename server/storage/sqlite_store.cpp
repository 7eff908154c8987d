/*
 * Implements the store on one SQLite file with a single writer connection and a list of read-only
 * reader connections. Each write takes writeMutex_ before touching writer_, so writes in this
 * process run one at a time, and writes of several statements use BEGIN IMMEDIATE so the file's
 * write lock is held from the first read to COMMIT. Reads borrow a Reader, which WAL mode lets run
 * beside the writer. Statements are stepped to their end before the transaction commits, and an
 * early return lets the transaction's destructor roll back.
 */
#include "server/storage/sqlite_store.h"

#include <chrono>

#include "server/storage/schema.h"
#include "server/storage/shared_sql.h"

namespace scores {
namespace {

double WallClock() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Takes an idle connection when there is one; otherwise opens a new one outside the lock, so a
// slow open does not hold up other readers, and query_only makes it refuse writes.
SqliteStore::Reader::Reader(SqliteStore& store) : store_(store) {
  {
    std::lock_guard<std::mutex> lock(store.readersMutex_);
    if (!store.idleReaders_.empty()) {
      connection_ = std::move(store.idleReaders_.back());
      store.idleReaders_.pop_back();
    }
  }
  if (!connection_) {
    connection_ = std::make_unique<SqliteConnection>(store.path_);
    connection_->Exec("PRAGMA query_only=1");
  }
}

// Hands the connection back for the next Reader; nothing here removes idle connections, so the
// list grows to the most Readers alive at once.
SqliteStore::Reader::~Reader() {
  std::lock_guard<std::mutex> lock(store_.readersMutex_);
  store_.idleReaders_.push_back(std::move(connection_));
}

// writer_ opens the file here, so a bad path fails at construction.
SqliteStore::SqliteStore(const std::string& path) : path_(path), writer_(path) {}

void SqliteStore::Migrate() {
  std::lock_guard<std::mutex> lock(writeMutex_);
  SqliteTransaction tx(writer_, true);
  for (const std::string& statement : SchemaStatements(Engine::kSqlite)) writer_.Exec(statement);
  for (const AddedColumn& column : AddedColumns()) {
    bool there = false;
    {
      SqliteStatement has(writer_, "SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ?");
      has.Bind(std::string(column.table)).Bind(std::string(column.column));
      there = has.Step() && has.Int(0) > 0;
      // Run finishes the query and the scope finalizes it before any ALTER runs.
      has.Run();
    }
    if (!there) writer_.Exec(AddColumnStatement(Engine::kSqlite, column));
  }
  tx.Commit();
}

bool SqliteStore::AddPlayer(const std::string& name, const std::string& nameKey, const std::string& secretHash,
                            Player& out) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  SqliteTransaction tx(writer_, true);
  SqliteStatement insert(writer_, sql::kInsertPlayer);
  insert.Bind(name).Bind(nameKey).Bind(secretHash).Bind(WallClock());
  // A taken name key yields no row; returning drops the transaction, which rolls back the empty
  // write.
  if (!insert.Step()) return false;
  out.id = insert.Int(0);
  out.name = name;
  // Run steps the insert to its end so it is no longer active when COMMIT runs.
  insert.Run();
  tx.Commit();
  return true;
}

bool SqliteStore::FindPlayerBySecretHash(const std::string& secretHash, Player& out) {
  Reader reader(*this);
  SqliteStatement query(reader.connection(), sql::kPlayerBySecret);
  query.Bind(secretHash);
  if (!query.Step()) return false;
  out.id = query.Int(0);
  out.name = query.Text(1);
  return true;
}

void SqliteStore::AddSession(const Session& session) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  // A single statement in autocommit, so no explicit transaction is needed.
  SqliteStatement insert(writer_, sql::kInsertSession);
  insert.Bind(session.id).Bind(session.player).Bind(session.token).Bind(session.issuedAt).Run();
}

bool SqliteStore::FindSession(const std::string& id, Session& out) {
  Reader reader(*this);
  SqliteStatement query(reader.connection(), sql::kSessionById);
  query.Bind(id);
  if (!query.Step()) return false;
  ReadSession(query, out);
  return true;
}

void SqliteStore::AddFiledNotice(const std::string& session, double at) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  SqliteStatement(writer_, sql::kInsertNotice).Bind(session).Bind(at).Run();
}

bool SqliteStore::AddSubmission(const std::string& session, int64_t player, const std::string& sha256,
                                const std::string& journalGz, double receivedAt, int64_t& id) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  SqliteTransaction tx(writer_, true);
  bool added = false;
  {
    SqliteStatement insert(writer_, sql::kInsertSubmission);
    insert.Bind(session).Bind(player).Bind(sha256).BindBlob(journalGz).Bind(receivedAt);
    if (insert.Step()) {
      id = insert.Int(0);
      added = true;
      insert.Run();
    }
  }
  // On a duplicate SHA-256 the existing row is read inside the same write transaction and its id
  // returned with false.
  if (!added) {
    SqliteStatement earlier(writer_, sql::kSubmissionBySha);
    earlier.Bind(sha256);
    if (!earlier.Step()) throw StoreError("a journal conflicted but no submission holds it");
    id = earlier.Int(0);
    earlier.Run();
  }
  tx.Commit();
  return added;
}

bool SqliteStore::ClaimNext(const std::string& worker, double now, double lease, Claim& out) {
  // The write lock is held from the choice to the lease, so no other claim sees the row free meanwhile.
  std::lock_guard<std::mutex> lock(writeMutex_);
  SqliteTransaction tx(writer_, true);
  SqliteStatement next(writer_, sql::kNextClaimable);
  next.Bind(now);
  // Nothing claimable: the transaction rolls back on return and `out` is left as it was.
  if (!next.Step()) return false;
  out.submission = next.Int(0);
  const std::string session = next.Text(1);
  out.journalGz = next.Blob(2);
  next.Run();
  // Example: now 1000 and lease 30 hold the row until 1030; after that kNextClaimable offers it
  // again.
  SqliteStatement(writer_, sql::kTakeLease).Bind(worker).Bind(now + lease).Bind(out.submission).Run();
  SqliteStatement found(writer_, sql::kSessionById);
  found.Bind(session);
  // A throw here rolls back the lease written just above.
  if (!found.Step()) throw StoreError("submission " + std::to_string(out.submission) + " has no session");
  ReadSession(found, out.session);
  found.Run();
  out.filedNotices.clear();
  SqliteStatement notices(writer_, sql::kNoticesOfSession);
  notices.Bind(session);
  while (notices.Step()) out.filedNotices.push_back(notices.Real(0));
  tx.Commit();
  return true;
}

bool SqliteStore::RenewLease(int64_t submission, const std::string& worker, double until) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  SqliteStatement renew(writer_, sql::kRenewLease);
  // Changes is read while writeMutex_ is still held, so no other write on writer_ can replace the
  // count first.
  renew.Bind(until).Bind(submission).Bind(worker).Run();
  return renew.Changes() > 0;
}

bool SqliteStore::Finish(int64_t submission, const std::string& worker, const Verdict& verdict, double now) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  SqliteTransaction tx(writer_, true);
  SqliteStatement finish(writer_, sql::kFinish);
  finish.Bind(std::string(StateName(verdict.verified ? SubmissionState::kVerified : SubmissionState::kRefused)))
      .Bind(verdict.reason)
      .Bind(verdict.build)
      .Bind(verdict.game)
      .Bind(verdict.replayBuild)
      .Bind(verdict.frames)
      .Bind(verdict.hash)
      .Bind(now)
      .Bind(submission)
      .Bind(worker);
  if (!finish.Step()) return false;  // the lease went to another worker, or the verdict is in already
  const std::string session = finish.Text(0);
  const int64_t player = finish.Int(1);
  finish.Run();
  // A refused verdict records no runs; a run repeating a session and frame is dropped by the
  // insert.
  if (verdict.verified) {
    for (const FiledRun& run : verdict.runs) {
      SqliteStatement(writer_, sql::kInsertRun)
          .Bind(submission)
          .Bind(session)
          .Bind(player)
          .Bind(run.difficulty)
          .Bind(run.score)
          .Bind(run.frame)
          .Bind(run.seconds)
          .Bind(now)
          .Run();
    }
  }
  tx.Commit();
  return true;
}

void SqliteStore::Release(int64_t submission, const std::string& worker) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  // Autocommit; frees the row only if `worker` still owns its lease.
  SqliteStatement(writer_, sql::kRelease).Bind(submission).Bind(worker).Run();
}

int64_t SqliteStore::QueuedCount() {
  Reader reader(*this);
  SqliteStatement count(reader.connection(), sql::kQueuedCount);
  return count.Step() ? count.Int(0) : 0;
}

bool SqliteStore::GetSubmission(int64_t id, Submission& out) {
  Reader reader(*this);
  // One snapshot for the row and its runs.
  SqliteTransaction tx(reader.connection(), false);
  SqliteStatement row(reader.connection(), sql::kSubmissionById);
  row.Bind(id);
  // Not found: the read transaction rolls back on return, which only ends it.
  if (!row.Step()) return false;
  ReadSubmission(row, out);
  row.Run();
  SqliteStatement runs(reader.connection(), sql::kRunsOfSubmission);
  runs.Bind(id);
  while (runs.Step()) out.runs.push_back(ReadRankedRun(runs));
  tx.Commit();
  return true;
}

std::vector<RankedRun> SqliteStore::Top(int difficulty, int limit) {
  if (limit <= 0) return {};  // SQLite reads a negative LIMIT as none at all
  Reader reader(*this);
  SqliteStatement query(reader.connection(), sql::kTop);
  // kTop breaks ties by filing time and then id, as the rank subqueries do, so the 1-based
  // position set below equals the rank GetRun reports.
  query.Bind(difficulty).Bind(limit);
  std::vector<RankedRun> out;
  while (query.Step()) {
    out.push_back(ReadRankedRun(query));
    out.back().rank = static_cast<int64_t>(out.size());  // the board starts at the first place
  }
  return out;
}

bool SqliteStore::GetRun(int64_t run, RunPage& out) {
  // The Reader gives its connection back on every exit, including the early return below.
  Reader reader(*this);
  SqliteStatement query(reader.connection(), sql::kRunById);
  query.Bind(run);
  if (!query.Step()) return false;
  ReadRunPage(query, out);
  return true;
}

bool SqliteStore::GetJournal(int64_t submission, std::string& journalGz) {
  Reader reader(*this);
  SqliteStatement query(reader.connection(), sql::kJournal);
  query.Bind(submission);
  if (!query.Step()) return false;
  // A journal stored as an empty blob reads back the same as a NULL one.
  journalGz = query.Blob(0);
  return true;
}

}  // namespace scores
