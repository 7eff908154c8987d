// Strict UTF-8 decoding for text from clients: no overlong forms, no surrogates, nothing past U+10FFFF.
#pragma once
#include <string>
#include <vector>

namespace scores {

// False when `text` is not valid UTF-8.
bool DecodeUtf8(const std::string& text, std::vector<char32_t>& out);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace scores
