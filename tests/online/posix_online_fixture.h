// The client's tests against the real score server on 127.0.0.1: the server as a child process over
// SQLite in a scratch folder, replaying with a stand-in game (a script that answers for this test
// program's build and reports the token and the runs it finds in the journal), and the game's side of a
// session played here: a journal recorded through the real recorder, the event pump and the inbox read
// once a frame, as the game does.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "online/online_setup.h"

// build/vextrallis-scores, or "" when this build has none.
std::string ScoreServerProgram();

class ScoreServer {
 public:
  // Starts the server with its database in `dir`, replaying with `game`, on `port` (0: any free one).
  ScoreServer(const std::string& dir, const std::string& game, int port = 0);
  ~ScoreServer() { Stop(); }
  bool Running() const { return pid_ > 0 && port_ > 0; }
  // SIGTERM, then the wait for its end (SIGKILL after 10 s).
  void Stop();
  int Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Its request log (standard error) so far, and how many lines hold `text`.
  std::string Log() const;
  int Count(const std::string& text) const;

 private:
  std::string log_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// Writes the stand-in game into `dir` and returns its path. Its replay of a journal reports the first
// "token HEX" in it and one run per window title "run D S;" (clock 1000 s and on, far after the token);
// a journal holding the title "diverge-here" is refused as diverged.
std::string WriteStandInGame(const std::string& dir);

// The game's side of one start of the program, in this test process.
class Game {
 public:
  explicit Game(const OnlineSetup& setup = OnlineSetup());
  ~Game();  // online_Stop, then the window and the recording's backend go
  // One frame: the clock moves on, the update pumps the events and takes the inbox, `during` runs (the
  // game's own work of that update), the buffers are swapped. Every 20th frame collects garbage.
  void Frame(const std::function<void()>& during = {});
  // The update's part only (no swap): the journal gets no new whole frame.
  void Pump();
  // Frames until `done()` or `ms` have passed; returns done().
  bool Until(const std::function<bool()>& done, int ms = 30000);
  // Frames until a message starting with `prefix` came; returns it ("" when none came in time).
  std::string Await(const std::string& prefix, int ms = 30000);
  bool Saw(const std::string& message) const;
  // Files a run of `difficulty` and `score` in a frame of its own, as the game does.
  void FileRun(int difficulty, int score);

  std::vector<std::string> messages;  // every server message the game took, in order

 private:
  void TakeMessages();
  int frames_ = 0;
};

// A test in a scratch folder of its own (the working folder: the state file, the secret and the outbox
// go there), with no VX_SCORES_* variable set.
class OnlineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The uploads waiting in the outbox.
  int OutboxUploads() const;

  std::string dir_, home_;
};
