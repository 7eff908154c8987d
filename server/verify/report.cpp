// Reads the game's replay report. The report decides what gets ranked, so the reader accepts exactly the
// form the game writes and refuses everything else: no optional spaces, no alternative number forms.
#include <charconv>
#include <cmath>
#include <cstring>

#include "server/verify/build_identity.h"
#include "server/verify/replay.h"

namespace scores {
namespace {

constexpr const char* kFirstLine = "vextrallis replay report 1";

// Splits "a b c" on single spaces into exactly `count` fields, the last taking the rest of the line when
// `restIsText` (a message's text may hold spaces).
bool Fields(const std::string& line, size_t count, bool restIsText, std::vector<std::string>& out) {
  out.clear();
  size_t at = 0;
  while (out.size() + 1 < count) {
    size_t space = line.find(' ', at);
    if (space == std::string::npos) return false;
    out.push_back(line.substr(at, space - at));
    at = space + 1;
  }
  std::string last = line.substr(at);
  if (!restIsText && last.find(' ') != std::string::npos) return false;
  out.push_back(last);
  for (size_t i = 0; i + (restIsText ? 1 : 0) < out.size(); ++i) {
    if (out[i].empty()) return false;  // two spaces in a row, or a space at an end
  }
  return true;
}

// A non-negative decimal integer as printf's %lld writes it: digits only, no sign, no leading zero.
bool Integer(const std::string& s, int64_t& out) {
  if (s.empty() || s.size() > 19 || (s[0] == '0' && s.size() > 1)) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A finite, non-negative number as %.17g writes it (digits, '.', and an exponent).
bool Number(const std::string& s, double& out) {
  if (s.empty() || s[0] < '0' || s[0] > '9') return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == '+' || c == '-')) return false;
  }
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out) && out >= 0;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes the message escaping: printable ASCII stands for itself, "\\" for a backslash, "\xNN" for a byte.
bool Unescape(const std::string& s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c < 0x20 || c > 0x7E) return false;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i + 1 < s.size() && s[i + 1] == '\\') {
      out += '\\';
      i += 1;
    } else if (i + 3 < s.size() && s[i + 1] == 'x' && HexDigit(s[i + 2]) >= 0 && HexDigit(s[i + 3]) >= 0) {
      out += char(HexDigit(s[i + 2]) * 16 + HexDigit(s[i + 3]));
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

bool Hash(const std::string& s) {
  if (s.size() != 16) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// `seen` counts the lines of each key that may appear once: build, frames, hash, end (all required) and
// game (from builds that have a game identity).
bool ParseLine(const std::string& line, ReplayReport& out, int seen[5], std::string& error) {
  std::vector<std::string> f;
  const size_t space = line.find(' ');
  const std::string key = line.substr(0, space);
  if (key == "build" || key == "frames" || key == "hash" || key == "end") {
    const int slot = key == "build" ? 0 : key == "frames" ? 1 : key == "hash" ? 2 : 3;
    if (seen[slot]++) return (error = "\"" + key + "\" appears twice"), false;
    if (!Fields(line, 2, false, f)) return (error = "malformed \"" + key + "\" line"), false;
    const std::string& v = f[1];
    if (slot == 0 && IsBuildIdentity(v)) return out.build = v, true;
    if (slot == 1 && Integer(v, out.frames)) return true;
    if (slot == 2 && Hash(v)) return out.hash = v, true;
    if (slot == 3 && (v == "whole" || v == "cut")) return out.end = v, true;
    return (error = "bad value in the \"" + key + "\" line"), false;
  }
  if (key == "game") {
    if (seen[4]++) return (error = "\"game\" appears twice"), false;
    if (!Fields(line, 2, true, f)) return (error = "malformed \"game\" line"), false;
    if (!IsGameIdentity(f[1])) return (error = "bad value in the \"game\" line"), false;
    out.game = f[1];
    return true;
  }
  if (key == "message") {
    ReportMessage m;
    if (!Fields(line, 4, true, f) || !Integer(f[1], m.frame) || !Number(f[2], m.clock) ||
        !Unescape(f[3], m.text)) {
      return (error = "malformed \"message\" line"), false;
    }
    out.messages.push_back(std::move(m));
    return true;
  }
  if (key == "run") {
    ReportRun r;
    int64_t difficulty = 0;
    if (!Fields(line, 6, false, f) || !Integer(f[1], difficulty) || difficulty < 1 || difficulty > 3 ||
        !Integer(f[2], r.score) || !Integer(f[3], r.frame) || !Number(f[4], r.clock) ||
        !Number(f[5], r.seconds)) {
      return (error = "malformed \"run\" line"), false;
    }
    r.difficulty = int(difficulty);
    out.runs.push_back(r);
    return true;
  }
  error = "unknown line";
  return false;
}

}  // namespace

bool ParseReport(const std::string& text, ReplayReport& out, std::string& error) {
  out = ReplayReport();
  if (text.empty() || text.back() != '\n') return (error = "the report does not end with a newline"), false;
  if (text.compare(0, std::strlen(kFirstLine) + 1, std::string(kFirstLine) + "\n") != 0) {
    return (error = "the report does not start with \"" + std::string(kFirstLine) + "\""), false;
  }
  int seen[5] = {0, 0, 0, 0, 0};
  size_t at = std::strlen(kFirstLine) + 1;
  for (int lineNo = 2; at < text.size(); ++lineNo) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    std::string why;
    if (!ParseLine(line, out, seen, why)) {
      error = "report line " + std::to_string(lineNo) + ": " + why;
      out = ReplayReport();
      return false;
    }
  }
  static const char* const kKeys[4] = {"build", "frames", "hash", "end"};
  for (int i = 0; i < 4; ++i) {
    if (!seen[i]) {
      error = std::string("the report has no \"") + kKeys[i] + "\" line";
      out = ReplayReport();
      return false;
    }
  }
  return true;
}

}  // namespace scores
