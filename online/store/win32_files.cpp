// The client's files on Windows, by their wide names: a file made in the player's own folder is theirs
// already (the folder's permissions pass to it), so nothing more is set on it.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <ctime>

#include "host/platform/platform.h"
#include "host/platform/win32_wide.h"
#include "online/store/files.h"

bool online_WritePrivateFile(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  // _O_BINARY stops newline translation so the bytes land as given. _O_NOINHERIT keeps the handle
  // out of child processes. The permission bits matter only when the file is created, and they
  // leave it writable.
  int fd = _wopen(host_Wide(temp).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (fd < 0) return false;
  bool ok = host_WriteRaw(fd, bytes.data(), bytes.size());
  // The data is flushed to disk before the rename, so the file that replaces `path` is whole.
  ok = ok && _commit(fd) == 0;
  // The handle is closed even after a failed step, and a failed close also counts as failure.
  ok = _close(fd) == 0 && ok;
  if (!ok || !host_ReplaceFile(temp, path)) {
    // Removing the temporary file lets a later write start afresh, while the old file at `path`
    // stays as it was.
    host_RemoveFile(temp);
    return false;
  }
  return true;
}

bool online_MakePrivateFolder(const std::string& path) {
  // CreateDirectoryW fails when the path already exists; success then depends on that path being a
  // folder.
  if (CreateDirectoryW(host_Wide(path).c_str(), nullptr)) return true;
  const DWORD attributes = GetFileAttributesW(host_Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool online_ListFolder(const std::string& path, std::vector<std::string>& names) {
  names.clear();
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(host_Wide(path + "\\*").c_str(), &found);
  // A search that finds nothing counts as an empty folder; any other error is a failure.
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    const std::string name = host_Utf8(found.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

double online_FileAgeSeconds(const std::string& path) {
  struct _stat64 st;
  if (_wstat64(host_Wide(path).c_str(), &st) != 0) return -1;
  // A modification time in the future also gives a negative age.
  return std::difftime(std::time(nullptr), time_t(st.st_mtime));
}
