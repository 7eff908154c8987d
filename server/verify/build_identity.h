// What a build identity and a game identity may look like. The game prints a build identity as a hex
// hash (or a fixed word when the linker stamped none) and a game identity as "VERSION logic N data HASH";
// anything with control bytes (or, in a build identity, spaces) could not be a line of the report or a log.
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

// Printable ASCII with single spaces inside, none at either end.
inline bool IsGameIdentity(const std::string& s) {
  if (s.empty() || s.size() > 1024 || s.front() == ' ' || s.back() == ' ') return false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] < 0x20 || s[i] > 0x7E || (s[i] == ' ' && s[i + 1] == ' ')) return false;
  }
  return true;
}

}  // namespace scores
