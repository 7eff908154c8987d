// What a build identity may look like: the game prints a hex hash (or a fixed word when the linker
// stamped none); anything with spaces or control bytes could not be a line of the report or a log.
#pragma once
#include <string>

namespace scores {

inline bool IsBuildIdentity(const std::string& s) {
  if (s.empty() || s.size() > 1024) return false;
  for (char c : s) {
    if (c <= 0x20 || c > 0x7E) return false;
  }
  return true;
}

}  // namespace scores
