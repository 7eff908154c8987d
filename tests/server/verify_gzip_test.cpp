// Bounded decompression of uploads and the journal header's build identity.
#include <gtest/gtest.h>

#include "server/verify/replay.h"
#include "verify_standin.h"

namespace {

using scores::Gunzip;
using scores::Gzip;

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
  ASSERT_LT(bomb.size(), 1u << 20);
  EXPECT_FALSE(Gunzip(bomb, 1 << 20, out, error));
  EXPECT_LE(out.capacity(), size_t(1) << 20);
}

TEST(VerifyGunzip, ReadsPlainBytesAndConcatenatedMembers) {
  std::string out, error;
  ASSERT_TRUE(Gunzip("VXJOURN\nplain", 100, out, error));
  EXPECT_EQ(out, "VXJOURN\nplain");
  EXPECT_FALSE(Gunzip(std::string(101, 'a'), 100, out, error));

  ASSERT_TRUE(Gunzip(Gzip("first ") + Gzip("second"), 100, out, error)) << error;
  EXPECT_EQ(out, "first second");
  ASSERT_TRUE(Gunzip(Gzip(""), 100, out, error)) << error;
  EXPECT_EQ(out, "");
}

TEST(VerifyGunzip, RefusesDamage) {
  const std::string gz = Gzip(std::string(5000, 'y') + "tail");
  std::string damaged = gz;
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
  for (const auto& c : cases) {
    std::string out, error;
    EXPECT_FALSE(Gunzip(c.in, 1 << 20, out, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(VerifyJournalBuild, ReadsTheHeader) {
  using verify_test::Journal;
  const std::string longId(1024, 'a');
  std::string build, error;
  ASSERT_TRUE(scores::JournalBuild(Journal("0a1b2c", "records"), build, error)) << error;
  EXPECT_EQ(build, "0a1b2c");
  ASSERT_TRUE(scores::JournalBuild(Journal("0a1b2c", "", 2), build, error)) << error;
  ASSERT_TRUE(scores::JournalBuild(Journal(longId), build, error)) << error;
  EXPECT_EQ(build, longId);

  const std::string mark = "VXJOURN\n\x01";
  const struct {
    const char* what;
    std::string journal;
  } cases[] = {
      {"not a journal", "hello world"},
      {"empty", ""},
      {"version 3", Journal("0a1b2c", "", 3)},
      {"version 0", Journal("0a1b2c", "", 0)},
      {"no version", "VXJOURN\n\x01"},
      {"no length", mark + std::string(1, '\0')},
      {"negative length", mark + std::string(1, '\0') + "\x03" + "abc"},
      {"too long", Journal(longId + "a")},
      {"length past the end", Journal("0a1b2c").substr(0, 15)},
      {"unterminated length", mark + std::string(1, '\0') + "\x80\x80"},
      {"length past 32 bits", mark + std::string(1, '\0') + "\xff\xff\xff\xff\x7f"},
      {"control bytes", Journal("0a\n1b")},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(scores::JournalBuild(c.journal, build, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
