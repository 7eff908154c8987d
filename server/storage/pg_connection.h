// Thin wrappers over libpq: parameters, results, one connection and a small pool of them that replaces
// connections a server restart broke. Every failure becomes a StoreError carrying the server's message.
#pragma once
#include <libpq-fe.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/storage/store.h"

namespace scores {

// Parameters in text form, except bytes, which go in binary.
class PgParams {
 public:
  PgParams& Add(const std::string& text);
  PgParams& Add(const char* text) { return Add(std::string(text)); }
  PgParams& Add(int64_t value);
  PgParams& Add(int value) { return Add(static_cast<int64_t>(value)); }
  PgParams& Add(double value);
  PgParams& AddBytes(const std::string& bytes);

 private:
  friend class PgConnection;
  std::vector<std::string> values_;
  std::vector<int> binary_;
};

class PgResult {
 public:
  explicit PgResult(PGresult* result) : result_(result, PQclear) {}
  int Rows() const { return PQntuples(result_.get()); }
  int64_t Int(int row, int column) const;
  double Real(int row, int column) const;  // 0 for NULL
  std::string Text(int row, int column) const;
  std::string Bytes(int row, int column) const;  // a bytea column
  int64_t Changes() const;                       // rows an INSERT/UPDATE touched
  ExecStatusType Status() const { return PQresultStatus(result_.get()); }

 private:
  std::unique_ptr<PGresult, void (*)(PGresult*)> result_;
};

// One row of a result, read like a SQLite statement's current row.
class PgRow {
 public:
  PgRow(const PgResult& result, int row) : result_(result), row_(row) {}
  int64_t Int(int column) const { return result_.Int(row_, column); }
  double Real(int column) const { return result_.Real(row_, column); }
  std::string Text(int column) const { return result_.Text(row_, column); }

 private:
  const PgResult& result_;
  int row_;
};

// Raised when the first command of a call found the connection lost: nothing ran, so a retry on a new
// connection is safe.
struct PgConnectionLost : StoreError {
  using StoreError::StoreError;
};

class PgConnection {
 public:
  explicit PgConnection(const std::string& url);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Runs one statement; '?' in `sql` marks the parameters in order.
  PgResult Exec(const std::string& sql, const PgParams& params = PgParams());
  bool Broken() const { return PQstatus(conn_) != CONNECTION_OK; }
  bool InTransaction() const { return PQtransactionStatus(conn_) != PQTRANS_IDLE; }
  // Called as the connection starts serving a call.
  void StartCall() { commandsThisCall_ = 0; }

 private:
  PGconn* conn_ = nullptr;
  int commandsThisCall_ = 0;
};

// A few connections shared by the threads; each call has one to itself for its whole transaction.
class PgPool {
 public:
  PgPool(std::string url, size_t maxConnections);

  // Runs `call` on a connection. A connection that turns out lost before anything ran (a server restart
  // since its last use) is replaced and the call tried once more; any other failure is rethrown after the
  // connection is rolled back or dropped.
  void Run(const std::function<void(PgConnection&)>& call);

 private:
  std::unique_ptr<PgConnection> Acquire();
  void Return(std::unique_ptr<PgConnection> connection);

  const std::string url_;
  const size_t max_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<PgConnection>> idle_;
  size_t open_ = 0;
};

}  // namespace scores
