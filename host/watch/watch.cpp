// --watch (see watch.h): read, decompress, check, then replay in a scratch folder.
#include "host/watch/watch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/journal/journal.h"
#include "host/journal/journal_reader.h"
#include "host/journal/replay_check.h"
#include "host/platform/platform.h"
#include "host/watch/watch_gunzip.h"
#include "host/watch/watch_process.h"

namespace {

// The largest journal a replay reads (as VX_REPLAY), compressed or not.
const size_t kMaxJournal = size_t(1) << 31;
// The journal's name in the scratch folder.
const char kJournalName[] = "watched.vxjournal";

[[noreturn]] void Refuse(const std::string& text) { journal_Refuse("replay", text); }

// The whole file, at most kMaxJournal bytes; false with the reason when it cannot be read.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out, std::string& reason) {
  FILE* f = host_OpenFile(path, "rb");
  if (!f) {
    reason = std::strerror(errno);
    return false;
  }
  uint8_t chunk[65536];
  size_t n;
  bool tooBig = false;
  while (!tooBig && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    tooBig = n > kMaxJournal - out.size();
    if (!tooBig) out.insert(out.end(), chunk, chunk + n);
  }
  const bool failed = std::ferror(f);
  const int error = errno;
  std::fclose(f);
  if (failed) reason = std::strerror(error);
  if (tooBig) reason = "too large to be a journal";
  return !failed && !tooBig;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& reason) {
  FILE* f = host_OpenFile(path, "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f) ok = std::fclose(f) == 0 && ok;
  if (!ok) reason = std::strerror(errno);
  return ok;
}

}  // namespace

int watch_Main(const std::string& file) {
  std::vector<uint8_t> bytes;
  std::string reason;
  if (!ReadFile(file, bytes, reason)) Refuse("cannot read " + file + ": " + reason);
  if (watch_IsGzip(bytes.data(), bytes.size())) {
    std::vector<uint8_t> plain;
    if (!watch_Gunzip(bytes.data(), bytes.size(), kMaxJournal, plain, reason)) Refuse(file + " is " + reason);
    bytes.swap(plain);
  }
  {
    // Checked here, so that a refusal names the player's file; the replay checks its copy again.
    JournalReader reader;
    if (!replaycheck_Open(reader, bytes.data(), bytes.size(), file, reason)) Refuse(reason);
  }

  std::string folder;
  if (!watch_MakeScratchFolder(folder, reason)) Refuse("cannot make a folder to replay " + file + " in: " + reason);
  if (!WriteFile(folder + "/" + kJournalName, bytes, reason)) {
    watch_RemoveScratchFolder(folder);
    Refuse("cannot copy " + file + " into " + folder + ": " + reason);
  }
  std::vector<uint8_t>().swap(bytes);  // the replay reads its own copy

  // A replay in a window, of this journal alone: nothing recorded, no report, no other journal.
  const std::vector<WatchVariable> variables = {
      {"VX_REPLAY", kJournalName}, {"VX_HEADLESS", nullptr}, {"VX_RECORD", nullptr}, {"VX_REPLAY_REPORT", nullptr}};
  const int status = watch_RunReplay(folder, variables, reason);
  watch_RemoveScratchFolder(folder);
  if (status < 0) Refuse("cannot start the replay of " + file + ": " + reason);
  return status;
}
