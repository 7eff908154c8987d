// Thin RAII wrappers over one SQLite connection and its prepared statements; every failure becomes a
// StoreError carrying SQLite's message.
#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "server/storage/store.h"

namespace scores {

class SqliteConnection {
 public:
  // Opens (creating when missing) the file in WAL mode with full syncs, a busy wait and foreign keys.
  explicit SqliteConnection(const std::string& path);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  void Exec(const std::string& sql);  // statements without results
  sqlite3* handle() const { return db_; }
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  sqlite3* db_ = nullptr;
};

class SqliteStatement {
 public:
  SqliteStatement(SqliteConnection& connection, const char* sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Binds the next parameter (1, 2, ... in the order of the calls).
  SqliteStatement& Bind(int64_t value);
  SqliteStatement& Bind(int value) { return Bind(static_cast<int64_t>(value)); }
  SqliteStatement& Bind(double value);
  SqliteStatement& Bind(const std::string& text);
  SqliteStatement& BindBlob(const std::string& bytes);

  bool Step();  // true while there is a row
  void Run();   // steps to the end
  int Changes() const;

  int64_t Int(int column) const;
  double Real(int column) const;  // 0 for NULL
  std::string Text(int column) const;
  std::string Blob(int column) const;

 private:
  SqliteConnection& connection_;
  sqlite3_stmt* statement_ = nullptr;
  int next_ = 1;
};

// Rolls back unless committed, so an exception leaves the database as it was.
class SqliteTransaction {
 public:
  // `write` takes the write lock at once (BEGIN IMMEDIATE) rather than upgrading a read midway.
  SqliteTransaction(SqliteConnection& connection, bool write);
  ~SqliteTransaction();
  void Commit();

 private:
  SqliteConnection& connection_;
  bool open_ = true;
};

}  // namespace scores
