// The store on one SQLite file, for a single server process.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/storage/sqlite_connection.h"
#include "server/storage/store.h"

namespace scores {

class SqliteStore : public Store {
 public:
  explicit SqliteStore(const std::string& path);

  void Migrate() override;
  bool AddPlayer(const std::string& name, const std::string& nameKey, const std::string& secretHash,
                 Player& out) override;
  bool FindPlayerBySecretHash(const std::string& secretHash, Player& out) override;
  void AddSession(const Session& session) override;
  bool FindSession(const std::string& id, Session& out) override;
  void AddFiledNotice(const std::string& session, double at) override;
  bool AddSubmission(const std::string& session, int64_t player, const std::string& sha256,
                     const std::string& journalGz, double receivedAt, int64_t& id) override;
  bool ClaimNext(const std::string& worker, double now, double lease, Claim& out) override;
  bool RenewLease(int64_t submission, const std::string& worker, double until) override;
  bool Finish(int64_t submission, const std::string& worker, const Verdict& verdict, double now) override;
  void Release(int64_t submission, const std::string& worker) override;
  int64_t QueuedCount() override;
  bool GetSubmission(int64_t id, Submission& out) override;
  std::vector<RankedRun> Top(int difficulty, int limit) override;
  bool GetRun(int64_t run, RunPage& out) override;
  bool GetJournal(int64_t submission, std::string& journalGz) override;

 private:
  // Reads run on connections of their own, each used by one thread at a time: in WAL mode they see the
  // last commit without waiting for the writer.
  class Reader {
   public:
    explicit Reader(SqliteStore& store);
    ~Reader();
    SqliteConnection& connection() { return *connection_; }

   private:
    SqliteStore& store_;
    std::unique_ptr<SqliteConnection> connection_;
  };

  std::string path_;
  // Every write goes through this one connection: writes queue here instead of retrying on a busy file.
  std::mutex writeMutex_;
  SqliteConnection writer_;
  std::mutex readersMutex_;
  std::vector<std::unique_ptr<SqliteConnection>> idleReaders_;
};

}  // namespace scores
