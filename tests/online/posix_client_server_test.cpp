// The client against the real score server: a player registered at start, a session whose token reaches
// the journal, a run's notice, upload and verdict ("fate World #1"); names the server refuses; an upload
// kept in the outbox while the server is down and sent exactly once by a later start; a damaged secret
// file; and where the server is configured (the variable over the file, neither meaning nothing at all).
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "host/backend/glfw2.h"
#include "host/platform/platform.h"
#include "online/online.h"
#include "online/store/outbox.h"
#include "online/store/secret_file.h"
#include "posix_online_fixture.h"
#include "support/test_os.h"
#include "support/test_sockets.h"

namespace {

class ClientServer : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    if (ScoreServerProgram().empty()) GTEST_SKIP() << "this build has no score server";
    serverDir_ = dir_ + "/server";
    ASSERT_TRUE(vxtest::MakeDir(serverDir_));
    game_ = WriteStandInGame(serverDir_);
  }
  std::string serverDir_, game_;
};

int Mode(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 ? int(st.st_mode & 0777) : -1;
}

TEST_F(ClientServer, ARegisteredPlayersRunIsNoticedUploadedAndRankedFirstInTheWorld) {
  ScoreServer server(serverDir_, game_);
  ASSERT_TRUE(server.Running());
  host_SetEnvironment("VX_SCORES_URL", server.Url().c_str());
  host_SetEnvironment("VX_SCORES_NAME", "Nova");
  Game game;
  const std::string token = game.Await("token ");
  ASSERT_EQ(token.size(), 6u + 64u) << token;
  EXPECT_TRUE(game.Saw("online on Nova"));
  EXPECT_EQ(Mode(kSecretFile), 0600);

  game.FileRun(2, 4200);
  ASSERT_EQ(game.Await("fate World #"), "fate World #1");
  EXPECT_TRUE(game.Saw("fate checking\xE2\x80\xA6"));
  EXPECT_EQ(server.Count("/filed 204"), 1);
  EXPECT_EQ(server.Count("/journal 202"), 1);
  EXPECT_TRUE(game.Until([&] { return OutboxUploads() == 0; }));

  // The board now holds the run: the title's side panel gets it, and the cache keeps it.
  online_WantWorldTop(2);
  EXPECT_EQ(game.Await("world 2"), "world 2 Nova\t4200");
  EXPECT_TRUE(game.Until([] { return vxtest::ReadWholeFile(".trazelstate-world") == "world 2 Nova\t4200\n"; }));

  // The next run uploads the journal so far again; the first run is not ranked twice, and the new one
  // ranks second.
  game.messages.clear();
  game.FileRun(2, 100);
  EXPECT_EQ(game.Await("fate World #"), "fate World #2");

  // A replay that does not match refuses the next run, with the replay's reason in a few words.
  game.Frame([] { glfwSetWindowTitle("diverge-here"); });
  game.FileRun(2, 100);
  EXPECT_EQ(game.Await("fate not proven"), "fate not proven: replay diverged");
}

TEST_F(ClientServer, TheCachedWorldTopTenIsPostedFirstAlsoWithTheServerGone) {
  {
    ScoreServer server(serverDir_, game_);
    ASSERT_TRUE(server.Running());
    host_SetEnvironment("VX_SCORES_URL", server.Url().c_str());
    host_SetEnvironment("VX_SCORES_NAME", "Nova");
    Game game;
    ASSERT_FALSE(game.Await("token ").empty());
    game.FileRun(3, 900);
    ASSERT_EQ(game.Await("fate World"), "fate World #1");
    online_WantWorldTop(3);
    online_WantWorldTop(1);
    ASSERT_EQ(game.Await("world 3"), "world 3 Nova\t900");
    ASSERT_EQ(game.Await("world 1"), "world 1");  // nobody has played Easy
    EXPECT_TRUE(game.Until([] { return vxtest::ReadWholeFile(".trazelstate-world") == "world 1\nworld 3 Nova\t900\n"; }));
  }
  host_SetEnvironment("VX_SCORES_NAME", nullptr);
  Game game;
  online_WantWorldTop(3);
  EXPECT_EQ(game.Await("world 3"), "world 3 Nova\t900");
}

