/*
 * Wraps libpq. PgParams collects text or binary parameters, PgConnection runs one parameterised
 * statement at a time, and PgResult reads values back from text form. PgPool lends out at most
 * max_ connections and keeps healthy returned ones idle. Run repeats a call once on another
 * connection when its first statement finds the link lost.
 */
#include "server/storage/pg_connection.h"

#include <charconv>
#include <cstring>

namespace scores {
namespace {

// '?' -> $1, $2, ... outside quoted literals, so both engines share their SQL.
std::string NumberPlaceholders(const std::string& sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  bool quoted = false;
  int next = 1;
  // For example, "a = '?' AND b = ?" becomes "a = '?' AND b = $1". A doubled quote inside a
  // literal toggles twice, so the state stays right.
  for (char c : sql) {
    if (c == '\'') quoted = !quoted;
    if (c == '?' && !quoted) {
      out += '$';
      out += std::to_string(next++);
    } else {
      out += c;
    }
  }
  return out;
}

std::string ErrorText(PGconn* conn) {
  std::string message = PQerrorMessage(conn);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

}  // namespace

PgParams& PgParams::Add(const std::string& text) {
  values_.push_back(text);
  // binary_ goes to PQexecParams as the parameter formats: 0 for text and 1 for AddBytes. The two
  // vectors always grow together.
  binary_.push_back(0);
  return *this;
}

PgParams& PgParams::Add(int64_t value) { return Add(std::to_string(value)); }

PgParams& PgParams::Add(double value) {
  // The shortest form that reads back as the same double, independent of the locale.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return Add(std::string(text, end));
}

PgParams& PgParams::AddBytes(const std::string& bytes) {
  values_.push_back(bytes);
  binary_.push_back(1);
  return *this;
}

int64_t PgResult::Int(int row, int column) const {
  const char* text = PQgetvalue(result_.get(), row, column);
  int64_t value = 0;
  // from_chars leaves value at 0 when the text is not a number, including a NULL field, which
  // PQgetvalue returns as an empty string.
  std::from_chars(text, text + std::strlen(text), value);
  return value;
}

double PgResult::Real(int row, int column) const {
  if (PQgetisnull(result_.get(), row, column)) return 0;
  const char* text = PQgetvalue(result_.get(), row, column);
  double value = 0;
  std::from_chars(text, text + std::strlen(text), value);
  return value;
}

std::string PgResult::Text(int row, int column) const {
  return std::string(PQgetvalue(result_.get(), row, column),
                     static_cast<size_t>(PQgetlength(result_.get(), row, column)));
}

std::string PgResult::Bytes(int row, int column) const {
  size_t length = 0;
  // Results are requested in text form (the final 0 passed to PQexecParams), so a bytea arrives
  // escaped. libpq allocates the decoded copy, which is freed with PQfreemem.
  unsigned char* bytes =
      PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result_.get(), row, column)), &length);
  if (!bytes) throw StoreError("PostgreSQL: cannot decode a bytea value");
  std::string out(reinterpret_cast<const char*>(bytes), length);
  PQfreemem(bytes);
  return out;
}

int64_t PgResult::Changes() const {
  const char* text = PQcmdTuples(result_.get());
  int64_t value = 0;
  std::from_chars(text, text + std::strlen(text), value);
  return value;
}

PgConnection::PgConnection(const std::string& url) {
  conn_ = PQconnectdb(url.c_str());
  if (PQstatus(conn_) != CONNECTION_OK) {
    const std::string message = ErrorText(conn_);
    // PQconnectdb returns an object even on failure. It is finished here because a constructor
    // that throws never runs the destructor.
    PQfinish(conn_);
    throw StoreError("cannot connect to PostgreSQL: " + message);
  }
  // Notices (e.g. "relation already exists, skipping") are expected and not worth a line on stderr.
  PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection() { PQfinish(conn_); }

PgResult PgConnection::Exec(const std::string& sql, const PgParams& params) {
  const std::string numbered = NumberPlaceholders(sql);
  std::vector<const char*> values;
  std::vector<int> lengths;
  for (const std::string& value : params.values_) {
    values.push_back(value.data());
    lengths.push_back(static_cast<int>(value.size()));
  }
  PgResult result(PQexecParams(conn_, numbered.c_str(), static_cast<int>(values.size()), nullptr,
                               values.data(), lengths.data(), params.binary_.data(), 0));
  // Only the first statement since StartCall can raise PgConnectionLost, since a broken link there
  // means nothing of the call has run and Run may repeat it. A later failure becomes a plain
  // StoreError.
  const bool first = commandsThisCall_++ == 0;
  const ExecStatusType status = result.Status();
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
  const std::string message = "PostgreSQL: " + ErrorText(conn_) + " (in " + numbered.substr(0, 60) + ")";
  if (first && Broken()) throw PgConnectionLost(message);
  throw StoreError(message);
}

PgPool::PgPool(std::string url, size_t maxConnections) : url_(std::move(url)), max_(maxConnections) {
  // Connecting once up front reports a wrong URL or an unreachable server when the store is opened.
  Return(Acquire());
}

std::unique_ptr<PgConnection> PgPool::Acquire() {
  std::unique_lock<std::mutex> lock(mutex_);
  // open_ counts lent and idle connections. It is raised before connecting, so the slot stays
  // taken while the lock is released.
  returned_.wait(lock, [this] { return !idle_.empty() || open_ < max_; });
  if (!idle_.empty()) {
    std::unique_ptr<PgConnection> connection = std::move(idle_.back());
    idle_.pop_back();
    return connection;
  }
  ++open_;
  lock.unlock();
  try {
    return std::make_unique<PgConnection>(url_);
  } catch (...) {
    lock.lock();
    --open_;
    returned_.notify_one();
    throw;
  }
}

void PgPool::Return(std::unique_ptr<PgConnection> connection) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (connection && !connection->Broken()) {
    idle_.push_back(std::move(connection));
  } else {
    --open_;
  }
  returned_.notify_one();
}

void PgPool::Run(const std::function<void(PgConnection&)>& call) {
  for (int attempt = 0;; ++attempt) {
    std::unique_ptr<PgConnection> connection = Acquire();
    connection->StartCall();
    try {
      call(*connection);
      Return(std::move(connection));
      return;
    } catch (const PgConnectionLost&) {
      // The server went away since this connection's last use; the idle ones are as stale.
      Return(nullptr);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Idle connections are counted in open_, so it drops by the number cleared; notify_all
        // lets every waiter open a new one.
        open_ -= idle_.size();
        idle_.clear();
      }
      returned_.notify_all();
      if (attempt > 0) throw;
    } catch (...) {
      // Other exceptions roll back an open transaction so the connection returns idle without one.
      // If ROLLBACK fails, the null connection makes Return free its slot.
      if (!connection->Broken() && connection->InTransaction()) {
        try {
          connection->Exec("ROLLBACK");
        } catch (const StoreError&) {
          connection.reset();
        }
      }
      Return(std::move(connection));
      throw;
    }
  }
}

}  // namespace scores
