// Runs a program as a child under limits and collects what it printed, safely from several threads:
// everything the child needs is prepared before fork, and the child makes only async-signal-safe calls.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace scores {

struct ChildPlan {
  std::vector<std::string> argv;  // argv[0] is the program's path (absolute: the child may change folder)
  std::vector<std::string> env;   // the child's whole environment, "NAME=value"
  std::string workDir;            // empty: the server's own
  double cpuSeconds = 0;          // RLIMIT_CPU; 0 none
  size_t memoryBytes = 0;         // RLIMIT_AS; 0 none
  size_t fileBytes = 0;           // RLIMIT_FSIZE; 0 none
  int openFiles = 256;            // RLIMIT_NOFILE
  double wallSeconds = 10;        // the whole process group is killed past this
  size_t outputBytes = 64 << 10;  // the last this many bytes of each of standard output and error are kept
  bool isolateNetwork = false;    // a network namespace of its own, with no interfaces up
};

struct ChildResult {
  bool started = false;
  std::string startError;  // when not started: what failed (fork, pipes, changing folder, exec)
  bool exited = false;     // ended by _exit / return from main
  int status = -1;         // its exit status, when exited
  int signal = 0;          // the signal that ended it, when not exited
  bool timedOut = false;   // we killed it past wallSeconds
  double cpuUsed = 0;      // user + system seconds of it and its waited-for children
  std::string out, err;    // the kept tails
  size_t outBytes = 0, errBytes = 0;  // how much it printed in all
};

ChildResult RunChild(const ChildPlan& plan);

}  // namespace scores
