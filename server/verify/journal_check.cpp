// The upload's check (see journal_check.h).
#include "server/verify/journal_check.h"

#include <cstdint>

#include "host/journal/journal_reader.h"

namespace scores {

bool CheckJournal(const std::string& journal, const GameBuilds& builds, std::string& reason) {
  JournalReader reader;
  if (!reader.Open(reinterpret_cast<const uint8_t*>(journal.data()), journal.size())) {
    reason = reader.Error();
    return false;
  }
  // A client uploads what its recording has flushed, which ends at a frame's end; a journal that stops
  // inside a frame lost bytes on the way.
  if (reader.Cut()) {
    reason = "it stops inside frame " + std::to_string(reader.Frames() + 1) + " (cut inside a record or a frame)";
    return false;
  }
  const std::string& build = reader.Header().build;
  if (builds.Find(build).empty()) {
    reason = "recorded by a build this server does not hold (build " + journal::Printable(build) + ")";
    return false;
  }
  return true;
}

}  // namespace scores
