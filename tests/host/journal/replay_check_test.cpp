// Before a replay, a journal of another game (or, before format version 3, of another build) is named as
// such with both, even where its records would not read in this build (another format version, unknown
// record codes); a journal of this game from another build replays, with a note naming both builds.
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

// A journal's bytes: a header of `build`, `game` (from version 3) and `version`, then a record code
// `record` when not 0, then the end.
std::vector<uint8_t> Make(const std::string& build, const std::string& game, int version, int record = 0) {
  // Each call makes its own temporary folder, so the journals of different cases never share a
  // file, and the folder is removed as soon as the bytes are read back.
  const std::string dir = vxtest::MakeTempDir("vx_replay_check_");
  const std::string path = dir + "/made.journal";
  {
    JournalWriter w;
    EXPECT_TRUE(w.Open(path.c_str()));
    Header h;
    h.version = version;
    h.build = build;
    h.game = game;
    w.Header(h);
    // A code the reader does not know, such as 99, shows whether the identity check runs before
    // any record is read: another game's journal is refused by identity, while this build's is
    // refused as damaged.
    if (record) w.Byte(uint8_t(record));
    // The end record makes the journals without an extra record complete, so they can be accepted.
    w.Byte(kEnd);
  }
  const std::string bytes = vxtest::ReadWholeFile(path);
  vxtest::RemoveTree(dir);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Keeps only the first `size` bytes, so the header stops partway; the cases pass 12 and 20 to stop
// inside the build text and inside the game text.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

TEST(ReplayCheckTest, NamesBothGamesOrBuildsOrTheReadersFault) {
  // The expected messages are built from the running build's own identities, so they hold for
  // whatever build runs the test.
  const std::string mine = journal_BuildIdentity(), game = journal_GameIdentity();
  const std::string other = "0.9.0 logic 1 data 00000000000000ff";
  const std::string gameTail = "; this is " + game + " (build " + mine + "), and a journal replays only in a build of the game that recorded it";
  // Only version 2 journals get this tail, since `Make` writes no game identity before version 3.
  const std::string buildTail = "; this is build " + mine + ", and a journal of format version 2 replays only in the build that recorded it";
  // The text replaycheck_Open gives through its last argument when it accepts a journal of this
  // game from another build, here build 5e3f.
  const std::string note = "run.vxjournal was recorded by build 5e3f; this is build " + mine + " of the same game, " + game;
  // For the damaged case, the clean journal is the header followed by kEnd, so its size minus 1 is
  // the offset where the damaged journal's record code 99 stands.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string refusal;  // empty: accepted
    std::string note;
  } cases[] = {
      {"this build's", Make(mine, game, kVersion), "", ""},
      {"another build's of this game", Make("5e3f", game, kVersion), "", note},
      {"another game's", Make("5e3f", other, kVersion),
       "run.vxjournal was recorded by another version of the game, " + other + " (build 5e3f)" + gameTail, ""},
      {"another game's, with a record this build does not know", Make("5e3f", other, kVersion, 99),
       "run.vxjournal was recorded by another version of the game, " + other + " (build 5e3f)" + gameTail, ""},
      {"another game's, in a later format version", Make("5e3f", other, 4),
       "run.vxjournal was recorded by another version of the game, " + other + " (build 5e3f) (journal format version 4)" + gameTail, ""},
      {"another game's, with an identity that is no text", Make("5e3f", "\x01\\x", kVersion),
       "run.vxjournal was recorded by another version of the game, \\x01\\\\x (build 5e3f)" + gameTail, ""},
      {"another build's, version 2", Make("5e3f", "", 2), "run.vxjournal was recorded by another build of the game, build 5e3f" + buildTail, ""},
      {"this build's, version 2", Make(mine, "", 2), "", ""},
      {"this game's, in a later format version", Make(mine, game, 4),
       "run.vxjournal: journal format version 4; this build reads versions 1 to 3", ""},
      {"this build's, damaged", Make(mine, game, kVersion, 99),
       "run.vxjournal: damaged at byte " + std::to_string(Make(mine, game, kVersion).size() - 1) +
           " (frame 1): unknown record code 99", ""},
      {"no journal", std::vector<uint8_t>{'V', 'X'}, "run.vxjournal: not a journal (it does not start with the journal mark)", ""},
      {"cut in the build", Cut(Make("5e3f", game, kVersion), 12), "run.vxjournal: truncated in its header", ""},
      {"cut in the game", Cut(Make("5e3f", game, kVersion), 20), "run.vxjournal: truncated in its header", ""},
  };
  for (const auto& c : cases) {
    JournalReader reader;
    std::string refusal;
    // Starts non-empty, so an accepted case that expects no note proves replaycheck_Open cleared
    // it.
    std::string said = "not emptied";
    const bool opened = replaycheck_Open(reader, c.bytes.data(), c.bytes.size(), "run.vxjournal", refusal, &said);
    // A run is opened exactly when no refusal is expected; on a mismatch, the actual refusal is
    // printed to show why.
    EXPECT_EQ(opened, c.refusal.empty()) << c.name << ": " << refusal;
    EXPECT_EQ(refusal, c.refusal) << c.name;
    // Only accepted journals define a note, so refused cases leave `said` unchecked.
    if (opened) {
      EXPECT_EQ(said, c.note) << c.name;
    }
  }
}

}  // namespace
