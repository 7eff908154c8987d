// vextrallis --watch FILE: plays a journal in a window at its recorded pace, as VX_REPLAY does, without
// touching the player's own state file. FILE may be a plain journal or gzip-compressed (the score server's
// board sends run-77.vxjournal.gz).
#pragma once
#include <string>

// Checks the journal, then replays it in a scratch folder of its own (which holds the journal and the
// state file the recorded run started with, and is removed afterwards) by this program started again in
// it. Returns the replay's exit status (0 after a whole replay; see docs/journal.md). A file that cannot
// be read or decompressed, a journal this build cannot replay (another build's, a damaged one) and a
// replay that cannot be set up end the process as a refused journal does: one line for the player, naming
// FILE as given, and status 2.
int watch_Main(const std::string& file);
