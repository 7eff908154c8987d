// Uploads are checked by the game's own journal reader before they are stored: a damaged journal, one
// that stops inside a frame, and one from a build the server does not hold are refused with the reason.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "host/journal/journal_format.h"
#include "host/journal/journal_writer.h"
#include "server/verify/journal_check.h"
#include "verify_standin.h"

namespace {

// A journal of `build`: Init, two frames (a swap with its hash and a key event), the end of the run.
std::string MakeJournal(const std::string& dir, const std::string& build) {
  const std::string path = dir + "/made.journal";
  {
    JournalWriter w;
    EXPECT_TRUE(w.Open(path.c_str()));
    journal::Header header;
    header.build = build;
    w.Header(header);
    w.Byte(journal::kInit);
    w.Int(1);
    for (int frame = 0; frame < 2; ++frame) {
      w.Byte(journal::kSwapBuffers);
      w.U64(0x1234 + frame);
      w.Byte(journal::kEventKey);
      w.Int(65);
      w.Int(1);
      w.Byte(journal::kEventsDone);
    }
    w.Byte(journal::kEnd);
    w.Close();
  }
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(JournalCheck, RefusesWhatTheReaderRefusesACutFrameAndAnotherBuild) {
  verify_test::StandIns standIns;
  scores::GameBuilds builds;
  std::string error;
  ASSERT_TRUE(builds.Add(standIns.Script("b1", "exit 0"), error)) << error;
  const std::string whole = MakeJournal(standIns.Dir(), "b1");

  std::string damaged = whole;
  damaged[damaged.size() - 6] = char(99);  // the second frame's key event becomes an unknown record code
  std::string cutInFrame = whole.substr(0, whole.size() - 3);
  std::string cutAtFrameEnd = whole.substr(0, whole.size() - 1);  // without the end record only

  struct Case {
    const char* name;
    std::string journal;
    const char* reason;  // empty: accepted
  } cases[] = {
      {"whole", whole, ""},
      {"flushed to a frame's end", cutAtFrameEnd, ""},
      {"not a journal", "hello", "not a journal"},
      {"damaged", damaged, "damaged at byte"},
      {"cut inside a frame", cutInFrame, "stops inside frame 2"},
      {"another build", MakeJournal(standIns.Dir(), "b2"), "does not hold (build b2)"},
  };
  for (const Case& c : cases) {
    std::string reason;
    const bool accepted = scores::CheckJournal(c.journal, builds, reason);
    EXPECT_EQ(accepted, *c.reason == 0) << c.name << ": " << reason;
    if (*c.reason) {
      EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    }
  }
}

}  // namespace
