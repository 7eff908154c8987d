// A private PostgreSQL cluster for the tests of this program: started at its first use (a few seconds),
// shared by every test after that, and stopped and removed when the program's tests end. If the program
// dies instead, the start script's watcher does the same.
#pragma once
#include <string>

namespace scores_test {

class PgCluster {
 public:
  // The program's cluster, started on the first call. Throws std::runtime_error saying why it could not
  // start (for instance the PostgreSQL programs missing).
  static PgCluster& Shared();

  // A new empty database on the cluster: its URL.
  std::string NewDatabase();
  // Restarts the server: every open client connection breaks.
  void Restart();

  ~PgCluster();

 private:
  PgCluster();
  static void StopShared();
  friend class PgClusterEnvironment;

  std::string dir_;
  std::string url_;  // the cluster's own database, used to create the others
  int databases_ = 0;
};

}  // namespace scores_test
