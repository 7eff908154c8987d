// The verification workers (see workers.h). Each verification is logged in one line on standard error.
#include "server/work/workers.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>

#include "server/verify/verification.h"

namespace scores {

VerificationWorkers::VerificationWorkers(Store& store, const GameBuilds& builds, WorkerSettings settings)
    : m_store(store), m_builds(builds), m_settings(std::move(settings)) {}

VerificationWorkers::~VerificationWorkers() {
  if (!Stop(0)) {
    // Workers still inside a replay cannot be joined; the process is ending (see Stop).
    for (std::thread& t : m_threads) t.detach();
  }
}

void VerificationWorkers::Start() {
  for (int i = 0; i < m_settings.threads; ++i) m_threads.emplace_back([this, i] { Work(i); });
  m_keeper = std::thread([this] { KeepLeases(); });
}

void VerificationWorkers::Wake() { m_wake.notify_one(); }

bool VerificationWorkers::Stop(double graceSeconds) {
  if (m_threads.empty() && !m_keeper.joinable()) return true;
  {
    std::unique_lock<std::mutex> hold(m_lock);
    m_stopping = true;
    m_wake.notify_all();
    // Running verifications may finish within the grace; past it the uploads go back to the queue for
    // this or another process to verify, and the caller ends the process, which ends their replays.
    if (!m_idle.wait_for(hold, std::chrono::duration<double>(graceSeconds), [this] { return m_active == 0; })) {
      m_cancel = true;
      for (const auto& [submission, worker] : m_running) {
        try {
          m_store.Release(submission, worker);
          std::fprintf(stderr, "verify submission=%lld handed back (the server is stopping)\n", (long long)submission);
        } catch (const std::exception& e) {
          std::fprintf(stderr, "vextrallis-scores: verification %lld could not be handed back: %s\n",
                       (long long)submission, e.what());
        }
      }
      return false;
    }
  }
  for (std::thread& t : m_threads) t.join();
  m_threads.clear();
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_idle.notify_all();
  }
  if (m_keeper.joinable()) m_keeper.join();
  return true;
}

void VerificationWorkers::Work(int index) {
  const std::string worker = m_settings.name + "/" + std::to_string(index);
  while (!m_stopping) {
    Claim claim;
    bool claimed = false;
    try {
      claimed = m_store.ClaimNext(worker, m_settings.now(), m_settings.leaseSeconds, claim);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vextrallis-scores: the queue cannot be read: %s\n", e.what());
    }
    if (!claimed) {
      std::unique_lock<std::mutex> hold(m_lock);
      if (m_stopping) break;
      m_wake.wait_for(hold, std::chrono::duration<double>(m_settings.idlePollSeconds));
      continue;
    }
    {
      std::lock_guard<std::mutex> hold(m_lock);
      if (m_stopping) {  // taken while a stop began: back to the queue untouched
        try { m_store.Release(claim.submission, worker); } catch (const std::exception&) {}
        break;
      }
      ++m_active;
      m_running[claim.submission] = worker;
    }
    const auto started = std::chrono::steady_clock::now();
    bool serverFault = false;
    Verdict verdict = Verify(claim, m_builds, m_settings.limits, m_settings.scratchRoot, ClockMargin(), &serverFault);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    bool stored = false;
    try {
      if (m_cancel) {
        // handed back by Stop already
      } else if (serverFault) {
        // The replay could not start here (no scratch folder, no process): not the player's fault. The
        // upload stays queued, and this worker pauses so a broken machine does not spin on it.
        m_store.Release(claim.submission, worker);
        std::fprintf(stderr, "verify submission=%lld not started here: %s\n", (long long)claim.submission,
                     verdict.reason.c_str());
      } else {
        stored = m_store.Finish(claim.submission, worker, verdict, m_settings.now());
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vextrallis-scores: verification %lld could not be stored: %s\n",
                   (long long)claim.submission, e.what());
    }
    if (serverFault && !m_cancel) {
      std::unique_lock<std::mutex> hold(m_lock);
      m_wake.wait_for(hold, std::chrono::seconds(5), [this] { return m_stopping.load(); });
    } else if (!m_cancel) {
      std::fprintf(stderr, "verify submission=%lld %s runs=%zu frames=%lld %.2fs%s%s%s\n", (long long)claim.submission,
                   verdict.verified ? "verified" : "refused", verdict.runs.size(), (long long)verdict.frames, seconds,
                   stored ? "" : " (lease lost: another worker has it)", verdict.verified ? "" : " reason=",
                   verdict.verified ? "" : verdict.reason.c_str());
    }
    if (stored) ++m_finished;
    std::lock_guard<std::mutex> hold(m_lock);
    m_running.erase(claim.submission);
    --m_active;
    m_idle.notify_all();
  }
}

void VerificationWorkers::KeepLeases() {
  const auto period = std::chrono::duration<double>(m_settings.leaseSeconds / 3);
  std::unique_lock<std::mutex> hold(m_lock);
  for (;;) {
    auto done = [this] { return m_stopping.load() && m_active == 0; };
    if (m_idle.wait_for(hold, period, done)) break;
    const std::map<int64_t, std::string> running = m_running;
    hold.unlock();
    for (const auto& [submission, worker] : running) {
      try {
        m_store.RenewLease(submission, worker, m_settings.now() + m_settings.leaseSeconds);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "vextrallis-scores: a lease could not be renewed: %s\n", e.what());
      }
    }
    hold.lock();
  }
}

}  // namespace scores
