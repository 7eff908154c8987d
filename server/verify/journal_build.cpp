// The build identity in a journal's header, read without the game's reader: the server only needs to
// know which program to replay it with, and the replay itself checks everything else.
#include <cstdint>
#include <cstring>

#include "server/verify/build_identity.h"
#include "server/verify/replay.h"

namespace scores {

bool JournalBuild(const std::string& journal, std::string& build, std::string& error) {
  static const char kMark[8] = {'V', 'X', 'J', 'O', 'U', 'R', 'N', '\n'};
  build.clear();
  if (journal.size() < sizeof kMark || std::memcmp(journal.data(), kMark, sizeof kMark) != 0) {
    error = "not a journal (it does not start with the journal mark)";
    return false;
  }
  size_t at = sizeof kMark;
  if (journal.size() < at + 2) {
    error = "not a journal (truncated in its header)";
    return false;
  }
  const unsigned version = static_cast<unsigned char>(journal[at]) | static_cast<unsigned char>(journal[at + 1]) << 8;
  at += 2;
  if (version != 1 && version != 2) {
    error = "a journal of format version " + std::to_string(version) + ", which this server does not read";
    return false;
  }
  // The length: a zigzag LEB128 varint of at most 32 bits (5 bytes).
  uint32_t raw = 0;
  for (int shift = 0;; shift += 7) {
    if (at >= journal.size()) {
      error = "not a journal (truncated in its header)";
      return false;
    }
    const uint8_t b = static_cast<uint8_t>(journal[at++]);
    if (shift == 28 && b > 0x0F) {
      error = "not a journal (damaged header: build identity)";
      return false;
    }
    raw |= uint32_t(b & 0x7F) << shift;
    if (!(b & 0x80)) break;
  }
  const int64_t length = (raw & 1) ? -int64_t(raw >> 1) - 1 : int64_t(raw >> 1);
  if (length < 0 || length > 1024) {
    error = "not a journal (damaged header: build identity)";
    return false;
  }
  if (journal.size() - at < size_t(length)) {
    error = "not a journal (truncated in its header)";
    return false;
  }
  build.assign(journal, at, size_t(length));
  if (!IsBuildIdentity(build)) {
    build.clear();
    error = "not a journal (damaged header: build identity)";
    return false;
  }
  return true;
}

}  // namespace scores
