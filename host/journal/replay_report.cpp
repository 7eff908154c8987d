// Collects the replay's messages and filed runs, and writes them with the replaying build, its game, the
// frames matched and the draw-list hash (see replay_report.h).
#include "host/journal/replay_report.h"

#include <cstdio>
#include <string>
#include <vector>

#include "host/journal/journal.h"
#include "host/journal/journal_format.h"
#include "host/platform/platform.h"

namespace {

struct Message {
  int frame;
  double clock;
  std::string text;
};
struct Run {
  int frame;
  double clock, seconds;
  int difficulty, score;
};

// A journal can hold at most a few thousand runs or messages in any realistic session; these bounds
// keep a crafted one from growing the report without end.
constexpr size_t kMaxEntries = 100000;

std::vector<Message> g_messages;
std::vector<Run> g_runs;
double g_runStart = -1.0;

}  // namespace

void replayreport_NoteMessage(int frame, double clock, const char* text, int length) {
  if (g_messages.size() < kMaxEntries) g_messages.push_back({frame, clock, std::string(text, size_t(length))});
}

void replayreport_NoteRunStarted(double clock) { g_runStart = clock; }

void replayreport_NoteRunFiled(int frame, double clock, int difficulty, int score) {
  const double seconds = g_runStart >= 0.0 && clock >= g_runStart ? clock - g_runStart : 0.0;
  if (g_runs.size() < kMaxEntries) g_runs.push_back({frame, clock, seconds, difficulty, score});
  g_runStart = -1.0;
}

void replayreport_Write(const char* end, int frames) {
  std::string path;
  if (!host_GetEnvironment("VX_REPLAY_REPORT", path) || path.empty()) return;
  const std::string temporary = path + ".part";
  FILE* f = host_OpenFile(temporary, "wb");
  if (!f) return;  // the reader finds no report and says so
  // The build is this one, the replaying build (which may be another than the recording one, of the same
  // game); the game is this build's, which for a journal that names its game the replay checked is the
  // journal's.
  std::fprintf(f, "vextrallis replay report 1\nbuild %s\ngame %s\nframes %d\nhash %016llx\nend %s\n",
               journal::Printable(journal_BuildIdentity()).c_str(), journal::Printable(journal_GameIdentity()).c_str(),
               frames, (unsigned long long)journal_RunningHash(), end);
  for (const Message& m : g_messages) {
    std::fprintf(f, "message %d %.17g %s\n", m.frame, m.clock, journal::Printable(m.text).c_str());
  }
  for (const Run& r : g_runs) {
    std::fprintf(f, "run %d %d %d %.17g %.17g\n", r.difficulty, r.score, r.frame, r.clock, r.seconds);
  }
  const bool ok = std::fflush(f) == 0 && !std::ferror(f);
  if (std::fclose(f) == 0 && ok) host_ReplaceFile(temporary, path);
}
