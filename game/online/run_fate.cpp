// The fate of the run filed last, as the online client reports it ("checking...", "World #17",
// "not proven: <reason>", "offline: will be sent later"): between the game-over bars while the overlay
// is up, and on the title under the run's score until the next run starts.
#include <cstdio>
#include <cstring>

#include "game/myapp.h"

namespace {

bool StartsWith(const char* text, const char* word) { return std::strncmp(text, word, std::strlen(word)) == 0; }

}  // namespace

int c_MyApp::p_ShowFate(float x, float y, float alpha) {
  const char* fate = m_Online.fate;
  if (m_Online.runFiled == 0 || fate[0] == 0) return 0;
  p_ResetDraw();
  // A place on the world board is good news; a run the server could not prove is bad news.
  if (StartsWith(fate, "World")) {
    p_SetCol(100.0f, 255.0f, 100.0f, alpha);
  } else if (StartsWith(fate, "not proven")) {
    p_SetCol(255.0f, 150.0f, 100.0f, alpha);
  } else {
    p_SetCol(200.0f, 220.0f, 255.0f, alpha);
  }
  // Centred on x: a line wider than the room on either side of it (up to the screen's edge, or on the
  // title up to the side panel) is drawn at half size.
  p_SetSize(2.0f);
  if (p_PlainTextWidth(fate) > 2.0f * x - 24.0f) p_SetSize(1.0f);
  p_PlainText(x, y, fate, 1.0f, 1.0f, 0);
  p_ResetDraw();
  return 0;
}

int c_MyApp::p_TitleRunFate() {
  if (m_Online.runFiled == 0 || m_Online.fate[0] == 0 || m_OptionsOpen != 0 || m_ShowCredits != 0) return 0;
  const float x = (rt_Quorva_jscrw - m_PanelW) / 2.0f;
  char score[16];
  std::snprintf(score, sizeof score, "%08d", m_Score);
  // The game-over overlay shows the fate while it is up; this line comes in as the overlay goes.
  float alpha = 1.0f - float(m_GameOverTimer) / 28.0f;
  if (alpha <= 0.0f) return 0;
  if (alpha > 1.0f) alpha = 1.0f;
  p_ResetDraw();
  p_SetCol(100.0f, 255.0f, 100.0f, 0.8f * alpha);
  p_SetSize(2.0f);
  p_PlainText(x, 166.0f, score + (std::strlen(score) - 8), 1.0f, 1.0f, 0);
  p_ShowFate(x, 190.0f, alpha);
  return 0;
}
