// What the game knows of online scores: only what the score client's messages said (game/online/server_messages.cpp)
// and what the player did in the options box, the name entry and the title's side panel. Every text is
// kept in a fixed buffer, already turned into characters the font draws, so showing them allocates nothing.
#pragma once

constexpr int kOnlineNameMax = 16;      // characters of a player's name
constexpr int kOnlineReasonMax = 120;   // characters kept of a refusal's reason
constexpr int kOnlineFateMax = 60;      // characters kept of a run's fate
constexpr int kWorldEntries = 10;       // a world top ten
constexpr int kWorldScoreMax = 11;      // digits (and sign) kept of a world score

// The name entry's states.
enum : int { kNameEntryClosed = 0, kNameEntryTyping = 1, kNameEntryWaiting = 2 };

struct OnlineState {
  // The options row. It shows once a server is configured: "online off" or "online on NAME" came.
  int known = 0;
  int on = 0;
  char name[kOnlineNameMax + 1] = {};  // the name "online on" gave, as drawn
  int nameTypable = 0;                 // 1 when that name is plain characters the entry can edit

  // The name entry over the options box.
  int entry = kNameEntryClosed;
  char typed[kOnlineNameMax + 1] = {};
  int typedLength = 0;
  char refusal[kOnlineReasonMax + 1] = {};  // the server's reason for refusing the last name asked, or ""
  int cell = 0;                             // the letter grid's cursor
  int keyHeld = 0, touchHeld = 0;           // the entry's own latches
  int backHeld = 0;                         // the key that closed the entry is still held: the box waits
  int stepTimer = 0, stepDelay = 0;         // repeat of a held direction on the letter grid
  int blink = 0;                            // updates since the entry opened (the caret blinks)

  // The fate of the run filed last, shown from its filing until the next run starts.
  int runFiled = 0;  // 1 from a filing until the next run
  char fate[kOnlineFateMax + 1] = {};

  // The world top tens on the title's side panel.
  int worldView = 0;   // 1 while the panel shows the world table instead of the local one
  int worldAsked = 0;  // the difficulty whose world table was asked for last; 0 none since the view opened
  int worldCount[3] = {-1, -1, -1};  // entries of each difficulty's last "world" message; -1 none came
  char worldName[3][kWorldEntries][kOnlineNameMax + 1] = {};
  char worldScore[3][kWorldEntries][kWorldScoreMax + 1] = {};
};
