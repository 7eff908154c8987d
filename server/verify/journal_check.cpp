// The upload's check (see journal_check.h).
#include "server/verify/journal_check.h"

#include <cstdint>

#include "host/journal/journal_reader.h"

namespace scores {

bool CheckJournal(const std::string& journal, const GameBuilds& builds, std::string& reason) {
  // Who recorded it comes first, from the header alone, as in the game: another game's journal (whose
  // records this reader may not know) is named as such rather than as damaged. A header that cannot be
  // read is left to the reader, which says where it fails.
  JournalOrigin origin;
  std::string headerError;
  if (JournalBuild(journal, origin, headerError) && builds.Choose(origin).empty()) {
    reason = NotHeldReason(origin);
    return false;
  }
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
  // The reader took a header the server's own reading refused (a build identity with spaces, say): no
  // held build can have recorded it.
  if (!headerError.empty()) {
    reason = headerError;
    return false;
  }
  return true;
}

}  // namespace scores
