// Online scores in the game: the options row that a configured server brings, the name entry by keys,
// pad and mouse with the server's refusal, the fate of the filed run, and the world top ten on the
// side panel. The game's calls to the online client are recorded; its messages are posted to the inbox.
#include <cstdio>

#include "game/online/online_text.h"
#include "online_fixture.h"

class OnlineNameTest : public OnlineTest {
 protected:
  // Return as the window delivers it: the key, and its character.
  void PressReturn() {
    h->KeyDown(kEnter);
    h->Char(13);
    h->Frame();
    h->KeyUp(kEnter);
    h->Frame();
  }
  void PressEscape() {
    h->KeyDown(kEscape);
    h->Char(27);
    h->Frame();
    h->KeyUp(kEscape);
    h->Frame();
  }

  // A server is configured with online scores off; the entry is opened from the box's sixth row.
  void OpenEntry() {
    Post("online off");
    OpenOptions();
    ActOnOnlineRow();
    ASSERT_EQ(app->m_Online.entry, kNameEntryTyping);
  }

  std::string Typed() const { return app->m_Online.typed; }
};

TEST_F(OnlineNameTest, TheOnlineRowShowsOnlyOnceAServerIsConfigured) {
  OpenOptions();
  for (int i = 0; i < 8; ++i) Press(kDown);
  EXPECT_EQ(app->m_OptRow, 5) << "five rows without a server";
  EXPECT_FALSE(Shows("Online")) << Glyphs();

  Post("online off");
  EXPECT_TRUE(Shows("|Onlinescores:Off")) << Glyphs();
  Press(kDown);
  EXPECT_EQ(app->m_OptRow, 6);

  Post("online on Ada");
  EXPECT_TRUE(Shows("|Onlinescores:On|Ada")) << Glyphs();
  Press(kEnter);
  EXPECT_TRUE(Called("off")) << "acting on the row turns online scores off";
  EXPECT_EQ(app->m_Online.on, 0);
  EXPECT_EQ(app->m_Online.entry, kNameEntryClosed);
}

TEST_F(OnlineNameTest, ATypedNameIsAskedForWithReturnAndTheAnswerClosesTheEntry) {
  OpenEntry();
  EXPECT_TRUE(Shows("Return")) << Glyphs();
  Type("Pilot-77");
  Type(std::string(1, '\b'));
  h->Char(233);  // an accented letter and a tab: the font has neither
  h->Char(9);
  Type("7");
  ASSERT_EQ(Typed(), "Pilot-77");
  EXPECT_TRUE(Shows("Pilot-77")) << Glyphs();
  PressReturn();
  ASSERT_EQ(OnlineCallLog(), std::vector<std::string>{"on Pilot-77"});
  EXPECT_EQ(app->m_Online.entry, kNameEntryWaiting);
  EXPECT_TRUE(Shows("AskingthescoreserverforPilot-77...")) << Glyphs();

  h->KeyDown(kEnter);  // still held when the answer comes: it must not act on the row below
  Post("online on Pilot-77");
  h->Frames(3);
  h->KeyUp(kEnter);
  h->Frames(3);
  EXPECT_EQ(app->m_Online.entry, kNameEntryClosed);
  EXPECT_EQ(OnlineCallLog().size(), 1u);
  EXPECT_TRUE(Shows("|Onlinescores:On|Pilot-77")) << Glyphs();
  EXPECT_EQ(app->m_OptionsOpen, 1);
}

