// The client's files beside the state file (the secret, the world cache, the outbox folder), read and
// written on its worker thread. Names are UTF-8; each platform turns them into its own (posix_files.cpp,
// win32_files.cpp).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// The whole file, at most `limit` bytes; false when it cannot be read or is larger.
bool online_ReadFile(const std::string& path, std::string& out, size_t limit);
// Writes `bytes` to a temporary file beside `path` (readable by its owner only: mode 0600 on POSIX
// systems) and renames it into place, so a reader sees the old file or the new one, never a part. False
// when it could not be written; the old file is then left as it was.
bool online_WritePrivateFile(const std::string& path, const std::string& bytes);
// Makes the folder (mode 0700 on POSIX systems) unless it exists; false when there is none afterwards.
bool online_MakePrivateFolder(const std::string& path);
// The names in a folder, without "." and ".."; false when it cannot be read.
bool online_ListFolder(const std::string& path, std::vector<std::string>& names);
// Seconds since the file was last written; negative when it cannot be told.
double online_FileAgeSeconds(const std::string& path);
