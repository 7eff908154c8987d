// The world top ten on the title's side panel. While online scores are on, a tab at the end of the
// panel's first heading switches between the local lists and the world table of the selected difficulty; the table shows
// the last "world" message the online client sent for it (game/online/server_messages.cpp), asked for each time
// the view opens or the difficulty changes. The switch is pressed with the pointer, or with up and down
// while the panel has the focus (menu.cpp).
#include "game/myapp.h"
#include "game/online/online_calls.h"

namespace {

const float kToggleW = 44.0f, kToggleH = 15.0f;

}  // namespace

int c_MyApp::p_SetWorldView(int on) {
  m_Online.worldView = on && m_Online.on ? 1 : 0;
  m_Online.worldAsked = 0;
  return 0;
}

int c_MyApp::p_WorldToggle(float x, float y) {
  if (!m_Online.on || m_OptionsOpen != 0) return 0;
  const bool world = m_Online.worldView != 0;
  // A tab at the end of the list's heading, naming the table it switches to; lit while the panel has the focus.
  p_ResetDraw();
  p_SetCol(0.0f, 180.0f, 255.0f, m_MenuFocus == 2 ? 0.8f : 0.4f);
  p_Rect(x, y, kToggleW, kToggleH);
  p_ResetDraw();
  p_PlainText(x + kToggleW / 2.0f, y + kToggleH / 2.0f, world ? "Local" : "World", 1.0f, 1.0f, 0);
  p_ResetDraw();

  const bool clear = m_KeyHeld == 0 && m_TouchHeld == 0 && m_ShowCredits == 0;
  if (clear && p_MouseIn(x, y, kToggleW, kToggleH) != 0) {
    p_SetWorldView(world ? 0 : 1);
    m_MenuFocus = 2;
    m_KeyHeld = 1;
    m_TouchHeld = 1;
    p_PlaySFX(99, 1.0f);
    return 1;
  }
  return 0;
}

int c_MyApp::p_WorldTable(float x, float y) {
  const int d = m_Difficulty >= 1 && m_Difficulty <= 3 ? m_Difficulty : 2;
  if (m_Online.worldAsked != d) {
    m_Online.worldAsked = d;
    rt_Quorva_Online.wantWorldTop(d);
  }
  const float right = rt_Quorva_jscrw - 8.0f;
  p_ResetDraw();
  p_SetSize(1.5f);
  p_SetCol(255.0f, 200.0f, 100.0f);
  p_PlainText(x, y, "World", 0.0f, 0.0f, 0);

  const int count = m_Online.worldCount[d - 1];
  p_ResetDraw();
  if (count <= 0) {
    p_SetCol(200.0f, 220.0f, 255.0f);
    p_PlainText(x, y + 26.0f, "no world", 0.0f, 0.0f, 0);
    p_PlainText(x, y + 38.0f, "scores yet", 0.0f, 0.0f, 0);
    return 0;
  }
  // Two lines an entry: the name, then the place and the score, as far down as the panel has room.
  const float room = rt_Quorva_jscrh - 100.0f;
  for (int i = 0; i < count; ++i) {
    const float ly = y + 24.0f + 24.0f * float(i);
    if (ly + 22.0f > room) break;
    char place[4] = {char(i == 9 ? '1' : '0' + i + 1), char(i == 9 ? '0' : 0), 0, 0};
    p_SetCol(255.0f, 255.0f, 255.0f);
    p_PlainText(x, ly, m_Online.worldName[d - 1][i], 0.0f, 0.0f, 0);
    p_SetCol(255.0f, 200.0f, 100.0f);
    p_PlainText(x, ly + 11.0f, place, 0.0f, 0.0f, 0);
    p_PlainText(right, ly + 11.0f, m_Online.worldScore[d - 1][i], 2.0f, 0.0f, 0);
  }
  return 0;
}
