// The options box: a panel that slides down over the title or the pause menu with a back row and five
// setting rows (sound, iCade adapter, full screen, the two thumbstick directions), worked by touch or
// keys with latches of its own; every close saves the settings. A sixth row, online scores, shows once
// the online client has said a server is configured; turning it on opens the name entry (name_entry.cpp).
#include "game/myapp.h"
#include "game/online/online_calls.h"

namespace {

const int kOnlineRow = 6;

// Setting rows below the back row.
int RowCount(const c_MyApp& a) { return a.m_Online.known ? kOnlineRow : kOnlineRow - 1; }

bool AnyAction(c_MyApp& a) {
  for (int code = 10; code <= 15; ++code) {
    if (a.p_AnyPad(code)) return true;
  }
  return false;
}

// The codes that keep the box's key latch set while any of them is held.
bool AnyNavigationHeld(c_MyApp& a) {
  static const int kCodes[] = {0, 3, 5, 8, 10, 11, 12, 13, 14, 15, 16, 17};
  for (int code : kCodes) {
    if (a.p_AnyPad(code)) return true;
  }
  return false;
}

void Close(c_MyApp& a) {
  a.m_OptionsOpen = 0;
  a.p_PlaySFX(99, 1.0f);
  a.p_Save();
  a.m_KeyHeld = 1;
  a.m_TouchHeld = 1;
  a.m_OptKeyHeld = 1;
  a.m_OptTouchHeld = 1;
}

String RowLabel(c_MyApp& a, int row) {
  static const String kSound[4] = {String("Sound : Off"), String("Sound : SFX + Music"), String("Sound : SFX"),
                                   String("Sound : Music")};
  static const String kICade[2] = {String("iCade : Off"), String("iCade : On")};
  static const String kDisplay[2] = {String("Fullscreen"), String("Windowed")};
  static const String kLeft[2] = {String("Left Thumbstick Y Normal"), String("Left Thumbstick Y Flipped")};
  static const String kRight[2] = {String("Right Thumbstick Y Normal"), String("Right Thumbstick Y Flipped")};
  switch (row) {
    case 1:
      if (a.m_Options[5] < 0 || a.m_Options[5] > 3) a.m_Options[5] = 0;
      return kSound[a.m_Options[5]];
    case 2: return kICade[rt_Quorva_iCadeControls == 1 ? 1 : 0];
    case 3: return kDisplay[a.m_Fullscreen == 1 ? 1 : 0];
    case 4: return kLeft[a.m_Options[15] != 0 ? 1 : 0];
    case 5: return kRight[a.m_Options[16] != 0 ? 1 : 0];
    default: {
      static const String kOnline[2] = {String("Online scores : Off"), String("Online scores : On")};
      return kOnline[a.m_Online.on ? 1 : 0];
    }
  }
}

// The online row's player name, at the bar's right end: as large as the other labels when it fits
// beside the label, else smaller.
void OnlineName(c_MyApp& a, float y, float barRight) {
  if (!a.m_Online.on || a.m_Online.name[0] == 0) return;
  a.p_ResetDraw();
  a.p_SetSize(2.0f);
  const float label = a.p_PlainTextWidth("Online scores : On");
  if (100.0f + label + 14.0f + a.p_PlainTextWidth(a.m_Online.name) > barRight) a.p_SetSize(1.0f);
  a.p_SetCol(100.0f, 255.0f, 100.0f, 1.0f);
  a.p_PlainText(barRight, y + 10.0f, a.m_Online.name, 2.0f, 1.0f, 0);
}

void ActRow(c_MyApp& a, int row) {
  switch (row) {
    case 1: {
      int v = (a.m_Options[5] + 1) % 4;
      if (v < 0) v = 0;
      a.m_Options[5] = v;
      // Music follows the setting at once: silenced for Off and SFX, started again for the others.
      if (v == 0 || v == 2) {
        a.p_StopTune();
      } else if (a.m_GameMode > 9) {
        a.p_PlayTune(String("-1"), 1);
      }
      break;
    }
    case 2:
      rt_Quorva_iCadeControls = rt_Quorva_iCadeControls == 1 ? 0 : 1;
      a.p_iCade(rt_Quorva_iCadeControls);
      for (int i = 0; i < 20; ++i) a.m_Pad[i] = 0;
      break;
    case 3:
      a.p_FullscreenFlip();
      break;
    case 4:
      a.m_Options[15] = (a.m_Options[15] + 1) % 2;
      break;
    case 5:
      a.m_Options[16] = (a.m_Options[16] + 1) % 2;
      break;
    default:
      // Off asks for a name first; on goes off at once, and the world table with it.
      if (a.m_Online.on) {
        a.m_Online.on = 0;
        a.m_Online.worldView = 0;
        rt_Quorva_Online.turnOff();
      } else {
        a.p_NameEntryOpen();
      }
      break;
  }
}

}  // namespace

