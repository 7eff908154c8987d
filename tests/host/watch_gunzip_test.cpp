// gzip files as the score server's board sends them decompress whole, several members in a row too; a
// damaged, cut, padded or over-large one is refused with a reason and leaves nothing behind.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "host/watch/watch_gunzip.h"

namespace {

std::vector<uint8_t> Gzip(const std::string& text) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::vector<uint8_t> out(deflateBound(&z, uLong(text.size())) + 32);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = uInt(text.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(WatchGunzipTest, DecompressesWholeFilesAndRefusesTheRest) {
  // Compressible and longer than the 64 KiB the decompression works through at a time.
  std::string journal = "VXJOURN\n";
  for (int i = 0; journal.size() < 200000; ++i) journal += "frame " + std::to_string(i) + "\n";
  const std::vector<uint8_t> one = Gzip(journal);
  std::vector<uint8_t> badCheck = one;
  badCheck[badCheck.size() - 6] ^= 0x55;  // the CRC of the data, in the trailer
  std::vector<uint8_t> cut(one.begin(), one.end() - 3);
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    size_t limit;
    std::string text;    // what comes out
    const char* reason;  // nullptr: decompressed
  } cases[] = {
      {"one member", one, 1 << 20, journal, nullptr},
      {"two members in a row", Join(one, Gzip("more")), 1 << 20, journal + "more", nullptr},
      {"empty content", Gzip(""), 1 << 20, "", nullptr},
      {"exactly at the limit", one, journal.size(), journal, nullptr},
      {"over the limit", one, journal.size() - 1, "", "too large to be a journal"},
      {"cut short", cut, 1 << 20, "", "a gzip file cut short"},
      {"only the magic", {0x1f, 0x8b}, 1 << 20, "", "a gzip file cut short"},
      {"wrong check", badCheck, 1 << 20, "", "a damaged gzip file (incorrect data check)"},
      {"bytes after the member", Join(one, {0, 0, 0}), 1 << 20, "", "other bytes follow its compressed data"},
      {"damaged second member", Join(one, {0x1f, 0x8b, 99, 0, 0, 0, 0, 0, 0, 3, 0, 0}), 1 << 20, "", "a damaged gzip file"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> out = {1, 2, 3};
    std::string reason;
    const bool ok = watch_Gunzip(c.file.data(), c.file.size(), c.limit, out, reason);
    EXPECT_EQ(ok, c.reason == nullptr) << c.name << ": " << reason;
    if (c.reason) {
      EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    }
    EXPECT_EQ(std::string(out.begin(), out.end()), c.text) << c.name;
  }
  EXPECT_TRUE(watch_IsGzip(one.data(), one.size()));
  const uint8_t plain[] = {'V', 'X', 'J'};
  EXPECT_FALSE(watch_IsGzip(plain, sizeof plain));
  EXPECT_FALSE(watch_IsGzip(one.data(), 1));
}

}  // namespace
