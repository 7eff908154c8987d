// Online scores: the game's client of the score server. It lives outside the game's journaled world: the
// game tells it what happens (calls below, which do nothing while a journal is replayed), and everything it
// learns comes back to the game only as server messages (host/server_inbox.h), taken through the journal
// like a key, so a session that talked to a server replays exactly without one.
//
// Messages the client posts, one line each (fields after the first word separated by one space; a text
// field is last and runs to the end of the message):
//   "online off"              a server is configured and online scores are off (the options row shows)
//   "online on NAME"          online scores are on, as the registered player NAME
//   "name refused REASON"     the server refused the name the player asked for (REASON is its own words)
//   "token HEX"               the session token of this start, for the journal and the server's clock check
//   "fate TEXT"               where the last filed run stands: "checking…", "World #17",
//                             "not proven: <short reason>" or "offline: will be sent later"
//   "world D N1\tS1\tN2\tS2…" the world top ten of difficulty D (1 to 3): names and scores, tab-separated
// With no server configured the client posts nothing, and the game shows no online row.
#pragma once

// Reads where the server is (VX_SCORES_URL, else scores-server.txt beside the program) and VX_SCORES_NAME,
// loads the player's secret from beside the state file, sends what waits in the outbox, and opens a
// session. Does nothing while a journal is replayed or when no server is configured.
void online_Start();
// Stops all sending at once and forgets nothing that waits in the outbox (the program is ending).
void online_Stop();
// The player turned online scores on and asked for NAME (UTF-8, 1 to 16 characters): registers it.
void online_TurnOn(const char* name);
// The player turned online scores off: all sending stops at once; the secret file is kept for a later "on".
void online_TurnOff();
// A run was filed into the score tables (difficulty 1 to 3): the run-filed notice goes out at once, then the
// journal so far is uploaded (or kept in the outbox when the server cannot be reached).
void online_RunFiled(int difficulty, int score);
// The title's side panel wants the world top ten of a difficulty (1 to 3): fetched in the background, with
// the cached copy posted first when there is one.
void online_WantWorldTop(int difficulty);
