// Messages from the score server reach the game here, once per update, through the journal like a key:
// a session that talked to a server replays exactly without one. The game keeps the session token
// ("token TEXT"), which ties the recorded run to the session the server opened for it, and what the
// online scores client says about the player, the last filed run and the world top tens. Each text goes
// into a fixed buffer as the font draws it; nothing is allocated.
#include <cstring>

#include "game/myapp.h"
#include "game/online/online_text.h"
#include "host/journal/journal.h"
#include "host/server_inbox.h"

namespace {

// True when the message starts with `word` (a literal); `rest` and `restLength` then give what follows.
template <int N>
bool Starts(const char* text, int length, const char (&word)[N], const char*& rest, int& restLength) {
  const int n = N - 1;
  if (length < n || std::memcmp(text, word, size_t(n)) != 0) return false;
  rest = text + n;
  restLength = length - n;
  return true;
}

// "online on NAME": the name as drawn, and whether the entry could offer it for editing.
void TakeOnlineOn(OnlineState& o, const char* name, int length) {
  o.known = 1;
  o.on = 1;
  online_DrawableText(name, length, o.name, kOnlineNameMax);
  o.nameTypable = length >= 1 && length <= kOnlineNameMax ? 1 : 0;
  for (int i = 0; i < length && o.nameTypable; ++i) {
    if (!online_Typable(static_cast<unsigned char>(name[i]))) o.nameTypable = 0;
  }
  if (o.entry == kNameEntryWaiting) o.entry = kNameEntryClosed;
}

// "world D N1\tS1\tN2\tS2...": up to ten names and scores; a field left without its partner is dropped.
void TakeWorld(OnlineState& o, const char* text, int length) {
  if (length < 1 || text[0] < '1' || text[0] > '3' || (length > 1 && text[1] != ' ')) return;
  const int d = text[0] - '1';
  const char* p = length > 2 ? text + 2 : text + length;
  const char* end = text + length;
  int count = 0;
  while (p < end && count < kWorldEntries) {
    const char* tab = static_cast<const char*>(std::memchr(p, '\t', size_t(end - p)));
    if (!tab) break;
    const char* score = tab + 1;
    const char* scoreEnd = static_cast<const char*>(std::memchr(score, '\t', size_t(end - score)));
    if (!scoreEnd) scoreEnd = end;
    online_DrawableText(p, int(tab - p), o.worldName[d][count], kOnlineNameMax);
    online_DrawableText(score, int(scoreEnd - score), o.worldScore[d][count], kWorldScoreMax);
    ++count;
    p = scoreEnd < end ? scoreEnd + 1 : end;
  }
  o.worldCount[d] = count;
}

void TakeOnlineMessage(c_MyApp& a, const char* text, int length) {
  OnlineState& o = a.m_Online;
  const char* rest;
  int n;
  if (length == 10 && std::memcmp(text, "online off", 10) == 0) {
    o.known = 1;
    o.on = 0;
    o.worldView = 0;
  } else if (Starts(text, length, "online on ", rest, n)) {
    TakeOnlineOn(o, rest, n);
  } else if (Starts(text, length, "name refused ", rest, n)) {
    // Only an answer to the name the player is waiting on reopens the entry; others have no one to read them.
    if (o.entry == kNameEntryWaiting) {
      online_DrawableText(rest, n, o.refusal, kOnlineReasonMax);
      o.entry = kNameEntryTyping;
    }
  } else if (Starts(text, length, "fate ", rest, n)) {
    // A fate belongs to the run filed last; once the next run has started it has nowhere to show.
    if (o.runFiled == 1) online_DrawableText(rest, n, o.fate, kOnlineFateMax);
  } else if (Starts(text, length, "world ", rest, n)) {
    TakeWorld(o, rest, n);
  }
}

}  // namespace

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
    } else {
      TakeOnlineMessage(*this, text, length);
    }
  }
  return 0;
}