int c_MyApp::p_OptionBox() {
  const float W = rt_Quorva_jscrw, H = rt_Quorva_jscrh;
  const int s = m_OptSlide;
  const float top = float((30 - s) * 24);

  // The screen below takes no input while the box is up; the box takes none while it slides.
  m_KeyHeld = 1;
  m_TouchHeld = 1;
  if (s != 30) {
    m_OptKeyHeld = 1;
    m_OptTouchHeld = 1;
  }

  p_ResetDraw();
  p_SetCol(150.0f, 75.0f, 0.0f, 0.85f);
  p_Rect(50.0f, top, W - 100.0f, H);

  // The name entry takes the box over while it is open; once it closes, the rows wait for every key and
  // press to be let go (the entry set the box's latches).
  if (m_Online.entry != kNameEntryClosed) {
    p_NameEntry();
    if (m_Online.entry != kNameEntryClosed) {
      m_OptKeyHeld = 1;
      m_OptTouchHeld = 1;
      p_ResetDraw();
      return 0;
    }
  }
  if (m_Online.backHeld != 0 && p_AnyPad(99) == 0) m_Online.backHeld = 0;

  // The back row: three gears and the label; a press on the gears or the menu button closes the box.
  const float gx = float(4 * (3 * s - 90) + 100);
  const float gearSize = m_OptRow == 0 ? 2.0f : 1.5f;
  p_Gears(gx, 60.0f, gearSize, 0.2f);
  p_ResetDraw();
  p_SetSize(2.0f);
  p_Text(gx + 76.0f, 60.0f, String("<[BACK]"), 0.0f, 1.0f, 0);
  const float gw = float(m_ImageInfo[3 * 95]) * m_ImageScale * gearSize;
  const float gh = float(m_ImageInfo[3 * 95 + 1]) * m_ImageScale * gearSize;
  const bool backPressed = p_MouseIn_Centered(gx, 60.0f, gw, gh) != 0 || p_AnyPad(99);
  if (m_OptionsOpen == 1 && backPressed && m_OptKeyHeld == 0 && m_OptTouchHeld == 0 && m_Online.backHeld == 0) {
    Close(*this);
  }

  // The setting rows. A press acts once the touch latch is clear and a held action button once the key
  // latch is clear, so neither repeats while held.
  const bool action = AnyAction(*this);
  const int rows = RowCount(*this);
  if (m_OptRow > rows) m_OptRow = rows;
  for (int r = 1; r <= rows; ++r) {
    const float y = top + 130.0f + 40.0f * float(r - 1);
    p_ResetDraw();
    if (r == m_OptRow) {
      p_SetCol(0.0f, 180.0f, 255.0f, 0.5f);
    } else {
      p_SetCol(0.0f, 0.0f, 160.0f, 0.5f);
    }
    const bool pressed = p_Touch(84.0f, y - 2.0f, W - 168.0f, 24.0f) != 0;
    p_ResetDraw();
    p_SetSize(2.0f);
    p_Text(100.0f, y, RowLabel(*this, r), 0.0f, 0.0f, 0);
    if (r == kOnlineRow) OnlineName(*this, y, W - 96.0f);

    if (m_OptionsOpen != 1 || m_OptTouchHeld != 0) continue;
    const bool byTouch = pressed && (r != 1 || m_OptKeyHeld == 0);
    const bool byKey = r == m_OptRow && action && m_OptKeyHeld == 0;
    if (byTouch || byKey) {
      if (byTouch) m_OptRow = r;
      ActRow(*this, r);
      m_OptKeyHeld = 1;
      m_OptTouchHeld = 1;
      p_PlaySFX(99, 1.0f);
    }
  }

  if (m_OptionsOpen == 1 && m_OptKeyHeld == 0) {
    if (m_OptRow == 0 && (p_AnyPad(15) || p_AnyPad(10) || p_AnyPad(11))) {
      Close(*this);
    } else if (p_AnyPad(0) || p_AnyPad(3)) {
      if (m_OptRow > 0) --m_OptRow;
      m_OptKeyHeld = 1;
      p_PlaySFX(99, 1.0f);
    } else if (p_AnyPad(8) || p_AnyPad(5)) {
      if (m_OptRow < rows) ++m_OptRow;
      m_OptKeyHeld = 1;
      p_PlaySFX(99, 1.0f);
    }
  }

  if (m_TouchDown == 0) m_OptTouchHeld = 0;
  if (!AnyNavigationHeld(*this)) m_OptKeyHeld = 0;
  p_ResetDraw();
  return 0;
}
