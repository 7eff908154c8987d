// Upload files in the outbox (see outbox.h): their format, their names, and packing one from a journal.
#include "online/store/outbox.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "host/platform/platform.h"
#include "online/store/files.h"
#include "online/gzip.h"

namespace {

// Upload files are named "up-<stamp>-<session>-<bytes>.vxup". online_IsEntryName and
// online_TidyOutbox recognise uploads by this prefix and suffix alone, so changing either would
// leave uploads already waiting unrecognised.
constexpr char kEntryPrefix[] = "up-";
constexpr char kEntrySuffix[] = ".vxup";
constexpr char kJournalPrefix[] = "session-";
constexpr char kJournalSuffix[] = ".vxjournal";
// A session journal whose file was last written more than this many seconds ago (one hour) is
// removed by online_TidyOutbox, unless it is the one it was told to keep.
constexpr double kAbandonedJournalSeconds = 3600;

// compare clamps its count at the end of `s`, so a string shorter than the prefix compares unequal
// rather than throwing.
bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0; }
bool EndsWith(const std::string& s, const char* suffix) {
  const size_t n = std::char_traits<char>::length(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// At most 15 decimal digits keeps the value below 10^15, so strtoll cannot overflow. Signs, blanks
// and empty text are refused: "007" gives 7, while "-1" and "1e3" give false.
bool Digits(const std::string& text, int64_t& out) {
  if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::strtoll(text.c_str(), nullptr, 10);
  return true;
}

// Seconds since 1970 as ten digits, so names sort by when they were made.
std::string Stamp() {
  char text[32];
  // Zero-padding to at least ten digits makes text order match numeric order for any time of ten
  // digits or fewer: 5 becomes "0000000005".
  std::snprintf(text, sizeof text, "%010lld", (long long)std::time(nullptr));
  return text;
}

// A number that differs between names made in the same second, in this process or another.
std::string Nonce() {
  // Six digits come from the steady clock's tick count mod 10^6, then three from a process-wide
  // counter mod 1000. Ticks ending in 456789 with the counter at 7 give "456789007".
  static std::atomic<unsigned> counter{0};
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  char text[32];
  std::snprintf(text, sizeof text, "%06u%03u", unsigned(uint64_t(ticks) % 1000000), counter++ % 1000);
  return text;
}

}  // namespace

// The text must be exactly `digits` long, with hex digits of either case.
bool online_IsHex(const std::string& text, size_t digits) {
  return text.size() == digits && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

// The body length goes into the header so the parser can tell a whole file from one cut short.
std::string online_FormatEntry(const OutboxEntry& e) {
  return "vextrallis-outbox 1\nserver " + e.server + "\nsession " + e.session + "\nsecret " + e.secret +
         "\ndifficulty " + std::to_string(e.difficulty) + "\nscore " + std::to_string(e.score) + "\nbody " +
         std::to_string(e.body.size()) + "\n\n" + e.body;
}

bool online_ParseEntry(const std::string& bytes, OutboxEntry& out) {
  // `out` is reset first so that a false return leaves it empty. Fields collect in `e` and move to
  // `out` only once every check passes.
  out = OutboxEntry();
  OutboxEntry e;
  const size_t headerEnd = bytes.find("\n\n");
  // The magic line is exactly 20 bytes. The header ends at the first "\n\n".
  if (headerEnd == std::string::npos || bytes.compare(0, 20, "vextrallis-outbox 1\n") != 0) return false;
  int seen = 0;
  int64_t body = -1;
  size_t at = 20;
  // Reads lines from offset 20 while at <= headerEnd. The last header line is the one whose "\n"
  // sits at headerEnd, so the loop stops just before the blank line.
  while (at < headerEnd + 1) {
    const size_t end = bytes.find('\n', at);
    const std::string line = bytes.substr(at, end - at);
    at = end + 1;
    const size_t space = line.find(' ');
    if (space == std::string::npos) return false;
    const std::string key = line.substr(0, space), value = line.substr(space + 1);
    int64_t number = 0;
    // Each key owns one bit. A repeated key fails at the `seen & bit` test, and 63 means all six
    // keys appeared.
    int bit;
    if (key == "server") {
      bit = 1;
      e.server = value;
    } else if (key == "session") {
      bit = 2;
      e.session = value;
    } else if (key == "secret") {
      bit = 4;
      e.secret = value;
    } else if (key == "difficulty" && Digits(value, number) && number <= 3) {
      bit = 8;
      e.difficulty = int(number);
    } else if (key == "score" && Digits(value, number) && number <= 0x7FFFFFFF) {
      bit = 16;
      e.score = int(number);
    } else if (key == "body" && Digits(value, number)) {
      bit = 32;
      body = number;
    } else {
      return false;
    }
    if (seen & bit) return false;
    seen |= bit;
  }
  // The body count must equal the bytes after the blank line. A 150-byte file whose "\n\n" starts
  // at 100 needs "body 48". An empty body is refused.
  if (seen != 63 || e.server.empty() || !online_IsHex(e.session, 32) || !online_IsHex(e.secret, 64) ||
      uint64_t(body) != bytes.size() - (headerEnd + 2) || body == 0) {
    return false;
  }
  e.body = bytes.substr(headerEnd + 2);
  out = std::move(e);
  return true;
}

// The nonce keeps journals made in the same second apart.
std::string online_NewSessionJournalPath() {
  return std::string(kOutboxFolder) + "/" + kJournalPrefix + Stamp() + "-" + Nonce() + kJournalSuffix;
}

bool online_IsEntryName(const std::string& name) { return StartsWith(name, kEntryPrefix) && EndsWith(name, kEntrySuffix); }

// The journal is closed before the compression result is checked. entry.body is replaced by the
// gzip of its first `bytes`, and `error` is set only on failure.
bool online_PackUpload(const std::string& journal, uint64_t bytes, OutboxEntry& entry, std::string& name,
                       std::string& error) {
  FILE* in = host_OpenFile(journal, "rb");
  if (!in) {
    error = "the session journal cannot be opened";
    return false;
  }
  const bool packed = online_GzipFile(in, bytes, entry.body, error);
  std::fclose(in);
  if (!packed) return false;
  // The folder is made only after compression has succeeded.
  if (!online_MakePrivateFolder(kOutboxFolder)) {
    error = "the outbox folder cannot be made";
    return false;
  }
  // Two uploads of the same session and length within one second get the same name, and the second
  // write replaces the first.
  name = kEntryPrefix + Stamp() + "-" + entry.session + "-" + std::to_string(bytes) + kEntrySuffix;
  if (!online_WritePrivateFile(std::string(kOutboxFolder) + "/" + name, online_FormatEntry(entry))) {
    error = "the upload cannot be written to the outbox";
    return false;
  }
  return true;
}

// If the folder cannot be listed, `names` stays empty: nothing is returned and nothing is removed.
std::vector<std::string> online_TidyOutbox(const std::string& keep) {
  std::vector<std::string> names, entries;
  online_ListFolder(kOutboxFolder, names);
  for (const std::string& name : names) {
    const std::string path = std::string(kOutboxFolder) + "/" + name;
    // This is tested before the entry test, so "up-x.vxup.tmp" is removed rather than listed.
    if (EndsWith(name, ".tmp")) {
      host_RemoveFile(path);
    } else if (online_IsEntryName(name)) {
      entries.push_back(name);
    } else if (StartsWith(name, kJournalPrefix) && EndsWith(name, kJournalSuffix) && path != keep &&
               online_FileAgeSeconds(path) > kAbandonedJournalSeconds) {
      host_RemoveFile(path);
    }
  }
  // Every name shares the "up-" prefix followed by the ten-digit stamp, so text order puts older
  // uploads first.
  std::sort(entries.begin(), entries.end());
  return entries;
}
