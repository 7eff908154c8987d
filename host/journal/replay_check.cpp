// Whether a journal can be replayed by this build (see replay_check.h).
#include "host/journal/replay_check.h"

#include <cstring>

#include "host/journal/journal.h"
#include "host/journal/journal_format.h"
#include "host/journal/journal_reader.h"

using namespace journal;

namespace {

// Reads one text (a zigzag LEB128 length, then its bytes) at `at`; false when it cannot be read.
bool LeadingText(const uint8_t* data, size_t size, size_t& at, std::string& text) {
  uint32_t u = 0;
  for (int shift = 0;; shift += 7) {
    if (at >= size || shift > 28) return false;
    const uint8_t b = data[at++];
    u |= uint32_t(b & 0x7F) << shift;
    if (!(b & 0x80)) break;
  }
  const int length = int(u >> 1) ^ -int(u & 1);
  if (length <= 0 || uint32_t(length) > kMaxText || size_t(length) > size - at) return false;
  text.assign(reinterpret_cast<const char*>(data + at), size_t(length));
  at += size_t(length);
  return true;
}

// The fields at the head of a journal: the mark, two bytes of version, the build identity as a text and,
// from version 3 on, the game identity. Every version starts so. False when they cannot be read.
bool LeadingFields(const uint8_t* data, size_t size, int& version, std::string& build, std::string& game) {
  size_t at = sizeof kMagic;
  if (size < at + 2 || std::memcmp(data, kMagic, sizeof kMagic) != 0) return false;
  version = data[at] | data[at + 1] << 8;
  at += 2;
  if (!LeadingText(data, size, at, build)) return false;
  return version < 3 || LeadingText(data, size, at, game);
}

}  // namespace

bool replaycheck_Open(JournalReader& reader, const uint8_t* data, size_t size, const std::string& name,
                      std::string& refusal, std::string* note) {
  const std::string mine = journal_BuildIdentity();
  int version = 0;
  std::string build, game;
  if (LeadingFields(data, size, version, build, game)) {
    if (version >= 3 && game != journal_GameIdentity()) {
      refusal = name + " was recorded by another version of the game, " + Printable(game) + " (build " +
                Printable(build) + ")";
      if (version > kVersion) refusal += " (journal format version " + std::to_string(version) + ")";
      refusal += "; this is " + journal_GameIdentity() + " (build " + mine +
                 "), and a journal replays only in a build of the game that recorded it";
      return false;
    }
    if (version < 3 && build != mine) {
      refusal = name + " was recorded by another build of the game, build " + Printable(build);
      if (version < kOldestVersion) refusal += " (journal format version " + std::to_string(version) + ")";
      refusal += "; this is build " + mine + ", and a journal of format version " + std::to_string(version) +
                 " replays only in the build that recorded it";
      return false;
    }
  }
  if (!reader.Open(data, size)) {
    refusal = name + ": " + reader.Error();
    return false;
  }
  if (note) {
    note->clear();
    if (reader.Header().build != mine) {
      *note = name + " was recorded by build " + Printable(reader.Header().build) + "; this is build " + mine +
              " of the same game, " + journal_GameIdentity();
    }
  }
  return true;
}
