// vextrallis-scores: the score server. Opens the store, asks each game build for its identities, starts the
// verification workers and serves the API and the board until SIGTERM or SIGINT, then stops gracefully:
// no new connections, running verifications finish or go back to the queue, and the process exits 0.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <httplib.h>

#include "server/api/api.h"
#include "server/api/guarded_server.h"
#include "server/options.h"
#include "server/storage/store.h"
#include "server/verify/journal_check.h"
#include "server/verify/replay.h"
#include "server/work/workers.h"

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The game beside this program (the build folder and an installed prefix both keep them together).
std::string GameBesideThisProgram() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "vextrallis";
  std::string path(self, size_t(n));
  return path.substr(0, path.rfind('/') + 1) + "vextrallis";
}

std::string ProcessName() {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  std::random_device random;
  char tag[16];
  std::snprintf(tag, sizeof tag, "%08x", unsigned(random()));
  return std::string(host) + ":" + std::to_string(getpid()) + ":" + tag;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace scores;
  Options options;
  std::string error;
  bool help = false;
  if (!ParseOptions(argc, argv, options, error, help)) {
    std::fprintf(stderr, "vextrallis-scores: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.games.empty()) options.games.push_back(GameBesideThisProgram());

  // SIGTERM and SIGINT are taken by one thread that stops the server; every other thread blocks them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<Store> store;
  try {
    store = OpenStore(options.db);
    store->Migrate();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vextrallis-scores: cannot open the database %s: %s\n", options.db.c_str(), e.what());
    return 1;
  }
  GameBuilds builds;
  for (const std::string& game : options.games) {
    if (!builds.Add(game, error)) {
      std::fprintf(stderr, "vextrallis-scores: cannot use the game %s: %s\n", game.c_str(), error.c_str());
      return 1;
    }
  }

  WorkerSettings settings;
  const unsigned cores = std::thread::hardware_concurrency();
  settings.threads = options.workers > 0 ? options.workers : int(cores ? cores : 2);
  settings.leaseSeconds = options.leaseSeconds;
  settings.limits.cpuSeconds = options.replayCpuSeconds;
  settings.limits.wallSeconds = options.replayWallSeconds;
  const char* tmp = std::getenv("TMPDIR");
  settings.scratchRoot = !options.scratch.empty() ? options.scratch : (tmp && *tmp ? tmp : "/tmp");
  settings.name = ProcessName();
  settings.now = Now;
  VerificationWorkers workers(*store, builds, settings);

  ApiOptions apiOptions;
  apiOptions.maxQueued = options.queue;
  apiOptions.now = Now;
  apiOptions.checkJournal = [&builds](const std::string& journal, std::string& reason) {
    return CheckJournal(journal, builds, reason);
  };
  Api api(*store, apiOptions, [&workers] { workers.Wake(); });
  GuardedServer server;  // each request has a deadline: a client that trickles bytes is cut off
  api.Mount(server);

  int port = options.port;
  if (port == 0) {
    port = server.bind_to_any_port(options.host.c_str());
  } else if (!server.bind_to_port(options.host.c_str(), port)) {
    port = -1;
  }
  if (port < 0) {
    std::fprintf(stderr, "vextrallis-scores: cannot listen on %s:%d\n", options.host.c_str(), options.port);
    return 1;
  }
  workers.Start();
  std::fprintf(stderr, "vextrallis-scores: listening on http://%s:%d/ (database %s, %d workers)\n",
               options.host.c_str(), port, options.db.rfind("sqlite:", 0) == 0 ? options.db.c_str() : "postgresql",
               settings.threads);
  for (const auto& [build, held] : builds.All()) {
    std::fprintf(stderr, "vextrallis-scores: verifies with %s: build %s, %s\n", held.program.c_str(), build.c_str(),
                 held.game.empty() ? "no game identity (its own journals only)"
                                   : ("game " + held.game + " (journals of any of its builds)").c_str());
  }

  std::thread signals([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::fprintf(stderr, "vextrallis-scores: stopping (signal %d)\n", signal);
    server.stop();
  });
  signals.detach();
  server.listen_after_bind();
  const bool allEnded = workers.Stop(10.0);
  std::fprintf(stderr, "vextrallis-scores: stopped\n");
  std::fflush(stderr);
  if (!allEnded) std::_Exit(0);  // workers still in replays use the store: end here, their replays with us
  return 0;
}
