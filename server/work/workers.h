// The verification workers: threads that take queued uploads from the store (under a lease, so several
// server processes can share one database), replay them and store the verdict. A lease keeper renews the
// leases of the uploads being verified; a process that dies loses them, and another takes them over once
// they run out.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/storage/store.h"
#include "server/verify/replay.h"

namespace scores {

struct WorkerSettings {
  int threads = 2;
  double leaseSeconds = 60;     // renewed every third of it while a verification runs
  double idlePollSeconds = 1;   // how often an idle worker looks at the queue without being woken
  ReplayLimits limits;
  std::string scratchRoot = "/tmp";
  std::string name;             // this process's workers' prefix in the store's leases
  std::function<double()> now;  // Unix seconds
};

class VerificationWorkers {
 public:
  VerificationWorkers(Store& store, const GameBuilds& builds, WorkerSettings settings);
  ~VerificationWorkers();

  void Start();
  // Something was queued: an idle worker looks at once.
  void Wake();
  // Stops taking work and waits up to `graceSeconds` for running verifications. True when all ended;
  // false when some still ran: they were given back to the queue, and the caller must end the process
  // (which ends their replays) without destroying what the workers use.
  bool Stop(double graceSeconds);

  // Verifications finished by this process (tests and figures).
  int64_t Finished() const { return m_finished.load(); }

 private:
  void Work(int index);
  void KeepLeases();

  Store& m_store;
  const GameBuilds& m_builds;
  WorkerSettings m_settings;
  std::vector<std::thread> m_threads;
  std::thread m_keeper;
  std::mutex m_lock;
  std::condition_variable m_wake;
  std::atomic<bool> m_stopping{false};
  std::atomic<bool> m_cancel{false};  // asks running replays to stop (a stop past its grace)
  std::map<int64_t, std::string> m_running;  // submission -> worker holding it
  std::atomic<int64_t> m_finished{0};
  int m_active = 0;
  std::condition_variable m_idle;
};

}  // namespace scores
