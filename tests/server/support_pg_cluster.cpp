/*
 * Starts, shares and tears down the PostgreSQL cluster the tests use. Shared builds it under a
 * mutex on its first call by making a short temporary folder and running the start script, whose
 * printed output becomes the URL of the cluster's own database. NewDatabase creates numbered
 * databases through libpq on that URL and returns URLs that reach the server through its socket
 * folder. A failed start is remembered, so later calls throw the same message at once. A global
 * gtest environment destroys the cluster after the last test, which stops the server through the
 * script and deletes the folder.
 */
#include "support_pg_cluster.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace scores_test {
namespace {

const std::string kScript = std::string(VX_SOURCE_DIR) + "/tests/server/start_pg_cluster.sh";

std::mutex sharedMutex;
std::unique_ptr<PgCluster> shared;
std::string sharedStartError;  // kept so that one failed start does not cost every later test its time

// Runs the start script with `args`; returns its output, throws when it fails (its own messages are on
// stderr already).
std::string RunScript(const std::string& args) {
  // The script path is wrapped in single quotes here, and callers quote the folder paths they pass
  // in `args`.
  const std::string command = "sh '" + kScript + "' " + args;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + kScript);
  std::string out;
  char buffer[256];
  // All output is read up to end of file before pclose, because pclose waits for the script to
  // exit and returns its status.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  if (status != 0) throw std::runtime_error("PostgreSQL test cluster: `" + command + "` failed");
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Opens a new connection for each statement and closes it on every path; the error text is copied
// before PQfinish, because PQerrorMessage reads it from the connection.
void Execute(const std::string& url, const std::string& sql) {
  PGconn* conn = PQconnectdb(url.c_str());
  std::string error;
  if (PQstatus(conn) != CONNECTION_OK) {
    error = PQerrorMessage(conn);
  } else {
    PGresult* result = PQexec(conn, sql.c_str());
    // Only PGRES_COMMAND_OK counts as success, so a statement that returns rows is reported as a
    // failure.
    if (PQresultStatus(result) != PGRES_COMMAND_OK) error = PQerrorMessage(conn);
    PQclear(result);
  }
  PQfinish(conn);
  if (!error.empty()) throw std::runtime_error("PostgreSQL test cluster: " + sql + ": " + error);
}

}  // namespace

// Stops the shared cluster after the last test, whether or not they passed.
class PgClusterEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { PgCluster::StopShared(); }
};

namespace {
// Registering the environment during static initialisation makes gtest call its TearDown once,
// after every test has run.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new PgClusterEnvironment);
}  // namespace

PgCluster& PgCluster::Shared() {
  std::lock_guard<std::mutex> lock(sharedMutex);
  // After one failed start, every later call throws at once instead of running the script again.
  if (!sharedStartError.empty()) throw std::runtime_error(sharedStartError);
  if (!shared) {
    try {
      shared.reset(new PgCluster());
    } catch (const std::exception& e) {
      sharedStartError = e.what();
      throw;
    }
  }
  return *shared;
}

void PgCluster::StopShared() {
  std::lock_guard<std::mutex> lock(sharedMutex);
  shared.reset();
}

PgCluster::PgCluster() {
  char dir[] = "/tmp/vx-pg.XXXXXX";  // short: the server's socket path must fit in 107 bytes
  if (!mkdtemp(dir)) throw std::runtime_error("cannot create a folder for the PostgreSQL test cluster");
  dir_ = dir;
  try {
    // The script's trimmed output, for example a connection URL, becomes url_; the process id is
    // passed with --owner.
    url_ = RunScript("'" + dir_ + "' --owner " + std::to_string(getpid()));
  } catch (...) {
    // If the script fails, the folder is removed before rethrowing, because the destructor will
    // not run for a half-built object.
    std::filesystem::remove_all(dir_);
    throw;
  }
}

PgCluster::~PgCluster() {
  try {
    // A failed stop is only printed, because throwing from a destructor would end the program.
    RunScript("--stop '" + dir_ + "'");
  } catch (const std::exception& e) {
    fprintf(stderr, "%s\n", e.what());
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::string PgCluster::NewDatabase() {
  // Names run test_1, test_2 and so on, one per call on this cluster.
  const std::string name = "test_" + std::to_string(++databases_);
  Execute(url_, "CREATE DATABASE " + name);
  return "postgresql:///" + name + "?host=" + dir_ + "&user=vx";
}

void PgCluster::Restart() { RunScript("--restart '" + dir_ + "'"); }

}  // namespace scores_test
