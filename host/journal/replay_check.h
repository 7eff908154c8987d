// The checks a journal passes before it is replayed: it must come from this game (from format version 3,
// the same game identity, whatever build or platform recorded it; before, this very build), and be whole
// enough to read. Shared by VX_REPLAY and by --watch, which checks the player's file before it sets up a
// replay of it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class JournalReader;

// Opens `data` in `reader` for this build to replay. The game (or, before version 3, the build) that
// recorded it is compared first, from the header's leading fields alone, so that another game's journal
// (whose records this build may not know) is named as such rather than as damaged. False with the refusal
// in `refusal` (one line naming the journal as `name`, and both games and builds when they differ). When
// it opens and another build of the same game recorded it, `note` (if given) gets a line saying so, for
// bug reports; otherwise it is emptied.
bool replaycheck_Open(JournalReader& reader, const uint8_t* data, size_t size, const std::string& name,
                      std::string& refusal, std::string* note = nullptr);
