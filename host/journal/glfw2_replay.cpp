// The replaying backend (see glfw2_replay.h). Events recorded before a call are delivered before it is
// answered; the three event-delivering calls deliver theirs up to the recorded end of events.
#include "host/journal/glfw2_replay.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/journal/journal.h"
#include "host/journal/journal_reader.h"
#include "host/journal/replay_report.h"
#include "host/server_inbox.h"

using namespace journal;

namespace {

// Set by glfw2replay_Backend and dereferenced unchecked by In(), so no replay call may run before
// that setup.
const Glfw2Backend* g_inner = nullptr;
// The journal every answer comes from; R() dereferences it unchecked, and each helper below reads
// its fields in the order the record holds them.
JournalReader* g_in = nullptr;
// When false (null backend), a failing inner OpenWindow is ignored. When true, that failure ends
// the replay.
bool g_realWindow = false;
// Starts at 1 and is advanced only after a SwapBuffers has delivered its events. RanOut reports
// g_frame - 1 as the last whole frame: a journal ending during frame 5 reports frame 4.
int g_frame = 1;
// Remembered so that server messages can be reported with the clock the game last saw.
double g_lastClock = 0.0;

// The game's callbacks, kept here and called by DeliverEvents with the recorded arguments; the
// inner backend never receives them.
Glfw2KeyFun g_keyFun = nullptr;
Glfw2CharFun g_charFun = nullptr;
Glfw2MouseButtonFun g_mouseButtonFun = nullptr;
Glfw2MousePosFun g_mousePosFun = nullptr;
Glfw2WindowCloseFun g_windowCloseFun = nullptr;

JournalReader& R() { return *g_in; }
const Glfw2Backend& In() { return *g_inner; }

// std::_Exit skips destructors and stream flushing, so both streams are flushed by hand first; the
// game's pending output then lands before this line. Text beyond 511 characters is cut.
[[noreturn]] void Stop(int status, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  fflush(stdout);
  fprintf(stderr, "Vextrallis replay: %s\n", text);
  fflush(stderr);
  std::_Exit(status);
}

// The macro puts a comma before __VA_ARGS__, so every use passes at least one argument after the
// format.
#define DIVERGED(format, ...) \
  Stop(kReplayDiverged, "diverged in frame %d: " format, g_frame, __VA_ARGS__)

// Reached when PeekOp finds no further record; the report notes the cut at the last completed
// frame before the process stops.
[[noreturn]] void RanOut(const char* asked) {
  replayreport_Write("cut", g_frame - 1);
  Stop(kReplayCutShort,
       "the journal ends after frame %d, where the game asks for %s: the recorded run was cut short there "
       "(the replay matched it up to that point)",
       g_frame - 1, asked);
}

// The replay's own window was closed by whoever watches it: the replay ends there.
int OnWindowClosed() {
  // Registered on the inner backend only for a real window; it never returns, so the int result is
  // never produced.
  Stop(kReplayClosed, "the window was closed in frame %d; the replay matched the journal up to there", g_frame);
}

// Delivers the events recorded at this point through the game's callbacks.
void DeliverEvents() {
  // Consumes consecutive event records and stops at the first record that is not an event, leaving
  // that one for the caller.
  while (IsEvent(R().PeekOp())) {
    const int op = R().Byte();
    int a = 0, b = 0;
    // A close request has no payload; every other event carries two ints, as the shape table in
    // journal_format.cpp says.
    if (op != kEventWindowClose) {
      a = R().Int();
      b = R().Int();
    }
    // Each delivered event goes on to the next; one the game has no callback for falls through.
    switch (op) {
      case kEventKey:
        if (!g_keyFun) break;
        g_keyFun(a, b);
        continue;
      case kEventChar:
        if (!g_charFun) break;
        g_charFun(a, b);
        continue;
      case kEventMouseButton:
        if (!g_mouseButtonFun) break;
        g_mouseButtonFun(a, b);
        continue;
      case kEventMousePos:
        if (!g_mousePosFun) break;
        g_mousePosFun(a, b);
        continue;
      case kEventWindowClose:
        if (!g_windowCloseFun) break;
        g_windowCloseFun();
        continue;
    }
    // Reached only through a break: the recorded game had a callback for this event, so the two
    // runs' callback state differs.
    DIVERGED("the journal has a %s, but the game has no callback for it", OpName(op));
  }
}

// The next record must be `op`: anything else means the game took another path than the recorded run.
void Expect(Op op) {
  // Events recorded ahead of this call are handed to the game first, so its state matches the
  // recorded run's when the call is answered.
  DeliverEvents();
  const int next = R().PeekOp();
  // The checks run in this order: a journal that has run out, then a recorded end, then a
  // different call.
  if (next < 0) RanOut(OpName(op));
  if (next == kEnd) DIVERGED("the game calls %s after the recorded run ended", OpName(op));
  if (next != op) DIVERGED("the game calls %s where the journal has %s", OpName(op), OpName(next));
  // Consumes the code byte only. Callers must then read arguments (Arg) before answers (Answer),
  // in payload order, or every later record is misread.
  R().Byte();
}

void Arg(Op op, int value) {
  const int recorded = R().Int();
  if (recorded != value) DIVERGED("the game calls %s with %d where the journal has %d", OpName(op), value, recorded);
}

int Answer() { return R().Int(); }

// The inner Init runs even on the null backend. When it fails but the recorded Init succeeded, the
// replay stops whether or not a window was asked for.
int Init() {
  Expect(kInit);
  const int result = Answer();
  if (In().Init() == 0 && result != 0) {
    Stop(kReplayBadJournal, "cannot open a window to show the replay in (VX_HEADLESS=1 replays without one)");
  }
  return result;
}
void Terminate() {
  Expect(kTerminate);
  In().Terminate();
}
int OpenWindow(int width, int height, int r, int g, int b, int a, int depth, int stencil, int mode) {
  Expect(kOpenWindow);
  // Nine arguments are compared in declaration order; the tenth int of the record's shape is the
  // result read next.
  for (int v : {width, height, r, g, b, a, depth, stencil, mode}) Arg(kOpenWindow, v);
  const int result = Answer();
  // The inner window is opened only when the recorded open succeeded, and its failure matters only
  // with a real window.
  if (result != 0 && In().OpenWindow(width, height, r, g, b, a, depth, stencil, mode) == 0 && g_realWindow) {
    Stop(kReplayBadJournal, "cannot open a window to show the replay in");
  }
  return result;
}
void OpenWindowHint(int target, int hint) {
  Expect(kOpenWindowHint);
  Arg(kOpenWindowHint, target);
  Arg(kOpenWindowHint, hint);
  In().OpenWindowHint(target, hint);
}
void CloseWindow() {
  Expect(kCloseWindow);
  In().CloseWindow();
}
int GetWindowParam(int param) {
  Expect(kGetWindowParam);
  Arg(kGetWindowParam, param);
  return Answer();
}
void SetWindowTitle(const char* title) {
  Expect(kSetWindowTitle);
  // A null title compares as empty, and only the first kMaxText bytes count. A title "abc" must
  // meet a recorded length of 3 with the same bytes; a short journal (Take giving null) also
  // counts as divergence.
  const size_t length = title ? strnlen(title, kMaxText) : 0;
  const int n = R().Int();
  const uint8_t* recorded = R().Take(size_t(n));
  if (size_t(n) != length || !recorded || std::memcmp(recorded, title, length) != 0) {
    DIVERGED("the game sets another window title (\"%.64s\") than the journal has", title ? title : "");
  }
  In().SetWindowTitle(title);
}
void SetWindowPos(int x, int y) {
  Expect(kSetWindowPos);
  Arg(kSetWindowPos, x);
  Arg(kSetWindowPos, y);
  In().SetWindowPos(x, y);
}
void GetWindowSize(int* width, int* height) {
  Expect(kGetWindowSize);
  // Read in record order, width then height; the values are read even when the game passes null
  // pointers, so the journal stays aligned.
  const int w = Answer(), h = Answer();
  if (width) *width = w;
  if (height) *height = h;
}

// Delivers the recorded events of one event-delivering call, up to its recorded end.
void EventsUntilDone(Op op) {
  DeliverEvents();
  const int next = R().PeekOp();
  if (next < 0) RanOut("the rest of its events");
  if (next != kEventsDone) {
    DIVERGED("the game's event callbacks asked for less during %s than recorded (the journal has %s next)",
             OpName(op), OpName(next));
  }
  R().Byte();
}
void SwapBuffers() {
  Expect(kSwapBuffers);
  // The hash chains every draw list noted since hashing began. It is checked before the inner
  // swap, so a differing frame is never shown.
  const uint64_t recorded = R().U64();
  const uint64_t hash = journal_RunningHash();
  if (recorded != hash) {
    DIVERGED("the draw list differs from the recorded one (hash %016llx, recorded %016llx)",
             (unsigned long long)hash, (unsigned long long)recorded);
  }
  In().SwapBuffers();
  // Events recorded after the swap belong to the frame just drawn, so the counter advances only
  // after they are delivered.
  EventsUntilDone(kSwapBuffers);
  ++g_frame;
}
void PollEvents() {
  Expect(kPollEvents);
  In().PollEvents();  // keeps a real window answering its window system; its own events go nowhere
  EventsUntilDone(kPollEvents);
}
void WaitEvents() {
  Expect(kWaitEvents);
  In().PollEvents();  // the recorded events are at hand: nothing to wait for
  EventsUntilDone(kWaitEvents);
}
void SwapInterval(int interval) {
  Expect(kSwapInterval);
  Arg(kSwapInterval, interval);
  In().SwapInterval(interval);
}
void Enable(int token) {
  Expect(kEnable);
  Arg(kEnable, token);
  In().Enable(token);
}
void Disable(int token) {
  Expect(kDisable);
  Arg(kDisable, token);
  In().Disable(token);
}
int GetKey(int key) {
  Expect(kGetKey);
  Arg(kGetKey, key);
  return Answer();
}
int GetMouseButton(int button) {
  Expect(kGetMouseButton);
  Arg(kGetMouseButton, button);
  return Answer();
}
void GetMousePos(int* x, int* y) {
  Expect(kGetMousePos);
  const int mx = Answer(), my = Answer();
  if (x) *x = mx;
  if (y) *y = my;
}

// The game's callbacks are kept here and never reach the inner backend, whose own events are ignored.
template <class Fun>
void SetCallback(Op op, Fun fun, Fun& game) {
  Expect(op);
  // Only whether a callback exists (0 or 1) is recorded, never the pointer.
  Arg(op, fun != nullptr);
  game = fun;
}
void SetKeyCallback(Glfw2KeyFun f) { SetCallback(kSetKeyCallback, f, g_keyFun); }
void SetCharCallback(Glfw2CharFun f) { SetCallback(kSetCharCallback, f, g_charFun); }
void SetMouseButtonCallback(Glfw2MouseButtonFun f) { SetCallback(kSetMouseButtonCallback, f, g_mouseButtonFun); }
void SetMousePosCallback(Glfw2MousePosFun f) { SetCallback(kSetMousePosCallback, f, g_mousePosFun); }
void SetWindowCloseCallback(Glfw2WindowCloseFun f) { SetCallback(kSetWindowCloseCallback, f, g_windowCloseFun); }

int GetJoystickParam(int joy, int param) {
  Expect(kGetJoystickParam);
  Arg(kGetJoystickParam, joy);
  Arg(kGetJoystickParam, param);
  return Answer();
}
int GetJoystickPos(int joy, float* pos, int numAxes) {
  Expect(kGetJoystickPos);
  Arg(kGetJoystickPos, joy);
  // A null array or a count of 0 or less gives 0, and large counts are capped: numAxes 6000
  // compares and fills 4096, leaving the rest untouched.
  const int n = KeptCount(pos, numAxes);
  Arg(kGetJoystickPos, n);
  const int result = Answer();  // 0..n, checked when the journal was opened
  // All n recorded axes are read whatever the result, because the record always holds the full
  // count.
  for (int i = 0; i < n; ++i) pos[i] = R().F32();
  return result;
}
int GetJoystickButtons(int joy, unsigned char* buttons, int numButtons) {
  Expect(kGetJoystickButtons);
  Arg(kGetJoystickButtons, joy);
  const int n = KeptCount(buttons, numButtons);
  Arg(kGetJoystickButtons, n);
  const int result = Answer();
  // The n bytes are consumed even when there is nothing to copy into, which keeps the reader
  // aligned.
  const uint8_t* recorded = R().Take(size_t(n));
  if (n > 0 && recorded) std::memcpy(buttons, recorded, size_t(n));
  return result;
}
// Fields come in the record's order: width, height, red, green, blue.
Glfw2VidMode ReadMode() {
  Glfw2VidMode m;
  m.Width = Answer();
  m.Height = Answer();
  m.RedBits = Answer();
  m.GreenBits = Answer();
  m.BlueBits = Answer();
  return m;
}
void GetDesktopMode(Glfw2VidMode* mode) {
  Expect(kGetDesktopMode);
  const Glfw2VidMode m = ReadMode();
  if (mode) *mode = m;
}
int GetVideoModes(Glfw2VidMode* list, int maxCount) {
  Expect(kGetVideoModes);
  // A null list gives a kept count of 0, so the recorded result is 0 and nothing is written
  // through it.
  Arg(kGetVideoModes, KeptCount(list, maxCount));
  const int result = Answer();  // at most the count just compared
  for (int i = 0; i < result; ++i) list[i] = ReadMode();
  return result;
}
double GetTime() {
  Expect(kGetTime);
  g_lastClock = R().Time();
  return g_lastClock;
}
void Sleep(double seconds) {
  Expect(kSleep);
  const double recorded = R().F64();
  // Compared bit for bit, so 0.0 and -0.0 differ and a NaN matches only the same NaN bits, unlike
  // ==.
  if (std::memcmp(&recorded, &seconds, sizeof seconds) != 0) {
    DIVERGED("the game sleeps %.9f s where the journal has %.9f s", seconds, recorded);
  }
  In().Sleep(seconds);  // real time in a window, none on the null backend
}

// glfw2replay_Active recognises the replay by this object's address, so the returned reference
// must be this object.
const Glfw2Backend kReplayBackend = {GLFW2_BACKEND_FUNCTIONS};

}  // namespace

