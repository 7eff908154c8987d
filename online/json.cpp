// A recursive-descent reader of JSON (RFC 8259): objects, arrays, strings with every escape (surrogate
// pairs joined into one UTF-8 sequence), numbers, true, false and null.
#include "online/json.h"

#include <cmath>
#include <cstdlib>

namespace {

// Value fails above this depth and each object or array level adds one: 33 nested arrays parse, 34
// fail rather than deepen the stack.
constexpr int kMaxDepth = 32;

class Reader {
 public:
  // Keeps a reference, so the text must outlive the Reader; online_ParseJson's argument lives
  // through the whole parse.
  explicit Reader(const std::string& text) : s_(text) {}

  // Anything but blanks after the one value fails, e.g. "{} x".
  bool Whole(OnlineJson& out) {
    if (!Value(out, 0)) return false;
    Blanks();
    return at_ == s_.size();
  }

 private:
  void Blanks() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) ++at_;
  }
  bool Word(const char* word) {
    size_t n = 0;
    while (word[n]) ++n;
    // Near the end compare sees a shorter piece, so a cut "tru" is unequal and fails.
    if (s_.compare(at_, n, word) != 0) return false;
    at_ += n;
    return true;
  }

  bool Value(OnlineJson& out, int depth) {
    if (depth > kMaxDepth) return false;
    Blanks();
    if (at_ >= s_.size()) return false;
    // The first character picks the kind; anything unrecognized goes to Number, which rejects it.
    const char c = s_[at_];
    if (c == '{') return Object(out, depth);
    if (c == '[') return Array(out, depth);
    if (c == '"') {
      out.type = OnlineJson::kString;
      return String(out.text);
    }
    if (c == 't' || c == 'f') {
      out.type = OnlineJson::kBool;
      // The flag is set before the word is checked; a failed word fails the whole parse, so it is
      // never read.
      out.boolean = c == 't';
      return Word(c == 't' ? "true" : "false");
    }
    if (c == 'n') {
      out.type = OnlineJson::kNull;
      return Word("null");
    }
    return Number(out);
  }

  bool Object(OnlineJson& out, int depth) {
    out.type = OnlineJson::kObject;
    ++at_;
    Blanks();
    if (at_ < s_.size() && s_[at_] == '}') {
      ++at_;
      return true;
    }
    for (;;) {
      Blanks();
      std::pair<std::string, OnlineJson> field;
      // Keys must be strings; duplicate keys are all kept in order and Get returns the first.
      if (at_ >= s_.size() || s_[at_] != '"' || !String(field.first)) return false;
      Blanks();
      if (at_ >= s_.size() || s_[at_] != ':') return false;
      ++at_;
      if (!Value(field.second, depth + 1)) return false;
      out.fields.push_back(std::move(field));
      Blanks();
      if (at_ >= s_.size()) return false;
      if (s_[at_] == '}') {
        ++at_;
        return true;
      }
      // After a value only ',' or '}' may follow; a trailing comma fails because the next pass
      // needs a quote.
      if (s_[at_++] != ',') return false;
    }
  }

  bool Array(OnlineJson& out, int depth) {
    out.type = OnlineJson::kArray;
    ++at_;
    Blanks();
    if (at_ < s_.size() && s_[at_] == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      OnlineJson item;
      if (!Value(item, depth + 1)) return false;
      out.items.push_back(std::move(item));
      Blanks();
      if (at_ >= s_.size()) return false;
      if (s_[at_] == ']') {
        ++at_;
        return true;
      }
      if (s_[at_++] != ',') return false;
    }
  }

  bool Number(OnlineJson& out) {
    const size_t start = at_;
    if (at_ < s_.size() && s_[at_] == '-') ++at_;
    const size_t digits = at_;
    while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
    // Needs at least one digit and no leading zero: "0" and "-0" pass, "012" and "-" fail.
    // s_[digits] is read only when a digit was found.
    if (at_ == digits || (s_[digits] == '0' && at_ - digits > 1)) return false;
    if (at_ < s_.size() && s_[at_] == '.') {
      const size_t fraction = ++at_;
      while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
      if (at_ == fraction) return false;
    }
    if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
      ++at_;
      if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
      const size_t exponent = at_;
      while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
      if (at_ == exponent) return false;
    }
    out.type = OnlineJson::kNumber;
    // The substring stops strtod at the checked end of the number.
    out.number = std::strtod(s_.substr(start, at_ - start).c_str(), nullptr);
    return true;
  }

  // Reads exactly four hex digits, advancing past each; "00e9" gives 0xE9, a fifth character is
  // left unread.
  bool Hex4(unsigned& out) {
    if (at_ + 4 > s_.size()) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = s_[at_++];
      out <<= 4;
      if (c >= '0' && c <= '9') {
        out |= unsigned(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        out |= unsigned(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        out |= unsigned(c - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  // cp is at most 0x10FFFF here, from a joined pair; e.g. 0xE9 gives the bytes C3 A9.
  static void Utf8(unsigned cp, std::string& out) {
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }

  bool String(std::string& out) {
    ++at_;  // the opening quote
    for (;;) {
      if (at_ >= s_.size()) return false;
      const unsigned char c = static_cast<unsigned char>(s_[at_++]);
      if (c == '"') return true;
      // Raw control characters must be escaped inside a string, so one fails the parse.
      if (c < 0x20) return false;
      if (c != '\\') {
        out += char(c);
        continue;
      }
      if (at_ >= s_.size()) return false;
      const char e = s_[at_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned cp;
          if (!Hex4(cp)) return false;
          // A high surrogate followed by a low one is one character; a lone one is kept as U+FFFD.
          if (cp >= 0xD800 && cp < 0xDC00 && s_.compare(at_, 2, "\\u") == 0) {
            const size_t back = at_;
            at_ += 2;
            unsigned low;
            // A bad second escape fails the whole string, not just the pair.
            if (!Hex4(low)) return false;
            if (low >= 0xDC00 && low < 0xE000) {
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else {
              // Rewinds so the escape after a lone high surrogate is read again as its own
              // character.
              at_ = back;
              cp = 0xFFFD;
            }
          } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
          }
          Utf8(cp, out);
          break;
        }
        default:
          return false;
      }
    }
  }

  const std::string& s_;
  size_t at_ = 0;
};

}  // namespace

// A linear search, so the first of duplicate keys wins.
const OnlineJson* OnlineJson::Get(const char* key) const {
  if (type != kObject) return nullptr;
  for (const auto& field : fields) {
    if (field.first == key) return &field.second;
  }
  return nullptr;
}

std::string OnlineJson::Text(const char* key) const {
  const OnlineJson* value = Get(key);
  return value && value->type == kString ? value->text : std::string();
}

bool OnlineJson::Int(const char* key, int64_t& out) const {
  const OnlineJson* value = Get(key);
  // Below 2^53, so each whole value converts exactly; the negated test also rejects NaN. 3.0 gives
  // 3, 3.5 and 1e16 give false.
  if (!value || value->type != kNumber || !(std::fabs(value->number) < 9e15) ||
      value->number != std::floor(value->number)) {
    return false;
  }
  out = int64_t(value->number);
  return true;
}

bool online_ParseJson(const std::string& text, OnlineJson& out) {
  // Cleared first so no earlier tree mixes in; after a failure out may still hold what was read
  // before the error.
  out = OnlineJson();
  return Reader(text).Whole(out);
}
