// UTF-8 and UTF-16 for the Windows calls that take wide strings: the program keeps its paths and texts in
// UTF-8 and converts at each call.
#pragma once
#include <cstddef>
#include <cwchar>
#include <string>

std::wstring host_Wide(const std::string& utf8);
std::string host_Utf8(const wchar_t* wide, size_t length);
inline std::string host_Utf8(const std::wstring& wide) { return host_Utf8(wide.data(), wide.size()); }
inline std::string host_Utf8(const wchar_t* wide) { return host_Utf8(wide, std::wcslen(wide)); }
