// A refusal before the game starts: one line, through the console of the fatal path, which writes it to
// standard error or, for a Windows player with no console (a program started from the desktop), shows it
// in a message box; then the process ends with the status of a refused journal.
#include <cstdio>
#include <cstdlib>

#include "host/journal/glfw2_replay.h"
#include "host/journal/journal.h"
#include "runtime/fatal_io.h"

void journal_Refuse(const char* who, const std::string& text) {
  std::fflush(stdout);
  const std::string line = std::string("Vextrallis ") + who + ": " + text + "\n";
  rt_fatal_Write(2, line.data(), line.size());
  rt_fatal_Show();
  std::exit(kReplayBadJournal);
}
