// Messages from the score server reach the game here, once per update, through the journal like a key:
// a session that talked to a server replays exactly without one. Today the game keeps the session token
// ("token TEXT"), which ties the recorded run to the session the server opened for it.
#include <cstring>

#include "game/myapp.h"
#include "host/journal/journal.h"
#include "host/server_inbox.h"

int c_MyApp::p_TakeServerMessages() {
  static char text[kServerMessageMax];  // the game's thread only
  // A few per update at most: the inbox is small, and the rest wait for the next update.
  for (int i = 0; i < 4; ++i) {
    const int length = journal_TakeServerMessage(text);
    if (length < 0) break;
    static const char kToken[] = "token ";
    const int prefix = int(sizeof kToken) - 1;
    if (length > prefix && std::memcmp(text, kToken, size_t(prefix)) == 0) {
      const int n = length - prefix < int(sizeof m_ServerToken) - 1 ? length - prefix : int(sizeof m_ServerToken) - 1;
      std::memcpy(m_ServerToken, text + prefix, size_t(n));
      m_ServerToken[n] = 0;
    }
  }
  return 0;
}
