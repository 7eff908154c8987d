// The checks a journal passes before it is replayed: it must come from this very build, and be whole
// enough to read. Shared by VX_REPLAY and by --watch, which checks the player's file before it sets up a
// replay of it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class JournalReader;

// Opens `data` in `reader` for this build to replay. The build that recorded it is compared first, from
// the header's leading fields alone, so that a journal of another build (whose records this build may not
// know) is named as such rather than as damaged. False with the refusal in `refusal` (one line naming the
// journal as `name`, and both builds when they differ).
bool replaycheck_Open(JournalReader& reader, const uint8_t* data, size_t size, const std::string& name,
                      std::string& refusal);
