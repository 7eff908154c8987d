// Server messages are input like keys: a recording writes each one where the game took it, and a replay
// gives the game the recorded message at that point, whatever the inbox holds now. The replay's report
// names them with the frame and clock, and the runs the game filed. Clock readings are coded in ticks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/backend/glfw2.h"
#include "host/backend/glfw2_null.h"
#include "host/journal/glfw2_recording.h"
#include "host/journal/glfw2_replay.h"
#include "host/journal/journal.h"
#include "host/journal/journal_format.h"
#include "host/journal/journal_reader.h"
#include "host/journal/journal_writer.h"
#include "host/journal/replay_report.h"
#include "host/platform/platform.h"
#include "host/server_inbox.h"
#include "support/test_os.h"

namespace {

// A session in miniature: per frame the clock moves on, the game reads it and takes what the inbox has;
// in frame 3 a run starts and in frame 5 it is filed.
std::vector<std::string> Session(int frames) {
  std::vector<std::string> taken;
  glfwInit();
  glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW);
  for (int frame = 1; frame <= frames; ++frame) {
    glfw2null_World().time += 1.0 / 60.0;
    glfwGetTime();
    char text[kServerMessageMax];
    for (int length; (length = journal_TakeServerMessage(text)) >= 0;) taken.emplace_back(text, size_t(length));
    taken.emplace_back("|");
    if (frame == 3) journal_NoteRunStarted();
    if (frame == 5) journal_NoteRunFiled(3, 1234);
    glfwSwapBuffers();
  }
  glfwCloseWindow();
  glfwTerminate();
  return taken;
}

class ServerMessageJournal : public ::testing::Test {
 protected:
  std::string dir = vxtest::MakeTempDir("vx-server-message-");
  std::string path = dir + "/run.vxj";
  void TearDown() override {
    host_ClearServerMessages();
    host_SetEnvironment("VX_REPLAY_REPORT", nullptr);
    glfw2null_Uninstall();
    glfw2_SetBackend(nullptr);
    vxtest::RemoveTree(dir);
  }
};

TEST_F(ServerMessageJournal, AReplayGivesTheRecordedMessagesWhereTheGameTookThemAndReportsThem) {
  JournalWriter writer;
  ASSERT_TRUE(writer.Open(path.c_str()));
  journal::Header header;
  header.build = journal_BuildIdentity();
  writer.Header(header);
  glfw2null_Install();
  glfw2null_World().time = 10.0 + 0.3 / 65536;  // not a whole tick: the reading keeps its bits
  glfw2_SetBackend(&glfw2rec_Backend(glfw2null_Backend(), writer));
  host_PostServerMessage("token ab\x01", 9);
  host_PostServerMessage("rank 17", 7);
  const std::vector<std::string> recorded = Session(6);
  writer.Byte(journal::kEnd);
  writer.Close();
  glfw2null_Uninstall();
  EXPECT_EQ(recorded, (std::vector<std::string>{"token ab\x01", "rank 17", "|", "|", "|", "|", "|", "|"}));

  // Replayed with another message waiting: the game sees only what the recorded game took.
  host_PostServerMessage("token forged", 12);
  const std::string report = dir + "/report.txt";
  host_SetEnvironment("VX_REPLAY_REPORT", report.c_str());
  static JournalReader reader;
  const std::string bytes = vxtest::ReadWholeFile(path);
  ASSERT_TRUE(reader.Open(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << reader.Error();
  glfw2null_Install();
  glfw2null_World().time = 99.0;  // the live clock is not asked
  glfw2_SetBackend(&glfw2replay_Backend(glfw2null_Backend(), reader, false));
  EXPECT_EQ(Session(6), recorded);
  ASSERT_TRUE(glfw2replay_CheckEnd());
  replayreport_Write("whole", glfw2replay_Frame() - 1);

  // The clock as the session moved it, reading for reading.
  double t[7] = {10.0 + 0.3 / 65536};
  for (int i = 1; i <= 6; ++i) t[i] = t[i - 1] + 1.0 / 60.0;
  const double t1 = t[1];
  char expected[512];
  std::snprintf(expected, sizeof expected,
                "vextrallis replay report 1\nbuild %s\ngame %s\nframes 6\nhash %016llx\nend whole\n"
                "message 1 %.17g token ab\\x01\nmessage 1 %.17g rank 17\nrun 3 1234 5 %.17g %.17g\n",
                journal_BuildIdentity().c_str(), journal_GameIdentity().c_str(),
                (unsigned long long)journal_RunningHash(), t1, t1,
                t[5], t[5] - t[3]);
  // The clock readings after the first are not whole ticks either (1/60 s is not), so the report's clocks
  // are the very readings the session made.
  EXPECT_EQ(vxtest::ReadWholeFile(report), expected);
}

// Clock readings: whole ticks as differences (one byte for the same tick), others with their bits, and
// version 1 journals with 8 bytes each; every value reads back to the bit.
TEST(JournalClock, ReadingsRoundTripInBothVersionsAndTicksAreSmall) {
  const double kTick = 1.0 / journal::kClockTicksPerSecond;
  const std::vector<double> readings = {0.0, 5 * kTick, 5 * kTick, 1.0 / 60.0, 2.0e6, 7 * kTick, 0.1, 3.0};
  for (int version : {1, 2}) {
    const std::string path = vxtest::MakeTempDir("vx-clock-") + "/clock.vxj";
    JournalWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    journal::Header header;
    header.version = version;
    header.build = "b";
    writer.Header(header);
    for (double t : readings) {
      writer.Byte(journal::kGetTime);
      writer.Time(t);
    }
    writer.Byte(journal::kEnd);
    writer.Close();
    const std::string bytes = vxtest::ReadWholeFile(path);
    JournalReader reader;
    ASSERT_TRUE(reader.Open(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << reader.Error();
    for (double t : readings) {
      ASSERT_EQ(reader.Byte(), journal::kGetTime);
      const double read = reader.Time();
      EXPECT_EQ(std::memcmp(&read, &t, sizeof t), 0) << "version " << version << ": " << t << " read as " << read;
    }
    const size_t header_bytes = 8 + 2 + 2 + 1 + 1;
    const size_t records = bytes.size() - header_bytes - 1;
    if (version == 1) {
      EXPECT_EQ(records, readings.size() * 9);
    } else {  // 1+1, 1+1, 1+1 (the same tick), 1+9, 1+6 (up to 2e6 s), 1+6 (back down), 1+9, 1+3
      EXPECT_EQ(records, 2u + 2 + 2 + 10 + 7 + 7 + 10 + 4);
    }
    vxtest::RemoveTree(path.substr(0, path.rfind('/')));
  }
}

}  // namespace
