// Name rules. Every rejected character is one that shows as nothing, as something else, or changes the
// direction of the text around it: a name made with one could pass for another player's, look empty,
// or scramble the board's row.
#include "server/api/names.h"

#include <vector>

#include "server/api/utf8_decode.h"

namespace scores {
namespace {

constexpr size_t kMaxNameChars = 16;

struct Range {
  char32_t first, last;
};

bool InRanges(char32_t c, const Range* ranges, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (c >= ranges[i].first && c <= ranges[i].last) return true;
  }
  return false;
}

bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// Marks and overrides that change the direction of the text after them.
bool IsDirectionControl(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// Format characters (general category Cf) and the other characters that draw nothing: joiners,
// variation selectors, fillers and the blank braille pattern.
bool IsInvisible(char32_t c) {
  static const Range kRanges[] = {
      {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},   {0x06DD, 0x06DD},
      {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x115F, 0x1160},
      {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200D},   {0x2060, 0x2065},
      {0x206A, 0x206F},   {0x2800, 0x2800},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},
      {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
      {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
      {0xE0000, 0xE0FFF},
  };
  return InRanges(c, kRanges, sizeof kRanges / sizeof kRanges[0]);
}

// Spaces other than the ordinary one: they look like it but compare differently.
bool IsOtherSpace(char32_t c) {
  return c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool IsNoncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }

char32_t Fold(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c == 0x00B5) return 0x03BC;                                        // micro sign -> mu
  if (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) return c + 32;         // Latin-1 capitals
  if (c >= 0x0100 && c <= 0x017F) {                                      // Latin Extended-A
    if (c == 0x0130 || c == 0x0131 || c == 0x0138 || c == 0x0149) return c;  // no simple folding
    if (c == 0x0178) return 0x00FF;
    if (c == 0x017F) return 's';
    const bool oddUpper = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
    if (oddUpper) return (c & 1) ? c + 1 : c;
    return (c & 1) ? c : c + 1;
  }
  if (c >= 0x0370 && c <= 0x03FF) {                                      // Greek
    switch (c) {
      case 0x0370: case 0x0372: case 0x0376: return c + 1;
      case 0x037F: return 0x03F3;
      case 0x0386: return 0x03AC;
      case 0x038C: return 0x03CC;
      case 0x038E: case 0x038F: return c + 0x3F;
      case 0x03C2: return 0x03C3;
      case 0x03CF: return 0x03D7;
      case 0x03D0: return 0x03B2;
      case 0x03D1: return 0x03B8;
      case 0x03D5: return 0x03C6;
      case 0x03D6: return 0x03C0;
      case 0x03F0: return 0x03BA;
      case 0x03F1: return 0x03C1;
      case 0x03F4: return 0x03B8;
      case 0x03F5: return 0x03B5;
      case 0x03F7: case 0x03FA: return c + 1;
      case 0x03F9: return 0x03F2;
      default: break;
    }
    if (c >= 0x0388 && c <= 0x038A) return c + 0x25;
    if ((c >= 0x0391 && c <= 0x03A1) || (c >= 0x03A3 && c <= 0x03AB)) return c + 32;
    if (c >= 0x03D8 && c <= 0x03EF) return c | 1;
    if (c >= 0x03FD && c <= 0x03FF) return c - 0x82;
    return c;
  }
  if (c == 0x0345) return 0x03B9;  // combining ypogegrammeni folds to iota
  if (c >= 0x0400 && c <= 0x052F) {                                      // Cyrillic
    if (c <= 0x040F) return c + 80;
    if (c <= 0x042F) return c + 32;
    if ((c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF) || (c >= 0x04D0 && c <= 0x052F))
      return c | 1;
    if (c == 0x04C0) return 0x04CF;
    if (c >= 0x04C1 && c <= 0x04CE) return (c & 1) ? c + 1 : c;
    return c;
  }
  if (c == 0x2126) return 0x03C9;  // Ohm sign
  if (c == 0x212A) return 'k';     // Kelvin sign
  if (c == 0x212B) return 0x00E5;  // Angstrom sign
  return c;
}

}  // namespace

bool ValidName(const std::string& name, std::string& reason) {
  std::vector<char32_t> cs;
  if (!DecodeUtf8(name, cs)) {
    reason = "the name is not valid UTF-8";
    return false;
  }
  if (cs.empty()) {
    reason = "the name is empty";
    return false;
  }
  if (cs.size() > kMaxNameChars) {
    reason = "the name is longer than " + std::to_string(kMaxNameChars) + " characters";
    return false;
  }
  for (char32_t c : cs) {
    if (IsControl(c)) {
      reason = "the name contains a control character";
      return false;
    }
    if (IsDirectionControl(c)) {
      reason = "the name contains a text direction control";
      return false;
    }
    if (IsInvisible(c)) {
      reason = "the name contains an invisible character";
      return false;
    }
    if (IsOtherSpace(c)) {
      reason = "the name contains a space other than the ordinary one";
      return false;
    }
    if (IsNoncharacter(c)) {
      reason = "the name contains a noncharacter";
      return false;
    }
  }
  if (cs.front() == ' ' || cs.back() == ' ') {
    reason = "the name starts or ends with a space";
    return false;
  }
  return true;
}

std::string NameKey(const std::string& name) {
  std::vector<char32_t> cs;
  DecodeUtf8(name, cs);
  std::string key;
  for (char32_t c : cs) AppendUtf8(key, Fold(c));
  return key;
}

}  // namespace scores
