// The score server's JSON replies, read into a small tree. Bad input gives a defined "not parsed"; depth
// and size are bounded, so no reply can make the reader recurse or allocate without end.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct OnlineJson {
  enum Type { kNull, kBool, kNumber, kString, kArray, kObject };
  Type type = kNull;
  bool boolean = false;
  double number = 0;
  std::string text;  // UTF-8, escapes resolved
  std::vector<OnlineJson> items;
  std::vector<std::pair<std::string, OnlineJson>> fields;

  // The object's field `key`, or null (also when this is not an object).
  const OnlineJson* Get(const char* key) const;
  // A string field's text; "" when missing or not a string.
  std::string Text(const char* key) const;
  // An integral number field; false when missing, not a number or not a whole one.
  bool Int(const char* key, int64_t& out) const;
};

// Parses the whole of `text` (one value, blanks around it); false when it is not JSON.
bool online_ParseJson(const std::string& text, OnlineJson& out);
