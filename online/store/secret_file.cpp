// The secret file's text (see secret_file.h): every field once, in any order, and nothing else.
#include "online/store/secret_file.h"

#include <cstdlib>

namespace {

// Either case is accepted, so online_IsSecret takes upper-case secrets too.
bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// No control characters: the name and address are single lines of text.
bool IsLine(const std::string& text) {
  // Bytes from 0x80 upward pass, so UTF-8 names are accepted. Only bytes below 0x20 and DEL are
  // refused.
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

bool online_IsSecret(const std::string& text) {
  // The length is tested first, so text of the wrong size fails without a scan.
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!IsHex(c)) return false;
  }
  return true;
}

// The fields are written in a fixed order, each ending in "\n". The parser needs that final
// newline: a last line without one is refused.
std::string online_FormatSecret(const OnlineSecret& s) {
  return "vextrallis-online 1\nserver " + s.server + "\nplayer " + std::to_string(s.player) + "\nname " + s.name +
         "\nsecret " + s.secret + "\non " + (s.on ? "1" : "0") + "\n";
}

bool online_ParseSecret(const std::string& text, OnlineSecret& out) {
  out = OnlineSecret();
  OnlineSecret s;
  int seen = 0;  // one bit per field
  size_t at = 0;
  bool first = true;
  // The first line must be the exact header. Each later line is split at its first space, so "name
  // Nova Star" gives the name "Nova Star".
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;  // cut short: the last line has no end
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (first) {
      if (line != "vextrallis-online 1") return false;
      first = false;
      continue;
    }
    const size_t space = line.find(' ');
    // Lines are cut at "\n" before this check, so the "\r" left by a CRLF file makes the whole
    // text fail.
    if (space == std::string::npos || !IsLine(line)) return false;
    const std::string key = line.substr(0, space), value = line.substr(space + 1);
    int bit;
    if (key == "server") {
      bit = 1;
      s.server = value;
    } else if (key == "player") {
      bit = 2;
      // At most 15 digits, so strtoll cannot overflow. "0" parses here but is refused below by
      // player <= 0.
      if (value.empty() || value.size() > 15 || value.find_first_not_of("0123456789") != std::string::npos) return false;
      s.player = std::strtoll(value.c_str(), nullptr, 10);
    } else if (key == "name") {
      bit = 4;
      s.name = value;
    } else if (key == "secret") {
      bit = 8;
      s.secret = value;
    } else if (key == "on") {
      bit = 16;
      if (value != "0" && value != "1") return false;
      s.on = value == "1";
    } else {
      return false;
    }
    if (seen & bit) return false;
    seen |= bit;
  }
  // `first` still being true means the text was empty. 31 is all five bits.
  if (first || seen != 31 || s.server.empty() || s.name.empty() || s.player <= 0 || !online_IsSecret(s.secret)) {
    return false;
  }
  // `out` is written only here, on success.
  out = s;
  return true;
}
