// Recording and replaying a session. VX_RECORD=path writes a journal of everything the game receives
// through the backend seam (plus the state file it started with); VX_REPLAY=path plays such a journal
// back, in a window or, with VX_HEADLESS=1, on the null backend as fast as the CPU allows.
#pragma once
#include <cstdint>
#include <string>

// Reads VX_RECORD, VX_REPLAY and VX_HEADLESS and installs the recording or replaying backend. Call
// before glfwInit. A journal that cannot be written or is refused ends the process with one line on
// standard error and a non-zero status, before the game starts and before any state file is touched.
void journal_StartFromEnvironment();

// The session journal the game records when neither VX_RECORD nor VX_REPLAY is set (the score client's,
// in its outbox); set before journal_StartFromEnvironment. A file that cannot be written leaves the
// session unrecorded, with one line on standard error, instead of ending the process.
void journal_SetSessionPath(const std::string& path);
// The journal being recorded, for an upload that reads it while it grows: its path ("" when none), the
// bytes of the file that end at a frame's end (any thread), and the bytes of every record so far (the
// game's thread). Once the first reaches what the second was, the file holds every record up to then,
// in whole frames.
std::string journal_RecordingPath();
uint64_t journal_WholeBytes();
uint64_t journal_RecordedBytes();

// Ends the process before the game starts with the line "Vextrallis WHO: TEXT", shown to the player the way
// the fatal path shows its message (standard error, or a message box on a Windows desktop), and the status
// of a refused journal (2).
[[noreturn]] void journal_Refuse(const char* who, const std::string& text);

namespace journal_detail {
extern bool g_hashing;
void Fold(const float* list, int count);
}  // namespace journal_detail

// Folds the draw list a render just replayed into the running hash (only while recording or replaying).
inline void journal_NoteDrawList(const float* list, int count) {
  if (journal_detail::g_hashing) journal_detail::Fold(list, count);
}
// The running hash over every draw list noted so far.
uint64_t journal_RunningHash();
// Starts hashing from zero (tests and benchmarks that record several sessions in one process).
void journal_ResetHash(bool hashing);
// A hash of `count` floats' bits, chained onto `seed`.
uint64_t journal_HashFloats(const float* list, int count, uint64_t seed);

// Saving the state file is an input of the game like a key: whether the file could be written decides what
// the game shows. `save` writes it and returns 0 when it was stored, negative when not. Without a journal
// it simply runs; a recording writes its result to the journal; a replay answers with the recorded result
// and runs `save` only when the recorded save worked, so the replay's folder ends as the recorded run's.
using journal_SaveFunction = int (*)(void* context);
int journal_SaveState(journal_SaveFunction save, void* context);

// The next message from the score server for the game (see host/server_inbox.h), through the journal like
// any input: a recording writes what it took, a replay gives what the recorded game took at this point.
// Its length (copied to `out`, room for kServerMessageMax bytes), or -1 when there is none.
int journal_TakeServerMessage(char* out);
// The game's runs, for the replay's report (VX_REPLAY_REPORT): a run starts, a run is filed into the
// score tables. They cost nothing unless replaying.
void journal_NoteRunStarted();
void journal_NoteRunFiled(int difficulty, int score);

// Whether a replay without a display (VX_HEADLESS=1) is running: nothing is shown, so the host may skip
// work that only makes pictures.
bool journal_HeadlessReplay();

// This build's identity as the journal stores it: the executable's build id, in hex. It names the build in
// bug reports; a journal of format version 3 or later replays in any build of the same game.
std::string journal_BuildIdentity();
// The game this build is, as a journal of version 3 or later records it: "VERSION logic N data HASH" (the
// game's version, the version of its logic kept in the code, and a hash of its data folder). Builds with
// the same identity replay each other's journals exactly.
std::string journal_GameIdentity();
