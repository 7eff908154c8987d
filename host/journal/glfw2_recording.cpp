// The recording backend (see glfw2_recording.h). Each call is written after the inner backend answered,
// so a callback the inner call ran comes first in the journal, as it came first for the game; the three
// event-delivering calls are written before, their events inside, and a close after.
#include "host/server_inbox.h"
#include "host/journal/glfw2_recording.h"

#include "host/journal/journal.h"
#include "host/journal/journal_format.h"
#include "host/journal/journal_writer.h"

using namespace journal;

namespace {

// Set by glfw2rec_Backend; every function below dereferences both, so that call must come before
// any entry of the table is used.
const Glfw2Backend* g_inner = nullptr;
JournalWriter* g_out = nullptr;

// The game's callbacks; the inner backend gets the recorder's own, which write the event first.
Glfw2KeyFun g_keyFun = nullptr;
Glfw2CharFun g_charFun = nullptr;
Glfw2MouseButtonFun g_mouseButtonFun = nullptr;
Glfw2MousePosFun g_mousePosFun = nullptr;
Glfw2WindowCloseFun g_windowCloseFun = nullptr;

JournalWriter& Out() { return *g_out; }
const Glfw2Backend& In() { return *g_inner; }

// The event is written before the game's callback runs, so backend calls the callback makes come
// after it in the journal; OnMouseButton in glfw_game.cpp calls glfwGetMousePos, and that
// kGetMousePos record follows the kEventMouseButton record.
void OnKey(int key, int action) {
  Out().Byte(kEventKey);
  Out().Int(key);
  Out().Int(action);
  g_keyFun(key, action);
}
void OnChar(int character, int action) {
  Out().Byte(kEventChar);
  Out().Int(character);
  Out().Int(action);
  g_charFun(character, action);
}
void OnMouseButton(int button, int action) {
  Out().Byte(kEventMouseButton);
  Out().Int(button);
  Out().Int(action);
  g_mouseButtonFun(button, action);
}
void OnMousePos(int x, int y) {
  Out().Byte(kEventMousePos);
  Out().Int(x);
  Out().Int(y);
  g_mousePosFun(x, y);
}
// Only the event's code is written; the game's answer goes back to the inner backend without being
// recorded.
int OnWindowClose() {
  Out().Byte(kEventWindowClose);
  return g_windowCloseFun();
}

int Init() {
  int result = In().Init();
  Out().Byte(kInit);
  Out().Int(result);
  return result;
}
void Terminate() {
  In().Terminate();
  Out().Byte(kTerminate);
}
// Ten ints follow the op: the nine arguments in order, then the inner backend's result.
int OpenWindow(int width, int height, int r, int g, int b, int a, int depth, int stencil, int mode) {
  int result = In().OpenWindow(width, height, r, g, b, a, depth, stencil, mode);
  Out().Byte(kOpenWindow);
  for (int v : {width, height, r, g, b, a, depth, stencil, mode, result}) Out().Int(v);
  return result;
}
void OpenWindowHint(int target, int hint) {
  In().OpenWindowHint(target, hint);
  Out().Byte(kOpenWindowHint);
  Out().Int(target);
  Out().Int(hint);
}
void CloseWindow() {
  In().CloseWindow();
  Out().Byte(kCloseWindow);
}
int GetWindowParam(int param) {
  int value = In().GetWindowParam(param);
  Out().Byte(kGetWindowParam);
  Out().Int(param);
  Out().Int(value);
  return value;
}
// The inner backend gets the whole title, but the journal keeps at most kMaxText bytes, counted up
// to the first zero; a null title is written with length 0 and no bytes.
void SetWindowTitle(const char* title) {
  In().SetWindowTitle(title);
  size_t n = 0;
  while (title && title[n] && n < kMaxText) ++n;
  Out().Byte(kSetWindowTitle);
  Out().Int(int(n));
  Out().Bytes(title, n);
}
void SetWindowPos(int x, int y) {
  In().SetWindowPos(x, y);
  Out().Byte(kSetWindowPos);
  Out().Int(x);
  Out().Int(y);
}
// The inner backend writes into locals, so the journal holds both values even when the caller
// passes a null pointer.
void GetWindowSize(int* width, int* height) {
  int w = 0, h = 0;
  In().GetWindowSize(&w, &h);
  Out().Byte(kGetWindowSize);
  Out().Int(w);
  Out().Int(h);
  if (width) *width = w;
  if (height) *height = h;
}

// The three calls that deliver events: opened before the inner call, closed after it.
void Delivering(Op op, void (*inner)()) {
  Out().Byte(op);
  inner();
  Out().Byte(kEventsDone);
}
// Shaped like Delivering, but the op also carries the running hash taken before the swap;
// MarkWhole comes only after kEventsDone, so a frame is handed on with its events complete.
void SwapBuffers() {
  Out().Byte(kSwapBuffers);
  Out().U64(journal_RunningHash());
  In().SwapBuffers();
  Out().Byte(kEventsDone);
  Out().MarkWhole();  // the frame is whole: hand it to the system
}
void PollEvents() { Delivering(kPollEvents, In().PollEvents); }
void WaitEvents() { Delivering(kWaitEvents, In().WaitEvents); }

void SwapInterval(int interval) {
  In().SwapInterval(interval);
  Out().Byte(kSwapInterval);
  Out().Int(interval);
}
void Enable(int token) {
  In().Enable(token);
  Out().Byte(kEnable);
  Out().Int(token);
}
void Disable(int token) {
  In().Disable(token);
  Out().Byte(kDisable);
  Out().Int(token);
}
int GetKey(int key) {
  int state = In().GetKey(key);
  Out().Byte(kGetKey);
  Out().Int(key);
  Out().Int(state);
  return state;
}
int GetMouseButton(int button) {
  int state = In().GetMouseButton(button);
  Out().Byte(kGetMouseButton);
  Out().Int(button);
  Out().Int(state);
  return state;
}
void GetMousePos(int* x, int* y) {
  int mx = 0, my = 0;
  In().GetMousePos(&mx, &my);
  Out().Byte(kGetMousePos);
  Out().Int(mx);
  Out().Int(my);
  if (x) *x = mx;
  if (y) *y = my;
}

// Keeps the game's function and gives the inner backend the recorder's own only while the game's
// is non-null, so an own callback never calls a null function. The journal keeps just 1 or 0, not
// the pointer.
template <class Fun, class Own>
void SetCallback(Op op, Fun fun, Fun& game, void (*innerSet)(Fun), Own own) {
  game = fun;
  innerSet(fun ? own : nullptr);
  Out().Byte(op);
  Out().Int(fun != nullptr);
}
void SetKeyCallback(Glfw2KeyFun f) { SetCallback(kSetKeyCallback, f, g_keyFun, In().SetKeyCallback, OnKey); }
void SetCharCallback(Glfw2CharFun f) { SetCallback(kSetCharCallback, f, g_charFun, In().SetCharCallback, OnChar); }
void SetMouseButtonCallback(Glfw2MouseButtonFun f) {
  SetCallback(kSetMouseButtonCallback, f, g_mouseButtonFun, In().SetMouseButtonCallback, OnMouseButton);
}
void SetMousePosCallback(Glfw2MousePosFun f) {
  SetCallback(kSetMousePosCallback, f, g_mousePosFun, In().SetMousePosCallback, OnMousePos);
}
void SetWindowCloseCallback(Glfw2WindowCloseFun f) {
  SetCallback(kSetWindowCloseCallback, f, g_windowCloseFun, In().SetWindowCloseCallback, OnWindowClose);
}

int GetJoystickParam(int joy, int param) {
  int value = In().GetJoystickParam(joy, param);
  Out().Byte(kGetJoystickParam);
  Out().Int(joy);
  Out().Int(param);
  Out().Int(value);
  return value;
}
// Keeps n within 0..hi: Clamp(-1, 4) is 0 and Clamp(7, 4) is 4.
int Clamp(int n, int hi) { return n < 0 ? 0 : (n > hi ? hi : n); }
// n floats are written whatever the inner result was, and the journal holds the result clamped to
// 0..n, while the game gets the unclamped value.
int GetJoystickPos(int joy, float* pos, int numAxes) {
  int result = In().GetJoystickPos(joy, pos, numAxes);
  int n = KeptCount(pos, numAxes);
  Out().Byte(kGetJoystickPos);
  Out().Int(joy);
  Out().Int(n);
  Out().Int(Clamp(result, n));
  for (int i = 0; i < n; ++i) Out().F32(pos[i]);
  return result;
}
int GetJoystickButtons(int joy, unsigned char* buttons, int numButtons) {
  int result = In().GetJoystickButtons(joy, buttons, numButtons);
  int n = KeptCount(buttons, numButtons);
  Out().Byte(kGetJoystickButtons);
  Out().Int(joy);
  Out().Int(n);
  Out().Int(Clamp(result, n));
  Out().Bytes(buttons, size_t(n));
  return result;
}
void WriteMode(const Glfw2VidMode& m) {
  for (int v : {m.Width, m.Height, m.RedBits, m.GreenBits, m.BlueBits}) Out().Int(v);
}
void GetDesktopMode(Glfw2VidMode* mode) {
  Glfw2VidMode m{};
  In().GetDesktopMode(&m);
  Out().Byte(kGetDesktopMode);
  WriteMode(m);
  if (mode) *mode = m;
}
// Here the clamped count is both written and returned, and only that many modes follow it.
int GetVideoModes(Glfw2VidMode* list, int maxCount) {
  int result = In().GetVideoModes(list, maxCount);
  int n = KeptCount(list, maxCount);
  result = Clamp(result, n);
  Out().Byte(kGetVideoModes);
  Out().Int(n);
  Out().Int(result);
  for (int i = 0; i < result; ++i) WriteMode(list[i]);
  return result;
}
// The journal stores the reading in the writer's time form; the game gets the inner backend's
// value.
double GetTime() {
  double t = In().GetTime();
  Out().Byte(kGetTime);
  Out().Time(t);
  return t;
}
void Sleep(double seconds) {
  In().Sleep(seconds);
  Out().Byte(kSleep);
  Out().F64(seconds);
}

// Filled by field name from the functions of this namespace, so each table entry needs a function
// of that name here.
const Glfw2Backend kRecordingBackend = {GLFW2_BACKEND_FUNCTIONS};

}  // namespace

// A later call swaps the inner backend and writer under the same table; the returned table still
// has to be passed to glfw2_SetBackend before glfw* calls reach it.
const Glfw2Backend& glfw2rec_Backend(const Glfw2Backend& inner, JournalWriter& journal) {
  g_inner = &inner;
  g_out = &journal;
  return kRecordingBackend;
}

// True only while the glfw* calls reach this recorder's table, by address.
bool glfw2rec_Active() { return &glfw2_CurrentBackend() == &kRecordingBackend; }

// A negative length writes nothing; otherwise the message is written after it has been taken, with
// its length and bytes.
int glfw2rec_TakeServerMessage(char* out) {
  const int length = host_TakeServerMessage(out);
  if (length >= 0) {
    Out().Byte(kServerMessage);
    Out().Int(length);
    Out().Bytes(out, size_t(length));
  }
  return length;
}

// The save runs first and only its result is written, not the state it saved.
int glfw2rec_SaveState(int (*save)(void* context), void* context) {
  const int result = save(context);
  Out().Byte(kSaveState);
  Out().Int(result);
  return result;
}
