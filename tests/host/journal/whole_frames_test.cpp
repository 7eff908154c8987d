// An upload reads a journal while it is being recorded: the bytes the writer publishes as whole end at a
// frame's end, also when a frame too large for the buffer has put part of itself on the file already; and
// a session journal that cannot be written leaves the session unrecorded instead of ending the process.
#include <gtest/gtest.h>

#include <string>

#include "host/backend/glfw2.h"
#include "host/backend/glfw2_null.h"
#include "host/journal/glfw2_recording.h"
#include "host/journal/journal.h"
#include "host/journal/journal_reader.h"
#include "host/journal/journal_writer.h"
#include "host/platform/platform.h"
#include "support/test_os.h"

namespace {

// The first `bytes` of the file as the reader sees them: complete frames, and whether it stops inside one.
struct Seen {
  bool opened = false;
  int frames = 0;
  bool cut = false;
};
Seen Read(const std::string& path, uint64_t bytes) {
  const std::string all = vxtest::ReadWholeFile(path);
  const std::string prefix = all.substr(0, size_t(bytes));
  JournalReader reader;
  Seen seen;
  seen.opened = reader.Open(reinterpret_cast<const uint8_t*>(prefix.data()), prefix.size());
  seen.frames = reader.Frames();
  seen.cut = reader.Cut();
  return seen;
}

TEST(JournalWholeFrames, TheWholeBytesEndAFrameWhileTheFileRunsAhead) {
  const std::string dir = vxtest::MakeTempDir("vx-whole-frames-");
  const std::string path = dir + "/run.vxj";
  JournalWriter writer;
  ASSERT_TRUE(writer.Open(path.c_str()));
  journal::Header header;
  header.build = journal_BuildIdentity();
  writer.Header(header);
  writer.Flush();
  glfw2null_Install();
  glfw2_SetBackend(&glfw2rec_Backend(glfw2null_Backend(), writer));
  glfwInit();
  glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW);
  EXPECT_EQ(writer.WholeBytes(), 0u);
  glfwSwapBuffers();
  const uint64_t first = writer.WholeBytes();
  EXPECT_EQ(first, writer.RecordedBytes());
  EXPECT_EQ(vxtest::ReadWholeFile(path).size(), first);

  // A frame of some 100 KB: the 64 KiB buffer goes to the file in the middle of it.
  for (int i = 0; i < 30000; ++i) glfwGetKey(65 + i % 26);
  EXPECT_GT(vxtest::ReadWholeFile(path).size(), first);
  EXPECT_GT(writer.RecordedBytes(), vxtest::ReadWholeFile(path).size());
  EXPECT_EQ(writer.WholeBytes(), first);
  Seen seen = Read(path, writer.WholeBytes());
  EXPECT_TRUE(seen.opened);
  EXPECT_EQ(seen.frames, 1);
  EXPECT_FALSE(seen.cut);
  EXPECT_TRUE(Read(path, ~uint64_t(0)).cut);  // the file as it is stops inside the second frame

  const uint64_t recorded = writer.RecordedBytes();
  glfwSwapBuffers();
  EXPECT_GT(writer.WholeBytes(), recorded);
  seen = Read(path, writer.WholeBytes());
  EXPECT_EQ(seen.frames, 2);
  EXPECT_FALSE(seen.cut);

  glfwCloseWindow();
  glfwTerminate();
  glfw2null_Uninstall();
  glfw2_SetBackend(nullptr);
  writer.Close();
  vxtest::RemoveTree(dir);
}

TEST(JournalWholeFrames, ASessionJournalThatCannotBeWrittenLeavesTheSessionUnrecorded) {
  const std::string dir = vxtest::MakeTempDir("vx-session-journal-");
  host_SetEnvironment("VX_RECORD", nullptr);
  host_SetEnvironment("VX_REPLAY", nullptr);
  journal_SetSessionPath(dir + "/no such folder/session.vxjournal");
  journal_StartFromEnvironment();  // the process goes on
  EXPECT_EQ(journal_RecordingPath(), "");
  journal_SetSessionPath(std::string());
  vxtest::RemoveTree(dir);
}

}  // namespace
