// --watch's scratch folder and replaying process on Windows: a new folder under GetTempPathW, removed with
// the wide-character calls; this program started again with CreateProcessW in that folder, given this
// process's standard handles.
#include <windows.h>

#include <cwchar>

#include "host/watch/watch_process.h"
#include "host/platform/win32_wide.h"

namespace {

// The system's text for an error code, on one line.
std::string Reason(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason = n && text ? std::wstring(text, n) : L"error " + std::to_wstring(code);
  if (text) LocalFree(text);
  while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L'.')) {
    reason.pop_back();
  }
  return host_Utf8(reason);
}

void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        SetFileAttributesW(path.c_str(), found.dwFileAttributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
      }
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW(path.c_str());
      } else if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        RemoveDirectoryW(path.c_str());  // a junction or a link to a folder: only the link goes
      } else {
        RemoveTree(path);
      }
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

// This program's file, by its wide name (any length).
std::wstring ProgramFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, &path[0], DWORD(path.size()));
    if (n == 0) return std::wstring();
    if (n < path.size()) return path.substr(0, n);
    if (path.size() >= 32768) return std::wstring();
    path.resize(path.size() * 2);
  }
}

// A standard handle the replay can inherit, or null when this process has none.
HANDLE Inheritable(DWORD which) {
  HANDLE h = GetStdHandle(which);
  if (!h || h == INVALID_HANDLE_VALUE || GetFileType(h) == FILE_TYPE_UNKNOWN) return nullptr;
  SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return h;
}

}  // namespace

bool watch_MakeScratchFolder(std::string& folder, std::string& error) {
  wchar_t temp[MAX_PATH + 2];
  const DWORD n = GetTempPathW(MAX_PATH + 2, temp);
  if (n == 0 || n > MAX_PATH + 1) {
    error = "no folder for temporary files: " + Reason(GetLastError());
    return false;
  }
  std::wstring base(temp, n);  // ends with a backslash
  const unsigned long long seed = (unsigned long long)GetCurrentProcessId() << 20 ^ GetTickCount64();
  for (unsigned i = 0; i < 100; ++i) {
    wchar_t name[64];
    std::swprintf(name, sizeof name / sizeof name[0], L"vextrallis-watch.%llx", seed + i);
    const std::wstring path = base + name;
    if (CreateDirectoryW(path.c_str(), nullptr)) {
      folder = host_Utf8(path);
      return true;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      error = host_Utf8(path) + ": " + Reason(GetLastError());
      return false;
    }
  }
  error = host_Utf8(base) + ": no free name for a scratch folder";
  return false;
}

void watch_RemoveScratchFolder(const std::string& folder) { RemoveTree(host_Wide(folder)); }

int watch_RunReplay(const std::string& folder, const std::vector<WatchVariable>& variables, std::string& error) {
  for (const WatchVariable& v : variables) {
    const std::wstring name = host_Wide(v.first), value = v.second ? host_Wide(v.second) : std::wstring();
    SetEnvironmentVariableW(name.c_str(), v.second ? value.c_str() : nullptr);
  }
  const std::wstring program = ProgramFile();
  if (program.empty()) {
    error = "the program's own file cannot be found: " + Reason(GetLastError());
    return -1;
  }
  std::wstring command = L"\"" + program + L"\"";
  STARTUPINFOW startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;  // a null handle: the replay has that stream nowhere, as this one
  startup.hStdInput = Inheritable(STD_INPUT_HANDLE);
  startup.hStdOutput = Inheritable(STD_OUTPUT_HANDLE);
  startup.hStdError = Inheritable(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process;
  const std::wstring where = host_Wide(folder);
  if (!CreateProcessW(program.c_str(), &command[0], nullptr, nullptr, TRUE, 0, nullptr, where.c_str(), &startup,
                      &process)) {
    error = Reason(GetLastError());
    return -1;
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  const bool known = GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  if (!known) {
    error = Reason(GetLastError());
    return -1;
  }
  return int(status);
}
