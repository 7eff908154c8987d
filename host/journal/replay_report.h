// The replay's report (VX_REPLAY_REPORT=path): what a replay that matched its journal saw the game do,
// in a form a program reads without guessing (the score server ranks runs by it). Written only when the
// replay matched: at the recorded end ("end whole") or where the journal stops at a frame's end ("end
// cut"). The format is in docs/journal.md.
#pragma once

// Notes, while replaying (the replaying backend and the game call these; each is cheap and bounded).
void replayreport_NoteMessage(int frame, double clock, const char* text, int length);
void replayreport_NoteRunStarted(double clock);
void replayreport_NoteRunFiled(int frame, double clock, int difficulty, int score);

// Writes the report when VX_REPLAY_REPORT names a file: to a temporary name beside it, then renamed, so
// a reader never sees half a report. `end` is "whole" or "cut"; `frames` the frames matched.
void replayreport_Write(const char* end, int frames);
