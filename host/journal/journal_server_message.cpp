// Server messages and the game's runs as the journal sees them (see journal.h).
#include "host/journal/glfw2_recording.h"
#include "host/journal/glfw2_replay.h"
#include "host/journal/journal.h"
#include "host/journal/replay_report.h"
#include "host/server_inbox.h"

// Picks the message source by session: the recording backend while recording, the replay backend
// while replaying, otherwise the host's inbox; that call's result is returned as it is.
int journal_TakeServerMessage(char* out) {
  if (glfw2rec_Active()) return glfw2rec_TakeServerMessage(out);
  if (glfw2replay_Active()) return glfw2replay_TakeServerMessage(out);
  return host_TakeServerMessage(out);
}

// Outside a replay these notes do nothing; during one they hand the replay report the last clock
// reading, plus the frame for a filed run.
void journal_NoteRunStarted() {
  if (glfw2replay_Active()) replayreport_NoteRunStarted(glfw2replay_LastClock());
}

void journal_NoteRunFiled(int difficulty, int score) {
  if (glfw2replay_Active()) replayreport_NoteRunFiled(glfw2replay_Frame(), glfw2replay_LastClock(), difficulty, score);
}
