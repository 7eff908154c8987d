/*
 * Wraps the SQLite C API: the connection opens and configures a database file, statements bind
 * parameters in call order and read the current row's columns, and a transaction object pairs
 * BEGIN with either Commit or a rollback in its destructor. Each failure becomes a StoreError with
 * SQLite's message, and destructors release the handles.
 */
#include "server/storage/sqlite_connection.h"

namespace scores {

SqliteConnection::SqliteConnection(const std::string& path) {
  // NOMUTEX drops SQLite's own locking on this handle, so one connection must be used by one
  // thread at a time.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // sqlite3_open_v2 can leave a handle even when it fails; that handle carries the error text
    // and must still be closed. A null handle means none could be allocated.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("cannot open SQLite database " + path + ": " + message);
  }
  sqlite3_extended_result_codes(db_, 1);
  try {
    // Waits for a writer of another connection instead of failing at once.
    sqlite3_busy_timeout(db_, 10000);
    // WAL lets readers on other connections read while one writer writes.
    Exec("PRAGMA journal_mode=WAL");
    // FULL syncs the log at every commit: a call that returned survives a power loss.
    Exec("PRAGMA synchronous=FULL");
    Exec("PRAGMA foreign_keys=ON");
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

SqliteConnection::~SqliteConnection() { sqlite3_close(db_); }

void SqliteConnection::Exec(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    // Only the first 60 characters of the SQL go into the message.
    throw StoreError("SQLite: " + message + " (in " + sql.substr(0, 60) + ")");
  }
}

void SqliteConnection::Fail(const std::string& what) const {
  throw StoreError("SQLite: " + what + ": " + sqlite3_errmsg(db_));
}

SqliteStatement::SqliteStatement(SqliteConnection& connection, const char* sql) : connection_(connection) {
  if (sqlite3_prepare_v2(connection.handle(), sql, -1, &statement_, nullptr) != SQLITE_OK)
    connection.Fail(std::string("prepare ") + sql);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement& SqliteStatement::Bind(int64_t value) {
  // next_++ numbers the parameters from 1, SQLite's first index.
  if (sqlite3_bind_int64(statement_, next_++, value) != SQLITE_OK) connection_.Fail("bind");
  return *this;
}

SqliteStatement& SqliteStatement::Bind(double value) {
  if (sqlite3_bind_double(statement_, next_++, value) != SQLITE_OK) connection_.Fail("bind");
  return *this;
}

SqliteStatement& SqliteStatement::Bind(const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may be gone before Step.
  if (sqlite3_bind_text64(statement_, next_++, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
      SQLITE_OK)
    connection_.Fail("bind");
  return *this;
}

SqliteStatement& SqliteStatement::BindBlob(const std::string& bytes) {
  if (sqlite3_bind_blob64(statement_, next_++, bytes.data(), bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK)
    connection_.Fail("bind");
  return *this;
}

bool SqliteStatement::Step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Fail is [[noreturn]], so control never falls off the end without a value.
  connection_.Fail(std::string("step ") + sqlite3_sql(statement_));
}

void SqliteStatement::Run() {
  while (Step()) {
  }
}

// sqlite3_changes counts the last finished INSERT, UPDATE or DELETE on the whole connection, so it
// must be read before another write runs there.
int SqliteStatement::Changes() const { return sqlite3_changes(connection_.handle()); }

int64_t SqliteStatement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

double SqliteStatement::Real(int column) const { return sqlite3_column_double(statement_, column); }

std::string SqliteStatement::Text(int column) const {
  // NULL reads as an empty string; building from the byte count keeps any embedded zero bytes.
  const unsigned char* text = sqlite3_column_text(statement_, column);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<size_t>(sqlite3_column_bytes(statement_, column)))
              : std::string();
}

std::string SqliteStatement::Blob(int column) const {
  // A zero-length blob also comes back as a null pointer and so reads as empty.
  const void* bytes = sqlite3_column_blob(statement_, column);
  return bytes ? std::string(static_cast<const char*>(bytes),
                             static_cast<size_t>(sqlite3_column_bytes(statement_, column)))
               : std::string();
}

SqliteTransaction::SqliteTransaction(SqliteConnection& connection, bool write) : connection_(connection) {
  // A plain BEGIN is deferred, which for a reader means one snapshot from its first read until
  // COMMIT.
  connection_.Exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
}

SqliteTransaction::~SqliteTransaction() {
  // Errors are ignored because a destructor must not throw.
  if (open_) sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::Commit() {
  connection_.Exec("COMMIT");
  // open_ clears only after COMMIT succeeded; if COMMIT throws, the destructor still rolls back.
  open_ = false;
}

}  // namespace scores
