// Before a replay, a journal of another build is named as such with both builds, even where its records
// would not read in this build (another format version, unknown record codes); this build's journals go
// on to the reader's own checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "host/journal/journal_reader.h"
#include "host/journal/journal_writer.h"
#include "host/journal/replay_check.h"
#include "support/test_os.h"

using namespace journal;

namespace {

// A journal's bytes: a header of `build` and `version`, then a record code `record` when not 0, then the end.
std::vector<uint8_t> Make(const std::string& build, int version, int record = 0) {
  const std::string dir = vxtest::MakeTempDir("vx_replay_check_");
  const std::string path = dir + "/made.journal";
  {
    JournalWriter w;
    EXPECT_TRUE(w.Open(path.c_str()));
    Header h;
    h.version = version;
    h.build = build;
    w.Header(h);
    if (record) w.Byte(uint8_t(record));
    w.Byte(kEnd);
  }
  const std::string bytes = vxtest::ReadWholeFile(path);
  vxtest::RemoveTree(dir);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

TEST(ReplayCheckTest, NamesBothBuildsOrTheReadersFault) {
  const std::string mine = journal_BuildIdentity();
  const std::string tail = "; this is build " + mine + ", and a journal replays only in the build that recorded it";
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string refusal;  // empty: accepted
  } cases[] = {
      {"this build's", Make(mine, kVersion), ""},
      {"another build's", Make("5e3f", kVersion), "run.vxjournal was recorded by another build of the game, build 5e3f" + tail},
      {"another build's, with a record this build does not know", Make("5e3f", kVersion, 99),
       "run.vxjournal was recorded by another build of the game, build 5e3f" + tail},
      {"another build's, in another format version", Make("5e3f", 3),
       "run.vxjournal was recorded by another build of the game, build 5e3f (journal format version 3)" + tail},
      {"another build's, with an identity that is no text", Make("\x01\\x", kVersion),
       "run.vxjournal was recorded by another build of the game, build \\x01\\\\x" + tail},
      {"this build's, in another format version", Make(mine, 3),
       "run.vxjournal: journal format version 3; this build reads versions 1 to 2"},
      {"this build's, damaged", Make(mine, kVersion, 99),
       "run.vxjournal: damaged at byte " + std::to_string(Make(mine, kVersion).size() - 1) +
           " (frame 1): unknown record code 99"},
      {"no journal", std::vector<uint8_t>{'V', 'X'}, "run.vxjournal: not a journal (it does not start with the journal mark)"},
      {"cut in the identity", Cut(Make("5e3f", kVersion), 12), "run.vxjournal: truncated in its header"},
  };
  for (const auto& c : cases) {
    JournalReader reader;
    std::string refusal;
    const bool opened = replaycheck_Open(reader, c.bytes.data(), c.bytes.size(), "run.vxjournal", refusal);
    EXPECT_EQ(opened, c.refusal.empty()) << c.name << ": " << refusal;
    EXPECT_EQ(refusal, c.refusal) << c.name;
  }
}

}  // namespace
