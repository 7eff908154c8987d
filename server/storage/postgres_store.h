// The store on a PostgreSQL database, which several server processes may share: claims lock their row
// and skip the rows other transactions hold, so each submission goes to one worker.
#pragma once
#include <string>
#include <vector>

#include "server/storage/pg_connection.h"
#include "server/storage/store.h"

namespace scores {

class PostgresStore : public Store {
 public:
  // `url` is a libpq connection string. Connects once at once, so a bad URL fails here.
  explicit PostgresStore(const std::string& url);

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
  PgPool pool_;
};

}  // namespace scores
