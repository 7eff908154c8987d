// The score server child, the stand-in game and the game's side of a session (see posix_online_fixture.h).
#include "posix_online_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "host/backend/glfw2.h"
#include "host/backend/glfw2_null.h"
#include "host/journal/journal.h"
#include "host/platform/platform.h"
#include "host/server_inbox.h"
#include "net/net.h"
#include "online/store/files.h"
#include "online/online.h"
#include "online/store/outbox.h"
#include "support/test_os.h"

namespace {

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

std::string ScoreServerProgram() {
  // Only an executable file counts, because access with X_OK fails for a missing or non-executable
  // program. Callers read the empty path as "this build has no server".
  const std::string path = std::string(VX_BINARY_DIR) + "/vextrallis-scores";
  return access(path.c_str(), X_OK) == 0 ? path : std::string();
}

ScoreServer::ScoreServer(const std::string& dir, const std::string& game, int port) {
  // A process-wide counter numbers the logs, so each server started in one run writes its own
  // file. For example, the second start writes server-2.log, and O_TRUNC never wipes an earlier
  // server's log.
  static int started = 0;
  log_ = dir + "/server-" + std::to_string(++started) + ".log";
  const std::string program = ScoreServerProgram();
  // With port 0 the server picks a free port itself, and the real port is read back from its log
  // below.
  const std::string listen = "127.0.0.1:" + std::to_string(port);
  const std::string db = "sqlite:" + dir + "/scores.db";
  std::vector<const char*> argv = {program.c_str(), "--listen", listen.c_str(), "--db", db.c_str(),
                                   "--game", game.c_str(), nullptr};
  // The server gets this process's environment without the sanitizer's options: a race report from the
  // HTTP library it links (not built with the sanitizer) must not stop it in the middle of a test.
  std::vector<const char*> env;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "TSAN_OPTIONS=", 13) != 0) env.push_back(*e);
  }
  env.push_back(nullptr);
  // O_CLOEXEC keeps this descriptor out of other children. The dup2 copy made in the child has no
  // such flag, so it survives execve as standard error.
  const int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  pid_ = fork();
  // In the child, standard error goes to the log and standard input and output go to /dev/null,
  // then execve replaces the process. Exit status 127 is left only when execve returns.
  if (pid_ == 0) {
    dup2(out, 2);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    execve(program.c_str(), const_cast<char* const*>(argv.data()), const_cast<char* const*>(env.data()));
    _exit(127);
  }
  // The parent rereads the log by path, so it keeps no descriptor open.
  close(out);
  // "vextrallis-scores: listening on http://127.0.0.1:PORT/ ..." comes first.
  const std::string mark = "listening on http://127.0.0.1:";
  for (int waited = 0; waited < 15000 && port_ == 0; waited += 20) {
    const std::string text = Log();
    const size_t at = text.find(mark);
    if (at != std::string::npos) port_ = std::atoi(text.c_str() + at + mark.size());
    if (port_ == 0) {
      int status;
      // A child that has already exited is reaped here and pid_ is cleared. The wait then ends at
      // once, and Stop has nothing left to signal.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      Sleep(20);
    }
  }
  // On failure port_ stays 0, so Running() reports false for the rest of the test.
  EXPECT_GT(port_, 0) << "the score server did not start:\n" << Log();
}

