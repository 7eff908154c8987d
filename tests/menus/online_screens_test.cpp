// The online views on a real OpenGL context (needs a display; skipped without one): each is kept as a
// screenshot in the build directory's screenshots folder, and a pixel region shows its text reached the
// window where the game put it.
#include <GL/gl.h>
#include <stb/stb_image_write.h>

#include <cstdlib>

#include "online_fixture.h"
#include "support/test_os.h"

namespace {

struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;  // top row first
  const unsigned char* At(int x, int y) const { return &rgb[size_t(3 * (y * w + x))]; }
  // Pixels in the box that are close to the colour (each channel within 40).
  int Near(int x0, int y0, int x1, int y1, int r, int g, int b) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const unsigned char* p = At(x, y);
        n += std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40;
      }
    }
    return n;
  }
};

}  // namespace

class OnlineScreens : public OnlineTest {
 protected:
  void SetUp() override {
    if (!vxtest::HasDisplay()) GTEST_SKIP() << "no display";
    options.realGl = true;
    OnlineTest::SetUp();
  }

  // Runs an update, renders it and keeps the frame as screenshots/NAME.png.
  Shot Take(const std::string& name) {
    h->Update();
    h->host->RenderGame();
    Shot s;
    s.w = 640;
    s.h = 480;
    std::vector<unsigned char> raw(size_t(3 * s.w * s.h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, s.w, s.h, GL_RGB, GL_UNSIGNED_BYTE, raw.data());
    glfwSwapBuffers();
    s.rgb.resize(raw.size());
    for (int y = 0; y < s.h; ++y) {
      std::copy_n(&raw[size_t(3 * (s.h - 1 - y) * s.w)], 3 * s.w, &s.rgb[size_t(3 * y * s.w)]);
    }
    const char* dir = getenv("VX_BINARY_DIR");
    std::string out = std::string(dir ? dir : ".") + "/screenshots";
    vxtest::MakeDir(out);
    stbi_write_png((out + "/" + name + ".png").c_str(), s.w, s.h, 3, s.rgb.data(), 3 * s.w);
    return s;
  }
};

TEST_F(OnlineScreens, TheOptionsRowAndTheNameEntry) {
  Post("online on Ada Lovelace");
  OpenOptions();
  app->m_OptRow = 6;
  Shot row = Take("online_options_row");
  // The name in green at the right end of the sixth bar.
  EXPECT_GT(row.Near(380, 330, 560, 352, 100, 255, 100), 40);

  Post("online off");
  Press(kEnter);  // the online row is selected: the entry opens
  ASSERT_EQ(app->m_Online.entry, kNameEntryTyping);
  Type(std::string(16, '\b') + "Pilot-7");  // over the name known last, which the entry offers
  Shot entry = Take("online_name_entry");
  EXPECT_GT(entry.Near(100, 100, 220, 122, 255, 255, 255), 60) << "the typed name in white";

  h->Char(13);
  h->Frame();
  ASSERT_EQ(app->m_Online.entry, kNameEntryWaiting);
  Post("name refused the name is taken by another player");
  Shot refused = Take("online_name_refused");
  // The reason in orange under the name.
  EXPECT_GT(refused.Near(100, 138, 540, 154, 255, 150, 100), 60);
}

TEST_F(OnlineScreens, TheFateOnTheGameOverOverlayAndTheTitle) {
  h->Frames(40);
  StartWithEnter();
  app->m_Score = 4321;
  app->m_GameOver = 1;
  for (int i = 0; i < 200 && app->m_GameMode != 1; ++i) h->Frame();
  ASSERT_EQ(app->m_GameMode, 1);
  Post("fate World #17");
  app->m_GameOverTimer = 70;  // the overlay as it starts to shrink
  Shot over = Take("online_game_over_fate");
  EXPECT_GT(over.Near(270, 294, 380, 312, 100, 255, 100), 40) << "under OVER, above the banner";

  h->Frames(60);  // the overlay has gone
  Shot title = Take("online_title_fate");
  EXPECT_GT(title.Near(200, 180, 300, 200, 100, 255, 100), 40);
}

TEST_F(OnlineScreens, TheWorldTopTenOnTheSidePanel) {
  Post("online on Ada");
  Post("world 2 Ada\t98765\tGrace\t87654\tLinus\t5000\tKen\t400");
  h->Frames(40);
  app->m_MenuFocus = 2;
  h->Frame();
  Shot local = Take("online_world_tab");
  EXPECT_GT(local.Near(590, 59, 632, 74, 0, 144, 204), 100) << "the tab beside the heading";
  Press(kDown);
  ASSERT_EQ(app->m_Online.worldView, 1);
  Shot world = Take("online_world_top");
  EXPECT_GT(world.Near(520, 85, 640, 180, 255, 255, 255), 60) << "the names in white";
}