// A peer that takes connections and never answers; it counts the ones the client closed.
class SilentPeer {
 public:
  SilentPeer() {
    listener_ = vxtest::ListenLoopback(&port_);
    thread_ = std::thread([this] {
      std::vector<int> open;
      for (int waited = 0; !stop_ && waited < 30000; waited += 10) {
        if (vxtest::WaitReadable(listener_, 0)) open.push_back(vxtest::Accept(listener_));
        for (int& fd : open) {
          char buf[4096];
          if (fd >= 0 && vxtest::WaitReadable(fd, 0) && vxtest::Receive(fd, buf, sizeof buf) <= 0) {
            vxtest::CloseSocket(fd);
            fd = -1;
            ++closed_;
          }
        }
        accepted_ = int(open.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      for (int fd : open) {
        if (fd >= 0) vxtest::CloseSocket(fd);
      }
    });
  }
  ~SilentPeer() {
    stop_ = true;
    thread_.join();
    vxtest::CloseSocket(listener_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int Accepted() const { return accepted_; }
  int Closed() const { return closed_; }

 private:
  int listener_ = -1, port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0}, closed_{0};
  std::thread thread_;
};

TEST_F(ClientServer, TurningOffDropsWhatIsUnderWayAtOnceAndKeepsTheOutbox) {
  SilentPeer peer;
  host_SetEnvironment("VX_SCORES_URL", peer.Url().c_str());
  OnlineSecret secret;
  secret.server = peer.Url();
  secret.player = 3;
  secret.name = "Nova";
  secret.secret = std::string(64, 'b');
  secret.on = true;
  ASSERT_TRUE(vxtest::WriteWholeFile(kSecretFile, online_FormatSecret(secret)));
  OutboxEntry entry;
  entry.server = peer.Url();
  entry.session = std::string(32, 'c');
  entry.secret = secret.secret;
  entry.difficulty = 1;
  entry.score = 5;
  entry.body = "gzip";
  ASSERT_TRUE(vxtest::MakeDir(kOutboxFolder));
  const std::string upload = std::string(kOutboxFolder) + "/up-0000000001-" + entry.session + "-10.vxup";
  ASSERT_TRUE(vxtest::WriteWholeFile(upload, online_FormatEntry(entry)));

  Game game;
  ASSERT_EQ(game.Await("online "), "online on Nova");
  // The session and the upload wait for a peer that never answers.
  ASSERT_TRUE(game.Until([&] { return peer.Accepted() == 2; }));
  online_TurnOff();
  EXPECT_TRUE(game.Until([&] { return peer.Closed() == 2; }, 5000));
  for (int i = 0; i < 100; ++i) game.Frame();
  EXPECT_EQ(game.messages, (std::vector<std::string>{"online on Nova", "online off"}));
  EXPECT_TRUE(vxtest::Exists(upload));
  OnlineSecret read;
  EXPECT_TRUE(game.Until([&] { return online_ParseSecret(vxtest::ReadWholeFile(kSecretFile), read) && !read.on; }));
  EXPECT_EQ(read.secret, secret.secret);
}

TEST_F(ClientServer, ANameTheServerRefusesComesBackWithItsReason) {
  ScoreServer server(serverDir_, game_);
  ASSERT_TRUE(server.Running());
  host_SetEnvironment("VX_SCORES_URL", server.Url().c_str());
  {
    host_SetEnvironment("VX_SCORES_NAME", "Nova");
    Game first;
    ASSERT_EQ(first.Await("online on"), "online on Nova");
  }
  // Another player's folder: the name is taken (letter case aside), or breaks the server's rules.
  ASSERT_TRUE(vxtest::MakeDir(dir_ + "/other") && vxtest::ChangeDir(dir_ + "/other"));
  host_SetEnvironment("VX_SCORES_NAME", nullptr);
  Game game;
  ASSERT_EQ(game.Await("online "), "online off");
  online_TurnOn("NOVA");
  EXPECT_EQ(game.Await("name refused"), "name refused the name is taken");
  game.messages.clear();
  online_TurnOn(" Nova");
  const std::string refused = game.Await("name refused");
  EXPECT_NE(refused.find("space"), std::string::npos) << refused;
  EXPECT_FALSE(vxtest::Exists(kSecretFile));
  game.messages.clear();
  online_TurnOn("Vega");
  EXPECT_EQ(game.Await("online on"), "online on Vega");
  EXPECT_EQ(game.Await("token ").size(), 70u);
}

TEST_F(ClientServer, AnUnreachableServerRefusesTheNameSayingSo) {
  host_SetEnvironment("VX_SCORES_URL", ("http://127.0.0.1:" + std::to_string(vxtest::FreeLoopbackPort())).c_str());
  Game game;
  ASSERT_EQ(game.Await("online "), "online off");
  online_TurnOn("Nova");
  EXPECT_EQ(game.Await("name refused"), "name refused the score server cannot be reached");
  // A run filed meanwhile is not online: nothing is said of it, nothing is kept.
  game.FileRun(1, 10);
  for (int i = 0; i < 20; ++i) game.Frame();
  EXPECT_EQ(game.Await("fate", 100), "");
  EXPECT_EQ(OutboxUploads(), 0);
}

TEST_F(ClientServer, AnUploadTheServerCouldNotTakeWaitsInTheOutboxAndALaterStartSendsItOnce) {
  int port = 0;
  {
    ScoreServer server(serverDir_, game_);
    ASSERT_TRUE(server.Running());
    port = server.Port();
    host_SetEnvironment("VX_SCORES_URL", server.Url().c_str());
    host_SetEnvironment("VX_SCORES_NAME", "Nova");
    Game game;
    ASSERT_FALSE(game.Await("token ").empty());
    // The run is filed; its notice arrives before the frame that holds it is on disk, and then the server
    // goes away, so the upload finds nobody.
    game.Frame([&] {
      glfwSetWindowTitle("run 3 777;");
      online_RunFiled(3, 777);
      for (int i = 0; i < 5000 && server.Count("/filed 204") == 0; ++i) game.Pump();
      server.Stop();
    });
    EXPECT_EQ(game.Await("fate offline"), "fate offline: will be sent later");
    EXPECT_EQ(OutboxUploads(), 1);
  }
  EXPECT_EQ(OutboxUploads(), 1);
  EXPECT_EQ(Mode(".trazelstate-outbox"), 0700);

  // A later start with the server back (same address, same database) sends it; the one after that has
  // nothing left to send.
  ScoreServer server(serverDir_, game_, port);
  ASSERT_TRUE(server.Running());
  host_SetEnvironment("VX_SCORES_NAME", nullptr);
  for (int start = 0; start < 2; ++start) {
    Game game;
    ASSERT_EQ(game.Await("online "), "online on Nova");
    ASSERT_FALSE(game.Await("token ").empty());
    EXPECT_TRUE(game.Until([&] { return OutboxUploads() == 0 && server.Count("/journal 202") == 1; }))
        << server.Log();
    for (int i = 0; i < 50; ++i) game.Frame();
  }
  EXPECT_EQ(server.Count("/journal "), 1);
  EXPECT_EQ(server.Count("/journal 202"), 1);
}

TEST_F(ClientServer, ADamagedSecretFileCountsAsNotRegistered) {
  ScoreServer server(serverDir_, game_);
  ASSERT_TRUE(server.Running());
  host_SetEnvironment("VX_SCORES_URL", server.Url().c_str());
  OnlineSecret secret;
  secret.server = server.Url();
  secret.player = 1;
  secret.name = "Nova";
  secret.secret = std::string(64, 'a');
  secret.on = true;
  const std::string good = online_FormatSecret(secret);
  ASSERT_TRUE(vxtest::WriteWholeFile(kSecretFile, good.substr(0, good.size() - 20)));
  {
    Game game;
    EXPECT_EQ(game.Await("online "), "online off");
  }
  // Registering again replaces it with a sound file.
  host_SetEnvironment("VX_SCORES_NAME", "Nova");
  Game game;
  EXPECT_EQ(game.Await("online "), "online on Nova");
  EXPECT_TRUE(game.Until([] {
    OnlineSecret read;
    return online_ParseSecret(vxtest::ReadWholeFile(kSecretFile), read) && read.name == "Nova" && read.on;
  }));
  EXPECT_EQ(Mode(kSecretFile), 0600);
}

TEST_F(ClientServer, TheVariableNamesTheServerOverTheFileAndNeitherMeansNothingAtAll) {
  ScoreServer server(serverDir_, game_);
  ASSERT_TRUE(server.Running());
  OnlineSetup setup;
  setup.programFolder = dir_ + "/program";
  ASSERT_TRUE(vxtest::MakeDir(setup.programFolder));
  {
    Game game(setup);
    for (int i = 0; i < 100; ++i) game.Frame();
    online_TurnOn("Nova");
    online_WantWorldTop(1);
    online_RunFiled(1, 5);
    for (int i = 0; i < 50; ++i) game.Frame();
    EXPECT_TRUE(game.messages.empty());
    EXPECT_FALSE(vxtest::Exists(".trazelstate-outbox"));
    EXPECT_FALSE(vxtest::Exists(kSecretFile));
  }
  // The file alone names the server.
  ASSERT_TRUE(vxtest::WriteWholeFile(setup.programFolder + "/scores-server.txt", server.Url() + "\n"));
  {
    Game game(setup);
    EXPECT_EQ(game.Await("online "), "online off");
    online_TurnOn("Nova");
    EXPECT_EQ(game.Await("online on"), "online on Nova");
  }
  // The variable wins: the file's server is not asked.
  const std::string dead = "http://127.0.0.1:" + std::to_string(vxtest::FreeLoopbackPort());
  ASSERT_TRUE(vxtest::WriteWholeFile(setup.programFolder + "/scores-server.txt", dead + "\n"));
  host_SetEnvironment("VX_SCORES_URL", server.Url().c_str());
  Game game(setup);
  EXPECT_EQ(game.Await("online "), "online on Nova");
  EXPECT_EQ(game.Await("token ").size(), 70u);
}

}  // namespace