void ScoreServer::Stop() {
  // This return makes a second Stop, including the destructor's call after an explicit Stop, do
  // nothing.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Gives the server 10 s to end after SIGTERM, checking every 20 ms. After that, SIGKILL and a
  // blocking waitpid reap it.
  for (int waited = 0; waited < 10000; waited += 20) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    Sleep(20);
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string ScoreServer::Log() const { return vxtest::ReadWholeFile(log_); }

int ScoreServer::Count(const std::string& text) const {
  const std::string log = Log();
  int n = 0;
  // Searching again from at + 1 counts every occurrence, overlapping ones included. A line that
  // holds the text twice therefore adds two.
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

std::string WriteStandInGame(const std::string& dir) {
  const std::string path = dir + "/standin-game";
  const std::string id = journal_BuildIdentity();
  // The script answers --build-identity with this program's identity. Otherwise it reads the
  // journal named by VX_REPLAY and writes the report to a .tmp file first, then moves it into
  // place, so the report appears whole. The first "run D S;" title found becomes "run D S 101 1001
  // 60", the second uses 102 and 1002, and so on. The script exits 3 on divergence and 4 after a
  // report.
  const std::string script =
      "#!/bin/bash\n"
      "if [ \"$1\" = --build-identity ]; then echo " + id + "; exit 0; fi\n"
      "j=$VX_REPLAY\n"
      "if grep -aq diverge-here \"$j\"; then\n"
      "  echo 'Vextrallis replay: diverged in frame 7: the game calls GetKey with 66 where the journal has 65' >&2\n"
      "  exit 3\n"
      "fi\n"
      "token=$(grep -ao 'token [0-9a-f]\\{64\\}' \"$j\" | head -n 1)\n"
      "{\n"
      "  printf 'vextrallis replay report 1\\nbuild " + id + "\\nframes 500\\nhash 0123456789abcdef\\nend cut\\n'\n"
      "  if [ -n \"$token\" ]; then printf 'message 1 0.5 %s\\n' \"$token\"; fi\n"
      "  i=0\n"
      "  grep -ao 'run [1-3] [0-9]*;' \"$j\" | tr -d ';' | while read -r _ d s; do\n"
      "    i=$((i + 1)); printf 'run %s %s %d %d 60\\n' \"$d\" \"$s\" $((100 + i)) $((1000 + i))\n"
      "  done\n"
      "} > \"$VX_REPLAY_REPORT.tmp\" && mv \"$VX_REPLAY_REPORT.tmp\" \"$VX_REPLAY_REPORT\"\n"
      "exit 4\n";
  vxtest::WriteWholeFile(path, script);
  // The server starts this file as a program, so it needs the execute bits; bash comes from the
  // shebang line.
  chmod(path.c_str(), 0755);
  return path;
}

Game::Game(const OnlineSetup& setup) {
  // Drops messages left by an earlier Game in this process, so the inbox starts empty for this
  // session.
  host_ClearServerMessages();
  // The null backend goes in before the journal and the client start, so the window opened below
  // and everything recorded use it.
  glfw2null_Install();
  // As the program starts: the session journal chosen, the recording started, then the client.
  online_PrepareSession();
  journal_StartFromEnvironment();
  glfwInit();
  glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW);
  online_StartWith(setup);
}

Game::~Game() {
  // Teardown mirrors the constructor in reverse. The client stops while the window and backend
  // still exist. The session path is cleared last, so the next Game chooses its own.
  online_Stop();
  glfwCloseWindow();
  glfwTerminate();
  glfw2null_Uninstall();
  glfw2_SetBackend(nullptr);
  journal_SetSessionPath(std::string());
  host_ClearServerMessages();
}

void Game::TakeMessages() {
  char text[kServerMessageMax];
  // journal_TakeServerMessage returns a negative value once the inbox is empty, so each call
  // drains the inbox. The returned length, not a terminator, sets each message's size.
  for (int length; (length = journal_TakeServerMessage(text)) >= 0;) messages.emplace_back(text, size_t(length));
}

void Game::Pump() {
  rt_asyncevent_UpdateAsyncEvents();
  TakeMessages();
  Sleep(2);
}

void Game::Frame(const std::function<void()>& during) {
  // The frame advances the null backend's clock by 1/60 s, and glfwGetTime reads it back as the
  // game's update does.
  glfw2null_World().time += 1.0 / 60.0;
  glfwGetTime();
  rt_asyncevent_UpdateAsyncEvents();
  TakeMessages();
  if (during) during();
  glfwSwapBuffers();
  // A whole collection now and then: whatever the client keeps must be marked.
  if (++frames_ % 20 == 0) {
    // The root hook is set right before every step, so the step marks from the async events'
    // roots.
    gc_mark_roots = rt_asyncevent_MarkRoots;
    gc_ext_malloced(0x800001);
    gc_collect_step(nullptr);
  }
  Sleep(2);
}

bool Game::Until(const std::function<bool()>& done, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done() && std::chrono::steady_clock::now() < until) Frame();
  return done();
}

std::string Game::Await(const std::string& prefix, int ms) {
  std::string found;
  Until(
      [&] {
        // Every message is scanned on each check, so the last one with the prefix wins when
        // several have come.
        for (const std::string& m : messages) {
          if (m.compare(0, prefix.size(), prefix) == 0) found = m;
        }
        return !found.empty();
      },
      ms);
  return found;
}

bool Game::Saw(const std::string& message) const {
  for (const std::string& m : messages) {
    if (m == message) return true;
  }
  return false;
}

void Game::FileRun(int difficulty, int score) {
  Frame([&] {
    const std::string title = "run " + std::to_string(difficulty) + " " + std::to_string(score) + ";";
    glfwSetWindowTitle(title.c_str());
    online_RunFiled(difficulty, score);
  });
}

void OnlineTest::SetUp() {
  // Unsets these four variables so none carries over from the environment or an earlier test.
  for (const char* name : {"VX_SCORES_URL", "VX_SCORES_NAME", "VX_RECORD", "VX_REPLAY"}) host_SetEnvironment(name, nullptr);
  home_ = vxtest::CurrentDir();
  dir_ = vxtest::MakeTempDir("vx-online-");
  ASSERT_FALSE(dir_.empty());
  // The scratch folder becomes the working folder, so every relative path the client writes lands
  // in it.
  ASSERT_TRUE(vxtest::ChangeDir(dir_));
}

void OnlineTest::TearDown() {
  for (const char* name : {"VX_SCORES_URL", "VX_SCORES_NAME"}) host_SetEnvironment(name, nullptr);
  // home_ is restored before the removal, so the process is never left inside a deleted folder.
  vxtest::ChangeDir(home_);
  vxtest::RemoveTree(dir_);
}

int OnlineTest::OutboxUploads() const {
  std::vector<std::string> names;
  online_ListFolder(kOutboxFolder, names);
  int n = 0;
  // Only names that online_IsEntryName accepts count, so other files in the outbox folder do not
  // raise the number.
  for (const std::string& name : names) n += online_IsEntryName(name) ? 1 : 0;
  return n;
}
