// The identities in a journal's header, read without the game's reader: the server only needs to know
// which program to replay it with, and the replay itself checks everything else.
#include <cstdint>
#include <cstring>

#include "host/journal/journal_format.h"
#include "server/verify/build_identity.h"
#include "server/verify/replay.h"

namespace scores {
namespace {

// A text: a zigzag LEB128 length of at most 32 bits (5 bytes), then that many bytes. `what` names it in
// the error.
bool Text(const std::string& journal, size_t& at, std::string& out, const char* what, std::string& error) {
  uint32_t raw = 0;
  for (int shift = 0;; shift += 7) {
    if (at >= journal.size()) {
      error = "not a journal (truncated in its header)";
      return false;
    }
    const uint8_t b = static_cast<uint8_t>(journal[at++]);
    if (shift == 28 && b > 0x0F) {
      error = std::string("not a journal (damaged header: ") + what + ")";
      return false;
    }
    raw |= uint32_t(b & 0x7F) << shift;
    if (!(b & 0x80)) break;
  }
  const int64_t length = (raw & 1) ? -int64_t(raw >> 1) - 1 : int64_t(raw >> 1);
  if (length < 0 || length > 1024) {
    error = std::string("not a journal (damaged header: ") + what + ")";
    return false;
  }
  if (journal.size() - at < size_t(length)) {
    error = "not a journal (truncated in its header)";
    return false;
  }
  out.assign(journal, at, size_t(length));
  at += size_t(length);
  return true;
}

}  // namespace

bool JournalBuild(const std::string& journal, JournalOrigin& origin, std::string& error) {
  origin = JournalOrigin();
  if (journal.size() < sizeof journal::kMagic ||
      std::memcmp(journal.data(), journal::kMagic, sizeof journal::kMagic) != 0) {
    error = "not a journal (it does not start with the journal mark)";
    return false;
  }
  size_t at = sizeof journal::kMagic;
  if (journal.size() < at + 2) {
    error = "not a journal (truncated in its header)";
    return false;
  }
  const int version = static_cast<unsigned char>(journal[at]) | static_cast<unsigned char>(journal[at + 1]) << 8;
  at += 2;
  if (version < journal::kOldestVersion || version > journal::kVersion) {
    error = "a journal of format version " + std::to_string(version) + ", which this server does not read";
    return false;
  }
  JournalOrigin read;
  read.version = version;
  if (!Text(journal, at, read.build, "build identity", error)) return false;
  if (!IsBuildIdentity(read.build)) {
    error = "not a journal (damaged header: build identity)";
    return false;
  }
  // From version 3 the game follows; a journal that leaves it empty belongs to its build alone.
  if (version >= 3) {
    if (!Text(journal, at, read.game, "game identity", error)) return false;
    if (!read.game.empty() && !IsGameIdentity(read.game)) {
      error = "not a journal (damaged header: game identity)";
      return false;
    }
  }
  origin = std::move(read);
  return true;
}

}  // namespace scores
