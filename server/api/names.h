// Player names: what the board shows, so each must be readable text that cannot disguise itself as
// another name or reorder the row it sits in.
#pragma once
#include <string>

namespace scores {

// True when `name` is acceptable; otherwise false with `reason` saying why, in words for the player.
bool ValidName(const std::string& name, std::string& reason);

// The form two names are compared in for uniqueness: simple case folding of ASCII, Latin-1,
// Latin Extended-A, Greek and Cyrillic (plus the Kelvin, Ohm and Angstrom signs), as UTF-8.
// `name` must be valid UTF-8 (ValidName passed).
std::string NameKey(const std::string& name);

}  // namespace scores
