// The replay report reader: the exact form the game writes is read in full, and every departure from it
// is refused rather than guessed at.
#include <gtest/gtest.h>

#include "server/verify/replay.h"

namespace {

using scores::ParseReport;
using scores::ReplayReport;

// The first line must match exactly: version 1 with no trailing space.
const std::string kHead = "vextrallis replay report 1\n";
// The four keys every report needs. The hash is 16 lower-case hex digits, and end is "whole" or
// "cut"; other values are refused below.
const std::string kKeys = "build 0a1b2c\nframes 3600\nhash 0123456789abcdef\nend whole\n";

TEST(VerifyReport, ReadsEveryField) {
  const std::string text = kHead + "build 0a1b2c\ngame 1.4.0 logic 2 data 0123456789abcdef\n" +
                           "message 12 0.20000000000000001 token ab\\\\c\\x00\\x7f d\n" +
                           "frames 3600\nhash 0123456789abcdef\nrun 2 15300 3400 56.666666666666664 42.5\n" +
                           "message 13 0.21 \nrun 3 0 3500 1e+20 0\nend cut\n";
  ReplayReport r;
  std::string error;
  ASSERT_TRUE(ParseReport(text, r, error)) << error;
  EXPECT_EQ(r.build, "0a1b2c");
  EXPECT_EQ(r.game, "1.4.0 logic 2 data 0123456789abcdef");
  EXPECT_EQ(r.frames, 3600);
  EXPECT_EQ(r.hash, "0123456789abcdef");
  EXPECT_EQ(r.end, "cut");
  ASSERT_EQ(r.messages.size(), 2u);
  EXPECT_EQ(r.messages[0].frame, 12);
  EXPECT_DOUBLE_EQ(r.messages[0].clock, 0.2);
  // An explicit length of 14 is needed because the decoded text holds a NUL byte, which would end
  // a plain C string early.
  EXPECT_EQ(r.messages[0].text, std::string("token ab\\c\0\x7f d", 14));
  EXPECT_EQ(r.messages[1].text, "");
  ASSERT_EQ(r.runs.size(), 2u);
  EXPECT_EQ(r.runs[0].difficulty, 2);
  EXPECT_EQ(r.runs[0].score, 15300);
  EXPECT_EQ(r.runs[0].frame, 3400);
  EXPECT_DOUBLE_EQ(r.runs[0].clock, 56.666666666666664);
  EXPECT_DOUBLE_EQ(r.runs[0].seconds, 42.5);
  // An exponent such as 1e+20 is read, while 1e999 overflows and is refused, like inf, nan and hex
  // floats.
  EXPECT_DOUBLE_EQ(r.runs[1].clock, 1e20);
}

TEST(VerifyReport, AReportWithoutAGameLineIsABuildsWithoutAGameIdentity) {
  ReplayReport r;
  std::string error;
  ASSERT_TRUE(ParseReport(kHead + kKeys, r, error)) << error;
  // A missing game line is accepted and leaves the game empty; only a present but malformed or
  // repeated game line is refused.
  EXPECT_EQ(r.game, "");
}

TEST(VerifyReport, RefusesEveryOtherForm) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"no final newline", kHead + kKeys.substr(0, kKeys.size() - 1)},
      {"another version", "vextrallis replay report 2\n" + kKeys},
      {"first line with a space", "vextrallis replay report 1 \n" + kKeys},
      {"missing build", kHead + "frames 3600\nhash 0123456789abcdef\nend whole\n"},
      {"missing end", kHead + "build 0a1b2c\nframes 3600\nhash 0123456789abcdef\n"},
      {"duplicate frames", kHead + kKeys + "frames 3600\n"},
      {"unknown key", kHead + kKeys + "seed 1\n"},
      {"blank line", kHead + kKeys + "\n"},
      {"carriage return", kHead + "build 0a1b2c\r\nframes 3600\nhash 0123456789abcdef\nend whole\n"},
      {"two spaces", kHead + "build 0a1b2c\nframes  3600\nhash 0123456789abcdef\nend whole\n"},
      {"trailing space", kHead + "build 0a1b2c\nframes 3600 \nhash 0123456789abcdef\nend whole\n"},
      {"leading space", kHead + " build 0a1b2c\nframes 3600\nhash 0123456789abcdef\nend whole\n"},
      {"empty build", kHead + "build \nframes 3600\nhash 0123456789abcdef\nend whole\n"},
      {"negative frames", kHead + "build 0a1b2c\nframes -1\nhash 0123456789abcdef\nend whole\n"},
      {"plus sign", kHead + "build 0a1b2c\nframes +1\nhash 0123456789abcdef\nend whole\n"},
      {"leading zero", kHead + "build 0a1b2c\nframes 07\nhash 0123456789abcdef\nend whole\n"},
      {"frames overflow", kHead + "build 0a1b2c\nframes 9223372036854775808\nhash 0123456789abcdef\nend whole\n"},
      {"short hash", kHead + "build 0a1b2c\nframes 1\nhash 0123456789abcde\nend whole\n"},
      {"upper-case hash", kHead + "build 0a1b2c\nframes 1\nhash 0123456789ABCDEF\nend whole\n"},
      {"unknown end", kHead + "build 0a1b2c\nframes 1\nhash 0123456789abcdef\nend partial\n"},
      {"difficulty 0", kHead + kKeys + "run 0 10 5 1.5 1\n"},
      {"difficulty 4", kHead + kKeys + "run 4 10 5 1.5 1\n"},
      {"negative score", kHead + kKeys + "run 1 -10 5 1.5 1\n"},
      {"negative seconds", kHead + kKeys + "run 1 10 5 1.5 -1\n"},
      {"infinite clock", kHead + kKeys + "run 1 10 5 inf 1\n"},
      {"not a number", kHead + kKeys + "run 1 10 5 nan 1\n"},
      {"hex float", kHead + kKeys + "run 1 10 5 0x1p3 1\n"},
      {"huge exponent", kHead + kKeys + "run 1 10 5 1e999 1\n"},
      {"run field missing", kHead + kKeys + "run 1 10 5 1.5\n"},
      {"run field extra", kHead + kKeys + "run 1 10 5 1.5 1 2\n"},
      {"message without text", kHead + kKeys + "message 1 0.5\n"},
      {"message raw byte", kHead + kKeys + "message 1 0.5 caf\xc3\xa9\n"},
      {"message lone backslash", kHead + kKeys + "message 1 0.5 a\\b\n"},
      {"message short escape", kHead + kKeys + "message 1 0.5 a\\x4\n"},
      {"message tab", kHead + kKeys + "message 1 0.5 a\tb\n"},
      {"duplicate game", kHead + kKeys + "game 1.4.0 logic 2\ngame 1.4.0 logic 2\n"},
      {"empty game", kHead + kKeys + "game \n"},
      {"game with two spaces", kHead + kKeys + "game 1.4.0  logic 2\n"},
      {"game with a trailing space", kHead + kKeys + "game 1.4.0 logic 2 \n"},
      {"game with a raw byte", kHead + kKeys + "game 1.4.0 logic \xc3\xa9\n"},
  };
  // Each case starts from a fresh report, so any field left set afterwards could only have come
  // from ParseReport partly filling it before refusing.
  for (const auto& c : cases) {
    ReplayReport r;
    std::string error;
    EXPECT_FALSE(ParseReport(c.text, r, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(r.runs.empty() && r.build.empty() && r.game.empty()) << c.what
        << ": a refused report leaves nothing behind";
  }
}

}  // namespace
