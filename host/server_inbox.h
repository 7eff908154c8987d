// Messages from the score server on their way into the game. Whoever talks to the server (another thread)
// posts them here; the game takes them on its own thread, one per call, through the journal (see
// journal_TakeServerMessage), so a session that talked to a server replays exactly without one.
#pragma once
#include <cstddef>

// Maximum length of one message; a longer one is cut to it.
constexpr size_t kServerMessageMax = 1024;

// Queues a message; false when the inbox is full (it holds a few; the game takes one per update).
bool host_PostServerMessage(const char* text, size_t length);
// Takes the oldest message into `out` (room for kServerMessageMax bytes); its length, or -1 when none.
int host_TakeServerMessage(char* out);
// Empties the inbox (tests).
void host_ClearServerMessages();
