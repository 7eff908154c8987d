// The program's whole life: start GLFW, create the host, initialise the collector and the program's
// globals, construct the app, run the main loop.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/backend/glfw2.h"
#include "host/backend/glfw2_adapter.h"
#include "host/host.h"
#include "host/journal/journal.h"
#include "host/platform/platform.h"
#include "host/server_inbox.h"
#include "host/watch/watch.h"
#include "online/online.h"
#include "online/online_setup.h"

int RtTrazelGame::Main(int argc, const char** argv) {
  // The identity a journal records (a score server asks each game build it holds for it).
  if (argc == 2 && std::strcmp(argv[1], "--build-identity") == 0) {
    std::printf("%s\n", journal_BuildIdentity().c_str());
    return 0;
  }
  // The game a journal of this build belongs to: any build that prints the same replays it.
  if (argc == 2 && std::strcmp(argv[1], "--game-identity") == 0) {
    std::printf("%s\n", journal_GameIdentity().c_str());
    return 0;
  }
  // A journal to watch: replayed in a scratch folder by this program started again there.
  if (argc >= 2 && std::strcmp(argv[1], "--watch") == 0) {
    if (argc != 3) journal_Refuse("watch", "--watch takes one journal: vextrallis --watch FILE");
    std::exit(watch_Main(host_Arguments(argc, argv)[2]));
  }
  rtFatalInit();  // from the start, a failure reaches the player the fatal way
  // Online scores: with a score server configured the session is recorded into the client's outbox. Its
  // stop is registered before the journal's end, so it runs after it, when the journal is whole.
  online_PrepareSession();
  std::atexit(online_Stop);
  journal_StartFromEnvironment();  // VX_RECORD / VX_REPLAY: wraps the backend seam before anything uses it
  // A session token handed over by whoever opened a score-server session for this run (a scripted
  // client); it reaches the game as the server's message, through the journal.
  std::string token;
  if (host_GetEnvironment("VX_SCORES_TOKEN", token) && !token.empty()) {
    token.insert(0, "token ");
    host_PostServerMessage(token.data(), token.size());
  }
  glfw2_ClearGlfw3Error();
  if (!glfwInit()) {
    // The fatal way, so that a player started from the desktop sees it too; GLFW's reason (usually no
    // display to open the window on) says what is missing.
    const char* reason = glfw2_LastGlfw3Error();
    char message[512];
    std::snprintf(message, sizeof message, "The window system could not be started (glfwInit failed%s%s).",
                  *reason ? ": " : "", reason);
    rtRuntimeError(message);
  }
  RtTrazelGame* game = new RtTrazelGame();
  try {
    rt_argc = argc;
    rt_argv = argv;
    InstallFatalSignalHandlers();
    if (!setlocale(LC_CTYPE, "en_US.UTF-8")) setlocale(LC_CTYPE, "");
    gc_init();
    rtInit();
    gc_mark();
    online_Start();  // after rtInit, which gives the event pump the list of sources the client joins
    rtMain();
  } catch (ThrowableObject* ex) {
    glfwTerminate();
    game->Die(ex);
  }
  if (game->Delegate()) game->Run();
  glfwTerminate();
  return 0;
}
