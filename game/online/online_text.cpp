#include "game/online/online_text.h"

namespace {

// Decodes one UTF-8 sequence at `s` (of `left` bytes); its code point, or -1 for a byte that starts none.
// `used` gets the bytes it took (1 for a bad byte).
int DecodeOne(const unsigned char* s, int left, int& used) {
  used = 1;
  const unsigned char b = s[0];
  int n, cp;
  if (b < 0x80) return b;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 1;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 2;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 3;
    cp = b & 0x07;
  } else {
    return -1;
  }
  if (left < n + 1) return -1;
  for (int i = 1; i <= n; ++i) {
    if ((s[i] & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (s[i] & 0x3F);
  }
  // Over-long forms, surrogates and code points past Unicode's end are not characters.
  if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return -1;
  }
  used = n + 1;
  return cp;
}

}  // namespace

int online_DrawableText(const char* utf8, int length, char* out, int room) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
  int at = 0, n = 0;
  while (at < length) {
    int used;
    const int cp = DecodeOne(s + at, length - at, used);
    at += used;
    const char* put = "?";
    char one[2] = {0, 0};
    if (cp == 0x2026) {
      put = "...";
    } else if (cp >= 0 && cp < 32) {
      put = " ";
    } else if (cp >= 32 && cp <= 126) {
      one[0] = char(cp);
      put = one;
    }
    for (; *put && n < room; ++put) out[n++] = *put;
    if (n >= room) break;
  }
  out[n] = 0;
  return n;
}
