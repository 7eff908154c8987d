// The client's texts without a network: where the server is (the variable over the file), the secret
// file and the outbox's upload files (damage in any form reads as "nothing"), the server's JSON, and a
// fate cut to one line of the game's display.
#include <gtest/gtest.h>

#include <string>

#include "online/json.h"
#include "online/messages.h"
#include "online/store/outbox.h"
#include "online/store/secret_file.h"
#include "online/store/settings.h"

namespace {

TEST(OnlineSettings, TheVariableWinsOverTheFileAndOnlyHttpAddressesCount) {
  const std::string live = "http://127.0.0.1:8080", dead = "http://10.0.0.1:1/";
  const std::string file = "\n  " + dead + "  \r\nhttp://second.line\n";
  const std::string empty, junk = "ftp://x";
  const struct {
    const std::string* variable;
    const std::string* file;
    const char* server;
    const char* source;
  } cases[] = {
      {nullptr, nullptr, "", ""},
      {&live, nullptr, "http://127.0.0.1:8080", "VX_SCORES_URL"},
      {nullptr, &file, "http://10.0.0.1:1", "scores-server.txt"},  // the first line that is not blank
      {&live, &file, "http://127.0.0.1:8080", "VX_SCORES_URL"},
      {&empty, &file, "http://10.0.0.1:1", "scores-server.txt"},  // an empty variable is no variable
      {&junk, &file, "", "VX_SCORES_URL"},                         // a bad variable still wins: nothing
      {nullptr, &empty, "", ""},                                   // a file that names nothing
      {nullptr, &junk, "", "scores-server.txt"},
  };
  for (const auto& c : cases) {
    std::string source = "?";
    EXPECT_EQ(online_ChooseServer(c.variable, c.file, source), c.server);
    EXPECT_EQ(source, c.source);
  }
  for (const char* bad : {"http://", "https:///", "http://a b", "http://a\tb", "example.com", "http://\xC3\xA9.x"}) {
    EXPECT_EQ(online_CleanServerAddress(bad), "") << bad;
  }
  EXPECT_EQ(online_CleanServerAddress(" https://scores.example//\n"), "https://scores.example");
}

OnlineSecret Sample() {
  OnlineSecret s;
  s.server = "http://127.0.0.1:8080";
  s.player = 12;
  s.name = "Nova Prime \xC3\xA9";
  s.secret = std::string(32, 'a') + std::string(32, '9');
  s.on = true;
  return s;
}

TEST(OnlineSecretFile, RoundTripsAndAnyDamageReadsAsNotRegistered) {
  const std::string good = online_FormatSecret(Sample());
  OnlineSecret read;
  ASSERT_TRUE(online_ParseSecret(good, read));
  EXPECT_EQ(read.server, Sample().server);
  EXPECT_EQ(read.player, 12);
  EXPECT_EQ(read.name, Sample().name);
  EXPECT_EQ(read.secret, Sample().secret);
  EXPECT_TRUE(read.on);

  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::string damaged[] = {
      "",
      good.substr(0, good.size() - 1),       // the last line cut
      good.substr(0, good.size() / 2),       // half a file
      replaced("vextrallis-online 1", "vextrallis-online 2"),
      replaced("on 1", "on yes"),
      replaced("player 12", "player -12"),
      replaced("player 12", "player 0"),
      replaced(Sample().secret, Sample().secret.substr(1)),
      replaced(Sample().secret, std::string(63, 'a') + "g"),
      replaced("name Nova", "name \x01Nova"),
      replaced("on 1\n", "on 1\nextra 2\n"),
      replaced("on 1\n", "on 1\non 0\n"),    // a field twice
      replaced("server http://127.0.0.1:8080\n", ""),
      std::string("\0\xFF\xFE garbage\n", 12),
  };
  for (const std::string& text : damaged) {
    OnlineSecret s = Sample();
    EXPECT_FALSE(online_ParseSecret(text, s)) << text;
    EXPECT_FALSE(s.Registered());
  }
}

TEST(OnlineOutbox, AnUploadFileRoundTripsAndDamageIsRefused) {
  OutboxEntry e;
  e.server = "http://127.0.0.1:1";
  e.session = std::string(32, 'c');
  e.secret = std::string(64, 'd');
  e.difficulty = 2;
  e.score = 48200;
  e.body = std::string("\x1f\x8b\n\n binary\0 body", 17);
  const std::string bytes = online_FormatEntry(e);
  OutboxEntry read;
  ASSERT_TRUE(online_ParseEntry(bytes, read));
  EXPECT_EQ(read.server, e.server);
  EXPECT_EQ(read.session, e.session);
  EXPECT_EQ(read.secret, e.secret);
  EXPECT_EQ(read.difficulty, 2);
  EXPECT_EQ(read.score, 48200);
  EXPECT_EQ(read.body, e.body);
  for (size_t cut : {size_t(0), size_t(10), bytes.size() - e.body.size() - 1, bytes.size() - 1}) {
    EXPECT_FALSE(online_ParseEntry(bytes.substr(0, cut), read)) << cut;
  }
  EXPECT_FALSE(online_ParseEntry(bytes + "x", read));
  OutboxEntry bad = e;
  bad.session = "../../etc";
  EXPECT_FALSE(online_ParseEntry(online_FormatEntry(bad), read));
  EXPECT_TRUE(online_IsEntryName("up-0000000001-" + e.session + "-10.vxup"));
  EXPECT_FALSE(online_IsEntryName("up-1.vxup.tmp"));
}

TEST(OnlineJsonReply, ReadsTheServersRepliesAndRefusesWhatIsNotJson) {
  OnlineJson j;
  ASSERT_TRUE(online_ParseJson(
      " {\"submission\": 41, \"state\":\"verified\", \"reason\":\"a \\\"b\\\" \\u00e9\\ud83d\\ude80\\n\","
      " \"runs\":[{\"difficulty\":2,\"score\":48200,\"rank\":3,\"run\":77}], \"x\": [true, null, -1.5e2]} ",
      j));
  int64_t n = 0;
  EXPECT_TRUE(j.Int("submission", n));
  EXPECT_EQ(n, 41);
  EXPECT_EQ(j.Text("state"), "verified");
  EXPECT_EQ(j.Text("reason"), "a \"b\" \xC3\xA9\xF0\x9F\x9A\x80\n");
  ASSERT_NE(j.Get("runs"), nullptr);
  ASSERT_EQ(j.Get("runs")->items.size(), 1u);
  EXPECT_TRUE(j.Get("runs")->items[0].Int("rank", n));
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(j.Int("state", n));
  EXPECT_EQ(j.Text("submission"), "");
  ASSERT_TRUE(online_ParseJson("{\"lone\":\"\\ud800x\"}", j));
  EXPECT_EQ(j.Text("lone"), "\xEF\xBF\xBDx");
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  for (const std::string& bad : {std::string(""), std::string("{"), std::string("{\"a\":1,}"), std::string("[01]"),
                                 std::string("\"\x01\""), std::string("{\"a\":1} x"), std::string("nul"),
                                 std::string("\"\\u12\""), std::string("-"), std::string("1."), deep}) {
    EXPECT_FALSE(online_ParseJson(bad, j)) << bad;
  }
}

TEST(OnlineFate, ALongReasonIsCutToOneLineOfTheDisplay) {
  EXPECT_EQ(online_FateMessage("World #17"), "fate World #17");
  const std::string forty = std::string(39, 'x') + "\xC3\xA9";  // exactly 40 characters: kept whole
  EXPECT_EQ(online_FateMessage(forty), "fate " + forty);
  EXPECT_EQ(online_FateMessage(forty + "y"), "fate " + std::string(39, 'x') + "\xE2\x80\xA6");
  EXPECT_EQ(online_NotProvenMessage("the score server cannot be reached, nor can anything else today\nmore"),
            "fate not proven: the score server cannot be \xE2\x80\xA6");
}

TEST(OnlineFate, TheServersReasonsAreShownShort) {
  const struct {
    const char* reason;
    const char* shown;
  } cases[] = {
      {"the journal's clock ran 9.1 s between the token and run 1, but 18.3 s passed on the server: the game ran slow",
       "fate not proven: clock ran slow"},
      {"Vextrallis replay: diverged at frame 9", "fate not proven: replay diverged"},
      {"recorded by a build this server does not hold (build 0a1b2c)", "fate not proven: unknown game build"},
      {"the journal does not carry this session's token", "fate not proven: no session token"},
      {"no run-filed notice came in for run 2 after the token", "fate not proven: run not announced"},
      {"the journal is refused: damaged at byte 87102 (frame 408)", "fate not proven: journal damaged"},
      {"no verdict yet", "fate not proven: no verdict yet"},
  };
  for (const auto& c : cases) EXPECT_EQ(online_NotProvenMessage(c.reason), c.shown) << c.reason;
}

}  // namespace