// Resets every piece of state, so a second call starts again at frame 1 with no game callbacks and
// a clock of 0.
const Glfw2Backend& glfw2replay_Backend(const Glfw2Backend& inner, JournalReader& journal, bool realWindow) {
  g_inner = &inner;
  g_in = &journal;
  g_realWindow = realWindow;
  g_frame = 1;
  g_lastClock = 0.0;
  g_keyFun = nullptr;
  g_charFun = nullptr;
  g_mouseButtonFun = nullptr;
  g_mousePosFun = nullptr;
  g_windowCloseFun = nullptr;
  // Only the inner window's own close reaches OnWindowClosed; the game hears of close requests
  // solely from the journal.
  if (realWindow) inner.SetWindowCloseCallback(OnWindowClosed);
  return kReplayBackend;
}

int glfw2replay_Frame() { return g_frame; }

bool glfw2replay_Active() { return &glfw2_CurrentBackend() == &kReplayBackend; }

// Expect first delivers pending events. The result of save itself is ignored: the game always gets
// the recorded result.
int glfw2replay_SaveState(int (*save)(void* context), void* context) {
  Expect(kSaveState);
  const int recorded = Answer();
  if (recorded == 0) save(context);
  return recorded;
}

int glfw2replay_TakeServerMessage(char* out) {
  // A message is written where the game took it; no backend call answers in between, so no events come
  // before it.
  if (R().PeekOp() != kServerMessage) return -1;
  R().Byte();
  const int length = R().Int();  // at most kMaxText, checked when the journal was opened
  // A longer message is truncated to kServerMessageMax, but all `length` bytes are still consumed
  // so the next record lines up.
  const int kept = length < int(kServerMessageMax) ? length : int(kServerMessageMax);
  std::memcpy(out, R().Take(size_t(length)), size_t(kept));
  replayreport_NoteMessage(g_frame, g_lastClock, out, kept);
  return kept;
}

double glfw2replay_LastClock() { return g_lastClock; }

// A journal that has run out counts as ended like an explicit kEnd record; any other record left
// over, events included, is a divergence.
bool glfw2replay_CheckEnd() {
  const int next = R().PeekOp();
  if (next == kEnd || next < 0) return true;
  DIVERGED("the game ended, but the journal goes on with %s", OpName(next));
}
