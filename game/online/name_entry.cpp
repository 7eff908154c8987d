// The online name entry: it opens over the options box when the player turns online scores on, and asks
// for the name to play under. The keyboard types it (the host's typed characters: Backspace deletes,
// Return confirms, Escape cancels); a pad or the mouse picks from a grid of letters, digits and a few
// marks, with delete and done. Confirming hands the name to the online client and waits for its answer:
// "online on NAME" closes the entry, "name refused REASON" shows the reason and lets the player edit
// and try again (game/online/server_messages.cpp).
#include <cstdio>
#include <cstring>

#include "game/myapp.h"
#include "game/online/online_calls.h"
#include "game/online/online_text.h"
#include "input/input.h"

namespace {

const int kColumns = 13;
const int kStatusMax = kOnlineReasonMax + 64;  // the longest status line, the reason with its words
const float kCellW = 32.0f, kCellH = 28.0f;

// The grid: four rows of characters; the last row ends with the delete and done cells, three columns each.
const char* const kGridRows[4] = {"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "0123456789-_.", "!?*+#@&"};
const int kDeleteCell = 46, kDoneCell = 47, kCells = 48;

struct Cell {
  int row, column, span;
  char ch;  // 0 for delete and done
};

Cell CellOf(int i) {
  if (i == kDeleteCell) return {3, 7, 3, 0};
  if (i == kDoneCell) return {3, 10, 3, 0};
  const int row = i / kColumns, column = i % kColumns;
  return {row, column, 1, kGridRows[row][column]};
}

// The cell covering `column` of `row`; on the last row, delete and done cover three columns each.
int CellAt(int row, int column) {
  if (row == 3 && column >= 10) return kDoneCell;
  if (row == 3 && column >= 7) return kDeleteCell;
  return row * kColumns + column;
}

const int kDirections[4] = {0, 3, 5, 8};  // up, left, right, down

void Append(OnlineState& o, char c) {
  if (o.typedLength >= kOnlineNameMax || !online_Typable(static_cast<unsigned char>(c))) return;
  o.typed[o.typedLength++] = c;
  o.typed[o.typedLength] = 0;
}

void DeleteLast(OnlineState& o) {
  if (o.typedLength > 0) o.typed[--o.typedLength] = 0;
}

// The entry closes; the key or press that closed it acts on nothing in the box until it is let go.
void Close(c_MyApp& a) {
  OnlineState& o = a.m_Online;
  o.entry = kNameEntryClosed;
  o.backHeld = 1;
  a.m_OptKeyHeld = 1;
  a.m_OptTouchHeld = 1;
  a.p_PlaySFX(99, 1.0f);
}

// Escape, the back control or the back gears: typing is dropped; a name already asked for is withdrawn.
void Cancel(c_MyApp& a) {
  if (a.m_Online.entry == kNameEntryWaiting) rt_Quorva_Online.turnOff();
  Close(a);
}

void Confirm(c_MyApp& a) {
  OnlineState& o = a.m_Online;
  if (o.typedLength < 1) return;
  o.refusal[0] = 0;
  o.entry = kNameEntryWaiting;
  a.p_PlaySFX(98, 1.0f);
  rt_Quorva_Online.turnOn(o.typed);
}

void Pick(c_MyApp& a, int cell) {
  OnlineState& o = a.m_Online;
  if (cell == kDoneCell) {
    Confirm(a);
  } else if (cell == kDeleteCell) {
    DeleteLast(o);
    a.p_PlaySFX(99, 1.0f);
  } else {
    Append(o, CellOf(cell).ch);
    a.p_PlaySFX(99, 1.0f);
  }
}

// Moves the grid's cursor one step in a direction (0 up, 3 left, 5 right, 8 down), wrapping at the edges.
void Step(OnlineState& o, int direction) {
  const Cell c = CellOf(o.cell);
  switch (direction) {
    case 3: o.cell = (o.cell + kCells - 1) % kCells; break;
    case 5: o.cell = (o.cell + 1) % kCells; break;
    case 0: o.cell = CellAt((c.row + 3) % 4, c.column); break;
    default: o.cell = CellAt((c.row + 1) % 4, c.column); break;
  }
}

// The keyboard's typed characters. While the iCade adapter is on they are its button letters, so the
// entry leaves them to it and the adapter works the grid like a pad.
void TakeTyping(c_MyApp& a) {
  OnlineState& o = a.m_Online;
  if (rt_Quorva_iCadeControls == 1) return;
  for (int c = rt_input_GetChar(); c != 0 && o.entry != kNameEntryClosed; c = rt_input_GetChar()) {
    if (c == 27) {
      Cancel(a);
    } else if (o.entry != kNameEntryTyping) {
      continue;  // while the server is asked, only Escape counts
    } else if (c == 13) {
      Confirm(a);
    } else if (c == 8 || c == 127) {
      DeleteLast(o);
    } else if (online_Typable(c)) {
      Append(o, char(c));
    }
  }
}

// The pad: the stick or d-pad moves the cursor (repeating while held), the first button picks, the
// second deletes, the back button cancels.
void TakePad(c_MyApp& a) {
  OnlineState& o = a.m_Online;
  int held = -1;
  for (int d : kDirections) {
    if (a.p_AnyJoy(d)) held = d;
  }
  if (held < 0) {
    o.stepTimer = 0;
    o.stepDelay = 20;
  } else if (--o.stepTimer < 1 && o.entry == kNameEntryTyping) {
    Step(o, held);
    o.stepTimer = o.stepDelay;
    o.stepDelay = 6;
    a.p_PlaySFX(99, 1.0f);
  }

  const bool pick = a.p_AnyJoy(10) != 0, erase = a.p_AnyJoy(11) != 0, back = a.p_AnyJoy(99) != 0;
  if (o.keyHeld == 0) {
    if (back) {
      o.keyHeld = 1;
      Cancel(a);
    } else if (o.entry == kNameEntryTyping && (pick || erase)) {
      o.keyHeld = 1;
      Pick(a, pick ? o.cell : kDeleteCell);
    }
  }
  if (!pick && !erase && !back) o.keyHeld = 0;
}

// One line of the status, wrapped at a space into two when it is wider than the box.
void StatusLines(c_MyApp& a, const char* text, float x, float y, float room) {
  char first[kStatusMax];
  std::snprintf(first, sizeof first, "%s", text);
  const char* second = nullptr;
  if (a.p_PlainTextWidth(first) > room) {
    for (int i = int(std::strlen(first)) - 1; i > 0; --i) {
      if (first[i] != ' ') continue;
      first[i] = 0;
      if (a.p_PlainTextWidth(first) <= room) {
        second = text + i + 1;
        break;
      }
      first[i] = ' ';
    }
  }
  if (!second) {
    a.p_PlainText(x, y, first, 1.0f, 1.0f, 0);
    return;
  }
  a.p_PlainText(x, y - 6.0f, first, 1.0f, 1.0f, 0);
  a.p_PlainText(x, y + 6.0f, second, 1.0f, 1.0f, 0);
}

// "<A> picks   <B> deletes   <back> cancels", the buttons drawn as the pad's icons.
String PadHint() {
  const char* const text = "~J picks   ~K deletes   ~Q cancels";
  Char units[64];
  int n = 0;
  for (const char* c = text; *c && n < 64; ++c) units[n++] = *c == '~' ? Char(172) : Char(*c);
  return String(units, n);
}

// Where the entry's parts lie, for drawing them and for the pointer.
struct Layout {
  float top, gearX, gearW, gearH, gridX, gridY;
  void Box(int i, float& x, float& y, float& w, float& h) const {
    const Cell c = CellOf(i);
    x = gridX + kCellW * float(c.column) + 2.0f;
    y = gridY + kCellH * float(c.row);
    w = kCellW * float(c.span) - 4.0f;
    h = kCellH - 4.0f;
  }
};

Layout LayoutOf(const c_MyApp& a) {
  Layout l;
  l.top = float((30 - a.m_OptSlide) * 24);
  l.gearX = float(4 * (3 * a.m_OptSlide - 90) + 100);
  l.gearW = float(a.m_ImageInfo[3 * 95]) * a.m_ImageScale * 1.5f;
  l.gearH = float(a.m_ImageInfo[3 * 95 + 1]) * a.m_ImageScale * 1.5f;
  l.gridX = rt_Quorva_jscrw / 2.0f - kCellW * float(kColumns) / 2.0f;
  l.gridY = l.top + 172.0f;
  return l;
}

// Presses on the back gears (cancel) and on the grid's cells (pick).
void TakePointer(c_MyApp& a, const Layout& l) {
  OnlineState& o = a.m_Online;
  if (o.touchHeld != 0) return;
  if (a.p_MouseIn_Centered(l.gearX, l.top + 60.0f, l.gearW, l.gearH) != 0) {
    o.touchHeld = 1;
    Cancel(a);
    return;
  }
  for (int i = 0; i < kCells && o.entry == kNameEntryTyping; ++i) {
    float x, y, w, h;
    l.Box(i, x, y, w, h);
    if (a.p_MouseIn(x, y, w, h) != 0) {
      o.touchHeld = 1;
      o.cell = i;
      Pick(a, i);
    }
  }
}

}  // namespace

int c_MyApp::p_NameEntryOpen() {
  OnlineState& o = m_Online;
  o.entry = kNameEntryTyping;
  o.typedLength = 0;
  o.typed[0] = 0;
  if (o.nameTypable) {
    std::snprintf(o.typed, sizeof o.typed, "%s", o.name);
    o.typedLength = int(std::strlen(o.typed));
  }
  o.refusal[0] = 0;
  o.cell = 0;
  o.keyHeld = 1;
  o.touchHeld = 1;
  o.blink = 0;
  // Whatever was typed before the entry opened (the key that opened it included) is not part of the name.
  if (rt_Quorva_iCadeControls != 1) {
    while (rt_input_GetChar() != 0) {
    }
  }
  return 0;
}

int c_MyApp::p_NameEntry() {
  OnlineState& o = m_Online;
  const float W = rt_Quorva_jscrw;
  const Layout l = LayoutOf(*this);
  const float top = l.top;
  ++o.blink;

  // Input first, so what is drawn is what this update made of it.
  if (m_OptionsOpen == 1 && m_OptSlide == 30) {
    TakePointer(*this, l);
    if (o.entry != kNameEntryClosed) TakeTyping(*this);
    if (o.entry != kNameEntryClosed) TakePad(*this);
  }
  if (m_TouchDown == 0) o.touchHeld = 0;
  if (o.entry == kNameEntryClosed) return 0;

  // The back row, as the box has it; its gears cancel the entry.
  p_Gears(l.gearX, top + 60.0f, 1.5f, 0.2f);
  p_ResetDraw();
  p_SetSize(2.0f);
  static const String kBack("<[BACK]");
  p_Text(l.gearX + 76.0f, top + 60.0f, kBack, 0.0f, 1.0f, 0);

  // The name as typed so far, with a blinking caret while it can be edited.
  p_ResetDraw();
  p_SetCol(0.0f, 0.0f, 60.0f, 0.85f);
  p_Rect(84.0f, top + 96.0f, W - 168.0f, 30.0f);
  p_ResetDraw();
  p_SetSize(2.0f);
  p_SetCol(255.0f, 255.0f, 255.0f, o.entry == kNameEntryWaiting ? 0.6f : 1.0f);
  p_PlainText(100.0f, top + 111.0f, o.typed, 0.0f, 1.0f, 0);
  if (o.entry == kNameEntryTyping && o.blink % 40 < 24 && o.typedLength < kOnlineNameMax) {
    p_SetCol(100.0f, 255.0f, 100.0f, 1.0f);
    p_PlainText(100.0f + p_PlainTextWidth(o.typed), top + 111.0f, "_", 0.0f, 1.0f, 0);
  }

  // What to do, why the last name was refused, or whom the game is waiting on.
  char status[kStatusMax];
  p_ResetDraw();
  if (o.entry == kNameEntryWaiting) {
    std::snprintf(status, sizeof status, "Asking the score server for %s...", o.typed);
    p_SetCol(255.0f, 255.0f, 100.0f, 1.0f);
  } else if (o.refusal[0] != 0) {
    std::snprintf(status, sizeof status, "Refused: %s", o.refusal);
    p_SetCol(255.0f, 150.0f, 100.0f, 1.0f);
  } else {
    std::snprintf(status, sizeof status, "Type a name of 1 to 16 characters: Return confirms, Esc cancels");
    p_SetCol(200.0f, 220.0f, 255.0f, 1.0f);
  }
  StatusLines(*this, status, W / 2.0f, top + 146.0f, W - 180.0f);

  // The grid, for a pad or the mouse; dim while the server is asked.
  const bool typing = o.entry == kNameEntryTyping;
  for (int i = 0; i < kCells; ++i) {
    float x, y, w, h;
    l.Box(i, x, y, w, h);
    p_ResetDraw();
    if (typing && i == o.cell) {
      p_SetCol(0.0f, 180.0f, 255.0f, 0.5f);
    } else {
      p_SetCol(0.0f, 0.0f, 160.0f, typing ? 0.5f : 0.2f);
    }
    p_Rect(x, y, w, h);
    const char one[2] = {CellOf(i).ch, 0};
    p_ResetDraw();
    p_SetSize(2.0f);
    if (!typing) p_Alpha(0.4f);
    p_PlainText(x + w / 2.0f, y + h / 2.0f, one[0] ? one : (i == kDeleteCell ? "DEL" : "OK"), 1.0f, 1.0f, 0);
  }

  // The pad's buttons, as the game's own prompts show them.
  static const String kPadHint = PadHint();
  const int mode = m_ControlMode;
  m_ControlMode = 0;
  p_ResetDraw();
  p_SetCol(200.0f, 220.0f, 255.0f, 1.0f);
  p_Text(W / 2.0f, l.gridY + 4.0f * kCellH + 14.0f, kPadHint, 1.0f, 1.0f, 0);
  m_ControlMode = mode;
  p_ResetDraw();
  return 0;
}
