// One worker thread for the client's files (reading and compressing journals, writing the outbox, the
// secret and the cache), so the game's thread never waits on a disk. A job runs on the worker and touches
// no collected object; its continuation runs on the game's thread, from the event pump.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class OnlineWorker {
 public:
  using Job = std::function<void()>;

  // The process's worker, made on first use and never destroyed (it may be busy while the process ends).
  static OnlineWorker& Get();

  // Queues `job` for the worker; `then` (may be empty) runs on the game's thread once the job is done.
  void Post(Job job, Job then);
  // The game's thread: runs the continuations of the jobs done since the last call. Cheap when none are.
  void Deliver();
  // Waits until every job posted so far has run, at most `ms` milliseconds; true when they all have.
  // Their continuations are not run.
  bool WaitIdle(int ms);

 private:
  OnlineWorker() = default;
  void Run();

  std::mutex lock_;
  std::condition_variable wake_, idle_;
  std::deque<std::pair<Job, Job>> jobs_;
  std::deque<Job> done_;
  std::atomic<bool> anyDone_{false};  // done_ is not empty: lets Deliver skip the lock
  bool busy_ = false;
  bool started_ = false;
  std::thread thread_;
};
