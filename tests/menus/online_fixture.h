// Menu tests with a score server configured: messages are posted to the host's inbox as the online client
// would post them, and the game's calls to the client are recorded instead of reaching a network.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "game/online/online_calls.h"
#include "host/server_inbox.h"
#include "menu_fixture.h"

// The calls the game made to the online client, one line each ("on NAME", "off", "filed D S", "world D").
inline std::vector<std::string>& OnlineCallLog() {
  static std::vector<std::string> log;
  return log;
}

class OnlineTest : public MenuTest {
 protected:
  void SetUp() override {
    rt_Quorva_Online = {[](const char* name) { OnlineCallLog().push_back(std::string("on ") + name); },
                        [] { OnlineCallLog().push_back("off"); },
                        [](int d, int s) { OnlineCallLog().push_back("filed " + std::to_string(d) + " " + std::to_string(s)); },
                        [](int d) { OnlineCallLog().push_back("world " + std::to_string(d)); }};
    OnlineCallLog().clear();
    host_ClearServerMessages();
    MenuTest::SetUp();
  }
  void TearDown() override {
    MenuTest::TearDown();
    host_ClearServerMessages();
    rt_Quorva_Online = saved;
  }

  // Posts a message and runs the update that takes it.
  void Post(const std::string& text) {
    ASSERT_TRUE(host_PostServerMessage(text.data(), text.size()));
    h->Frame();
  }

  // Types characters as the window delivers them (one update takes them all).
  void Type(const std::string& text) {
    for (char c : text) h->Char(static_cast<unsigned char>(c));
    h->Frame();
  }

  // Opens the options box from the title by keys and waits until it has slid in.
  void OpenOptions() {
    h->Frames(40);
    app->m_MenuFocus = 0;
    Press(kEnter);
    ASSERT_EQ(app->m_OptionsOpen, 1);
    h->Frames(31);
    ASSERT_EQ(app->m_OptSlide, 30);
  }

  // Moves the box's cursor to the online row (the sixth) and acts on it with Enter.
  void ActOnOnlineRow() {
    while (app->m_OptRow < 6) {
      int before = app->m_OptRow;
      Press(kDown);
      ASSERT_NE(app->m_OptRow, before) << "the online row is not there";
    }
    Press(kEnter);
  }

  bool Called(const std::string& call) const {
    for (const std::string& c : OnlineCallLog()) {
      if (c == call) return true;
    }
    return false;
  }

  OnlineCalls saved = rt_Quorva_Online;  // put back after each test, also one skipped in its set-up
};
