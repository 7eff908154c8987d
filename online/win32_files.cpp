// The client's files on Windows, by their wide names: a file made in the player's own folder is theirs
// already (the folder's permissions pass to it), so nothing more is set on it.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <ctime>

#include "host/platform.h"
#include "online/files.h"

namespace {

// The first call measures the wide length and the second converts. A measured length of 0 gives an
// empty string.
std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring out(size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), &out[0], n);
  return out;
}

// With length -1 the count includes the terminating null. The buffer holds it, and the resize then
// drops it. A count of 1 or less gives "".
std::string Utf8(const wchar_t* wide) {
  int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size_t(n > 1 ? n : 1), '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide, -1, &out[0], n, nullptr, nullptr);
  out.resize(n > 1 ? size_t(n - 1) : 0);
  return out;
}

}  // namespace

bool online_WritePrivateFile(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  // _O_BINARY keeps the bytes unchanged. _O_NOINHERIT keeps the handle from child processes, and
  // the mode matters only when the file is created.
  int fd = _wopen(Wide(temp).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (fd < 0) return false;
  bool ok = host_WriteRaw(fd, bytes.data(), bytes.size());
  // _commit flushes the data to disk before the rename puts the file in place.
  ok = ok && _commit(fd) == 0;
  // The close runs even after a failed step, and its own failure also counts.
  ok = _close(fd) == 0 && ok;
  // On any failure the temporary file is removed and the old file at `path` is left untouched.
  if (!ok || !host_ReplaceFile(temp, path)) {
    host_RemoveFile(temp);
    return false;
  }
  return true;
}

bool online_MakePrivateFolder(const std::string& path) {
  // Creation fails on an existing path; then only an existing folder counts as success.
  if (CreateDirectoryW(Wide(path).c_str(), nullptr)) return true;
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool online_ListFolder(const std::string& path, std::vector<std::string>& names) {
  names.clear();
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(Wide(path + "\\*").c_str(), &found);
  // Nothing found counts as an empty folder, while any other error is a failure.
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    const std::string name = Utf8(found.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

double online_FileAgeSeconds(const std::string& path) {
  struct _stat64 st;
  if (_wstat64(Wide(path).c_str(), &st) != 0) return -1;
  // A file time later than now also gives a negative age.
  return std::difftime(std::time(nullptr), time_t(st.st_mtime));
}