TEST_F(OnlineNameTest, TheEntryTakesSixteenCharactersAndEscapeCancelsIt) {
  OpenEntry();
  Type("ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(Typed(), "ABCDEFGHIJKLMNOP");
  for (int i = 0; i < 16; ++i) Type(std::string(1, '\b'));
  PressReturn();
  EXPECT_TRUE(OnlineCallLog().empty()) << "an empty name is not asked for";
  EXPECT_EQ(app->m_Online.entry, kNameEntryTyping);

  PressEscape();
  h->Frames(5);
  EXPECT_EQ(app->m_Online.entry, kNameEntryClosed);
  EXPECT_TRUE(OnlineCallLog().empty());
  EXPECT_EQ(app->m_OptionsOpen, 1) << "Escape closed the entry, not the box";
  EXPECT_TRUE(Shows("|Onlinescores:Off")) << Glyphs();
}

TEST_F(OnlineNameTest, ARefusedNameShowsTheReasonAndCanBeEditedAndAskedAgain) {
  OpenEntry();
  Type("Ada");
  PressReturn();
  Post("name refused the name is taken by another player");
  ASSERT_EQ(app->m_Online.entry, kNameEntryTyping);
  EXPECT_TRUE(Shows("Refused:thenameistakenbyanotherplayer")) << Glyphs();
  EXPECT_EQ(Typed(), "Ada");

  Type("2");
  PressReturn();
  EXPECT_EQ(OnlineCallLog(), (std::vector<std::string>{"on Ada", "on Ada2"}));
  EXPECT_FALSE(Shows("Refused")) << "a new attempt clears the reason";

  // Escape while waiting withdraws the name; a refusal after that reopens nothing.
  PressEscape();
  EXPECT_EQ(OnlineCallLog().back(), "off");
  Post("name refused too late");
  EXPECT_EQ(app->m_Online.entry, kNameEntryClosed);
}

TEST_F(OnlineNameTest, APadAndTheMousePickFromTheLetterGrid) {
  OpenEntry();
  h->SetJoystick(0, 0.0f, 0.0f);
  // Raw buttons 1 and 2 are the first and second logical buttons of an unrecognised pad.
  auto button = [&](int raw) {
    h->world().joysticks[0].buttons[raw] = 1;
    h->Frame();
    h->world().joysticks[0].buttons[raw] = 0;
    h->Frame();
  };
  auto stick = [&](float x, float y) {
    h->SetJoystick(0, x, y);
    h->Frame();
    h->SetJoystick(0, 0.0f, 0.0f);
    h->Frame();
  };
  stick(0.9f, 0.0f);   // right: B
  button(1);           // picks B
  stick(0.0f, -0.9f);  // down a row: O
  button(1);
  stick(-0.9f, 0.0f);  // left: N
  button(1);
  button(2);           // the second button deletes
  EXPECT_EQ(Typed(), "BO");

  // The mouse: a press on a cell picks it, on done asks for the name.
  auto click = [&](int column, int row) {
    const float x = rt_Quorva_jscrw / 2.0f - 208.0f + 32.0f * float(column) + 16.0f, y = 172.0f + 28.0f * row + 12.0f;
    h->MouseDown(x * app->m_ScaleX, y * app->m_ScaleY);
    h->Frame();
    h->MouseUp(x * app->m_ScaleX, y * app->m_ScaleY);
    h->Frame();
  };
  click(2, 2);   // 2
  click(11, 3);  // done
  EXPECT_EQ(OnlineCallLog(), std::vector<std::string>{"on BO2"});
}

TEST_F(OnlineTest, TheFateOfTheFiledRunShowsUntilTheNextRun) {
  h->Frames(40);
  StartWithEnter();
  Post("fate World #3");  // during a run: about an earlier run, so not shown
  app->m_Score = 4321;
  app->m_GameOver = 1;
  for (int i = 0; i < 200 && app->m_GameMode != 1; ++i) h->Frame();
  ASSERT_EQ(app->m_GameMode, 1);
  char score[16];
  std::snprintf(score, sizeof score, "%08d", app->m_Score);  // play went on under the overlay
  EXPECT_EQ(OnlineCallLog(), std::vector<std::string>{"filed 2 " + std::to_string(app->m_Score)});
  EXPECT_FALSE(Shows("World#3")) << Glyphs();

  Post("fate checking\xe2\x80\xa6");
  EXPECT_TRUE(Shows("|checking...|")) << "the font has no ellipsis: " << Glyphs();
  Post("fate World #17");
  EXPECT_TRUE(Shows("|World#17|")) << "on the game-over overlay: " << Glyphs();
  EXPECT_GT(app->m_GameOverTimer, 0);
  h->Frames(60);
  EXPECT_EQ(app->m_GameOverTimer, 0);
  EXPECT_TRUE(Shows(std::string("|") + score + "|World#17|")) << "on the title, under the run's score: " << Glyphs();

  StartWithEnter();
  EXPECT_EQ(app->m_Online.fate[0], 0);
  h->Frame();
  EXPECT_FALSE(Shows("World")) << Glyphs();
}

TEST_F(OnlineTest, TheSidePanelSwitchesToTheWorldTopTenWhileOnlineScoresAreOn) {
  h->Frames(40);
  app->m_MenuFocus = 2;
  Press(kDown);
  EXPECT_EQ(app->m_Online.worldView, 0) << "no switch while online scores are off";
  EXPECT_TRUE(OnlineCallLog().empty());

  Post("online on Ada");
  EXPECT_TRUE(Shows("|World|")) << "the tab: " << Glyphs();
  Press(kDown);
  ASSERT_EQ(app->m_Online.worldView, 1);
  EXPECT_EQ(OnlineCallLog(), std::vector<std::string>{"world 2"});
  EXPECT_TRUE(Shows("|noworld|scoresyet|")) << Glyphs();
  Post("world 2 Ada\t98765\tGrace\t87654\tLinus");  // the last name has no score: dropped
  EXPECT_TRUE(Shows("|Ada|198765|Grace|287654|")) << "names, then place and score on one line: " << Glyphs();
  EXPECT_FALSE(Shows("Linus")) << Glyphs();
  EXPECT_FALSE(Shows("Top")) << Glyphs();

  // Another difficulty is asked for when it is selected.
  app->m_MenuSel = 2;
  h->Frames(2);
  EXPECT_EQ(OnlineCallLog().back(), "world 3");
  EXPECT_TRUE(Shows("|noworld|")) << Glyphs();

  // The tab takes a press and switches back; so does turning online scores off.
  const float x = rt_Quorva_jscrw - 52.0f + 22.0f, y = 66.0f;
  h->MouseDown(x * app->m_ScaleX, y * app->m_ScaleY);
  h->Frame();
  h->MouseUp(x * app->m_ScaleX, y * app->m_ScaleY);
  h->Frame();
  EXPECT_EQ(app->m_Online.worldView, 0);
  EXPECT_EQ(app->m_ShowCredits, 0) << "a press on the tab is not a press on the panel";
  Press(kUp);
  ASSERT_EQ(app->m_Online.worldView, 1);
  Post("online off");
  EXPECT_EQ(app->m_Online.worldView, 0);
  EXPECT_TRUE(Shows("Top")) << Glyphs();
}

TEST(OnlineText, ServerTextBecomesWhatTheFontDraws) {
  struct Case {
    const char* in;
    int room;
    const char* out;
  } cases[] = {
      {"World #17", 60, "World #17"},
      {"checking\xe2\x80\xa6", 60, "checking..."},
      {"Zo\xc3\xab \xe4\xb8\x96", 60, "Zo? ?"},   // two- and three-byte letters the font lacks
      {"a\tb\nc", 60, "a b c"},                  // control characters
      {"\xff\xc3(x\xe2\x80", 60, "??" "(x??"},    // bytes that start no character, a cut sequence
      {"\xf0\x9f\x9a\x80!", 60, "?!"},           // four bytes, one character
      {"\xc0\xaf", 60, "??"},                    // an over-long form is no character
      {"abcdef", 4, "abcd"},
      {"ab\xe2\x80\xa6", 4, "ab.."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    char out[64];
    const int n = online_DrawableText(c.in, int(std::strlen(c.in)), out, c.room);
    EXPECT_STREQ(out, c.out);
    EXPECT_EQ(n, int(std::strlen(c.out)));
  }
}
