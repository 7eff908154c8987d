// The worker thread and its two queues (see worker.h).
#include "online/client/worker.h"

#include <chrono>

OnlineWorker& OnlineWorker::Get() {
  // Made on the heap and never deleted, so no destructor of lock_ or the condition variables runs
  // at exit while the detached thread may still be waiting on them or running a job.
  static OnlineWorker* worker = new OnlineWorker;
  return *worker;
}

void OnlineWorker::Post(Job job, Job then) {
  std::lock_guard<std::mutex> hold(lock_);
  jobs_.emplace_back(std::move(job), std::move(then));
  // The thread is started lazily by the first Post, under the lock, so exactly one is ever made.
  if (!started_) {
    started_ = true;
    thread_ = std::thread([this] { Run(); });
    thread_.detach();
  }
  wake_.notify_one();
}

void OnlineWorker::Run() {
  std::unique_lock<std::mutex> hold(lock_);
  for (;;) {
    wake_.wait(hold, [this] { return !jobs_.empty(); });
    std::pair<Job, Job> next = std::move(jobs_.front());
    jobs_.pop_front();
    // busy_ covers the unlocked job, so WaitIdle cannot report idle with jobs_ empty while the
    // last job still runs.
    busy_ = true;
    // The job runs unlocked so Post never blocks on disk work.
    hold.unlock();
    next.first();
    hold.lock();
    busy_ = false;
    if (next.second) {
      done_.push_back(std::move(next.second));
      anyDone_.store(true, std::memory_order_release);
    }
    if (jobs_.empty()) idle_.notify_all();
  }
}

void OnlineWorker::Deliver() {
  // Pairs with the release store in Run, so a seen true also makes the pushed continuations
  // visible.
  if (!anyDone_.load(std::memory_order_acquire)) return;
  std::deque<Job> ready;
  {
    std::lock_guard<std::mutex> hold(lock_);
    ready.swap(done_);
    anyDone_.store(false, std::memory_order_relaxed);
  }
  for (Job& then : ready) then();
}

bool OnlineWorker::WaitIdle(int ms) {
  std::unique_lock<std::mutex> hold(lock_);
  return idle_.wait_for(hold, std::chrono::milliseconds(ms), [this] { return jobs_.empty() && !busy_; });
}
