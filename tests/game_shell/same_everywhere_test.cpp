// One scripted session, played the same on every platform: the title's difficulty wheel turned to Hard,
// a run with fire held and the ship weaving, the pause menu's pendulum swinging, and the run quit and
// filed. The draw-list hash over every frame and the filed score are kept here; the Linux build and the
// Windows build (under Wine) must both reach them, so a change that makes the two platforms compute
// differently (a C library function, a compiler's contraction, a platform type) fails on both at once.
// A change to what the game does changes them on purpose: then both builds' new values must agree, and
// the logic version in host/journal/game_identity.cpp goes up.
#include <cinttypes>
#include <cstdio>

#include "game_fixture.h"
#include "host/journal/journal.h"

namespace {

const int kReturn = 13, kEscape = 27, kUp = 38, kDown = 40, kFire = 90;

// What the session must come to on every platform.
const uint64_t kExpectedHash = 0xed8016b81525c598;
const int kExpectedScore = 445;
const int kExpectedFrames = 1825;

class SameEverywhereTest : public GameShellTest {
 protected:
  int frames = 0;
  void Run(int n) {
    for (int i = 0; i < n; ++i, ++frames) h->Frame();
  }
  // A press as a player makes it: held for a tenth of a second.
  void Press(int key) {
    h->KeyDown(key);
    Run(6);
    h->KeyUp(key);
  }
};

TEST_F(SameEverywhereTest, AScriptedSessionComesToTheSameHashAndScore) {
  journal_ResetHash(true);
  Run(60);
  Press(kDown);  // the wheel turns from Normal to Hard
  Run(40);
  Press(kReturn);
  for (int i = 0; i < 120 && app->m_GameMode != 10; ++i) Run(1);
  ASSERT_EQ(app->m_GameMode, 10) << "no run started";

  h->KeyDown(kFire);
  for (int i = 0; i < 1500 && app->m_GameMode == 10 && !app->m_GameOver; ++i) {
    if (i % 90 == 0) {
      h->KeyUp(kDown);
      h->KeyDown(kUp);
    } else if (i % 90 == 45) {
      h->KeyUp(kUp);
      h->KeyDown(kDown);
    }
    Run(1);
  }
  h->KeyUp(kFire);
  h->KeyUp(kUp);
  h->KeyUp(kDown);
  Run(10);  // every key up: the pause reads a fresh press
  if (app->m_GameMode == 10 && !app->m_GameOver) {
    Press(kEscape);  // pause: the pendulum swings for a second
    Run(60);
      Press(kUp);      // the quit button
    Run(10);
    Press(kReturn);  // quit: the run is filed
  }
  for (int i = 0; i < 600 && app->m_GameMode != 1; ++i) Run(1);
  ASSERT_EQ(app->m_GameMode, 1) << "the session did not come back to the title";
  Run(30);

  const uint64_t hash = journal_RunningHash();
  const int score = app->m_HiScores[50];  // the newest of Hard's last runs
  journal_ResetHash(false);
  std::printf("session: %d frames, draw-list hash %016" PRIx64 ", Hard run filed with %d\n", frames, hash, score);
  EXPECT_EQ(frames, kExpectedFrames);
  EXPECT_EQ(score, kExpectedScore);
  EXPECT_EQ(hash, kExpectedHash);
}

}  // namespace
