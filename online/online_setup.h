// How the host sets the client up, beside the game's calls in online/online.h.
#pragma once
#include <string>

// Before journal_StartFromEnvironment: with a server configured and neither VX_RECORD nor VX_REPLAY set,
// the session is recorded into a new journal in the outbox (with VX_RECORD, that file is the session
// journal). Nothing happens without a server.
void online_PrepareSession();

// What online_Start reads from its surroundings; tests give their own.
struct OnlineSetup {
  std::string programFolder;  // where scores-server.txt is looked for; empty: the program's own folder
};
// online_Start with `setup`.
void online_StartWith(const OnlineSetup& setup);
