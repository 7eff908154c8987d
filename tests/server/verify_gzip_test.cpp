// Bounded decompression of uploads and the journal header's build and game identities.
#include <gtest/gtest.h>

#include "server/verify/replay.h"
#include "verify_standin.h"

namespace {

using scores::Gunzip;
using scores::Gzip;

// The size limit is inclusive. 100000 bytes decompress under a limit of 100000, but a limit of
// 99999 is refused. The refusal must also empty `out`, which still held the first call's full
// result.
TEST(VerifyGunzip, StopsAtTheLimit) {
  const std::string data(100000, 'x');
  const std::string gz = Gzip(data);
  std::string out, error;
  ASSERT_TRUE(Gunzip(gz, data.size(), out, error)) << error;
  EXPECT_EQ(out, data);
  EXPECT_FALSE(Gunzip(gz, data.size() - 1, out, error));
  EXPECT_TRUE(out.empty());
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;

  // A bomb: 64 MiB of zeros in some 64 kilobytes; refused without growing past the limit.
  const std::string bomb = Gzip(std::string(size_t(64) << 20, '\0'));
  // The compressed bomb is checked to be under 1 MiB, so its refusal can only come from the output
  // limit and not from the size of the input.
  ASSERT_LT(bomb.size(), 1u << 20);
  EXPECT_FALSE(Gunzip(bomb, 1 << 20, out, error));
  // The capacity bound shows that Gunzip stopped growing its buffer at the 1 MiB limit. Inflating
  // all 64 MiB and then discarding it would fail this check.
  EXPECT_LE(out.capacity(), size_t(1) << 20);
}

TEST(VerifyGunzip, ReadsPlainBytesAndConcatenatedMembers) {
  std::string out, error;
  // Bytes without the gzip mark are accepted as they are, but the same limit still applies: 101
  // bytes against a limit of 100 is refused.
  ASSERT_TRUE(Gunzip("VXJOURN\nplain", 100, out, error));
  EXPECT_EQ(out, "VXJOURN\nplain");
  EXPECT_FALSE(Gunzip(std::string(101, 'a'), 100, out, error));

  // Gzip members placed back to back are decoded and joined in order. A member holding nothing
  // still succeeds, with empty output.
  ASSERT_TRUE(Gunzip(Gzip("first ") + Gzip("second"), 100, out, error)) << error;
  EXPECT_EQ(out, "first second");
  ASSERT_TRUE(Gunzip(Gzip(""), 100, out, error)) << error;
  EXPECT_EQ(out, "");
}

TEST(VerifyGunzip, RefusesDamage) {
  const std::string gz = Gzip(std::string(5000, 'y') + "tail");
  std::string damaged = gz;
  // XOR with 0x55 flips four bits of a byte in the middle of the compressed stream, so the data no
  // longer decodes to what was compressed.
  damaged[gz.size() / 2] ^= 0x55;
  const struct {
    const char* what;
    std::string in;
  } cases[] = {
      {"cut short", gz.substr(0, gz.size() - 5)},
      {"only the mark", gz.substr(0, 2)},
      {"flipped bits", damaged},
      {"trailing bytes", gz + "junk"},
  };
  // Every damaged form must fail and give a reason. Junk after a complete member is refused, even
  // though a second complete member would be read.
  for (const auto& c : cases) {
    std::string out, error;
    EXPECT_FALSE(Gunzip(c.in, 1 << 20, out, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(VerifyJournalBuild, ReadsTheHeader) {
  using verify_test::Journal;
  // A build of 1024 bytes is the longest accepted; one more byte is the "too long" case below. Its
  // zigzag length is 2048, which takes two varint bytes.
  const std::string longId(1024, 'a');
  const std::string game = "1.4.0 logic 2 data 0123456789abcdef";
  const struct {
    const char* what;
    std::string journal;
    int version;
    std::string build, game;
  } good[] = {
      {"version 1", Journal("0a1b2c", "records"), 1, "0a1b2c", ""},
      {"version 2", Journal("0a1b2c", "", 2), 2, "0a1b2c", ""},
      {"longest build", Journal(longId), 1, longId, ""},
      {"version 3 names its game", Journal("0a1b2c", "records", 3, game), 3, "0a1b2c", game},
      {"version 3 without a game", Journal("0a1b2c", "", 3), 3, "0a1b2c", ""},
  };
  for (const auto& c : good) {
    scores::JournalOrigin origin;
    std::string error;
    ASSERT_TRUE(scores::JournalBuild(c.journal, origin, error)) << c.what << ": " << error;
    EXPECT_EQ(origin.version, c.version) << c.what;
    EXPECT_EQ(origin.build, c.build) << c.what;
    EXPECT_EQ(origin.game, c.game) << c.what;
  }

  // The magic line plus the low byte of version 1. Appending '\0' completes the two-byte
  // little-endian version, so later cases can break the header just after it.
  const std::string mark = "VXJOURN\n\x01";
  const std::string v3 = Journal("0a1b2c", "", 3, game);
  const struct {
    const char* what;
    std::string journal;
  } cases[] = {
      {"not a journal", "hello world"},
      {"empty", ""},
      {"version 4", Journal("0a1b2c", "", 4, game)},
      {"version 0", Journal("0a1b2c", "", 0)},
      {"no version", "VXJOURN\n\x01"},
      {"no length", mark + std::string(1, '\0')},
      {"negative length", mark + std::string(1, '\0') + "\x03" + "abc"},
      {"too long", Journal(longId + "a")},
      {"length past the end", Journal("0a1b2c").substr(0, 15)},
      {"unterminated length", mark + std::string(1, '\0') + "\x80\x80"},
      {"length past 32 bits", mark + std::string(1, '\0') + "\xff\xff\xff\xff\x7f"},
      {"control bytes", Journal("0a\n1b")},
      {"version 3 cut in its game", v3.substr(0, v3.size() - 1)},
      {"version 3 with no game at all", Journal("0a1b2c", "", 3).substr(0, 17)},
      {"game with a control byte", Journal("0a1b2c", "", 3, "1.4.0 logic\t2")},
      {"game with two spaces", Journal("0a1b2c", "", 3, "1.4.0  logic 2")},
      {"game too long", Journal("0a1b2c", "", 3, std::string(1025, 'g'))},
  };
  // In "negative length", the byte 3 is an odd zigzag value and decodes to -2. In "version 3 with
  // no game at all", cutting to 17 bytes keeps 8 + 2 + 1 + 6 bytes and drops only the game's
  // length byte.
  for (const auto& c : cases) {
    scores::JournalOrigin origin;
    std::string error;
    EXPECT_FALSE(scores::JournalBuild(c.journal, origin, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    // A refused header must leave both the build and the game empty, so a caller never sees a
    // partly read origin.
    EXPECT_TRUE(origin.build.empty() && origin.game.empty()) << c.what;
  }
}

}  // namespace
