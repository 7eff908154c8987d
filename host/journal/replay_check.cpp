// Whether a journal can be replayed by this build (see replay_check.h).
#include "host/journal/replay_check.h"

#include <cstring>

#include "host/journal/journal.h"
#include "host/journal/journal_format.h"
#include "host/journal/journal_reader.h"

using namespace journal;

namespace {

// The format version and the build identity at the head of a journal: the mark, two bytes of version and
// the identity as a text. Every version starts so. False when they cannot be read.
bool LeadingFields(const uint8_t* data, size_t size, int& version, std::string& build) {
  size_t at = sizeof kMagic;
  if (size < at + 2 || std::memcmp(data, kMagic, sizeof kMagic) != 0) return false;
  version = data[at] | data[at + 1] << 8;
  at += 2;
  uint32_t u = 0;
  for (int shift = 0;; shift += 7) {
    if (at >= size || shift > 28) return false;
    const uint8_t b = data[at++];
    u |= uint32_t(b & 0x7F) << shift;
    if (!(b & 0x80)) break;
  }
  const int length = int(u >> 1) ^ -int(u & 1);
  if (length <= 0 || uint32_t(length) > kMaxText || size_t(length) > size - at) return false;
  build.assign(reinterpret_cast<const char*>(data + at), size_t(length));
  return true;
}

}  // namespace

bool replaycheck_Open(JournalReader& reader, const uint8_t* data, size_t size, const std::string& name,
                      std::string& refusal) {
  const std::string mine = journal_BuildIdentity();
  int version = 0;
  std::string build;
  if (LeadingFields(data, size, version, build) && build != mine) {
    refusal = name + " was recorded by another build of the game, build " + Printable(build);
    if (version < kOldestVersion || version > kVersion) {
      refusal += " (journal format version " + std::to_string(version) + ")";
    }
    refusal += "; this is build " + mine + ", and a journal replays only in the build that recorded it";
    return false;
  }
  if (!reader.Open(data, size)) {
    refusal = name + ": " + reader.Error();
    return false;
  }
  return true;
}
