/*
 * Converts between UTF-8 and UTF-16 with the Windows code-page calls, each in two passes: the
 * first measures the result, the second fills a string of exactly that size.
 */
#include "host/platform/win32_wide.h"

#include <windows.h>

std::wstring host_Wide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  // The length is passed explicitly, so embedded zeros pass through; a failing call returns 0 and
  // yields an empty string.
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring out(size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), &out[0], n);
  return out;
}

std::string host_Utf8(const wchar_t* wide, size_t length) {
  if (length == 0) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, wide, int(length), nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide, int(length), &out[0], n, nullptr, nullptr);
  return out;
}
