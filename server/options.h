// The score server's command line.
#pragma once
#include <string>
#include <vector>

namespace scores {

struct Options {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port (the start-up line names it)
  std::string db = "sqlite:scores.db";
  std::vector<std::string> games;  // empty: the game beside this program
  int workers = 0;                 // 0: one per core
  long long queue = 256;           // queued uploads past which new ones get 503
  double leaseSeconds = 60;
  double replayCpuSeconds = 120, replayWallSeconds = 180;
  std::string scratch;             // empty: $TMPDIR or /tmp
};

// Parses argv; false with `error` set (or `help` true for --help).
bool ParseOptions(int argc, char** argv, Options& out, std::string& error, bool& help);
extern const char kUsage[];

}  // namespace scores
