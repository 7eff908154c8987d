// The server's address and the start-up name (see settings.h).
#include "online/store/settings.h"

#include <cstdio>

#include "host/platform/platform.h"
#include "online/store/files.h"

namespace {

// Looked up in the folder given to online_ServerFromEnvironment, or in the program's own folder
// when none is given.
constexpr char kServerFile[] = "scores-server.txt";

// Only space, tab, CR and LF count as blank.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(const std::string& text) {
  // The two ends move toward each other, so all-blank text gives "".
  size_t from = 0, to = text.size();
  while (from < to && Blank(text[from])) ++from;
  while (to > from && Blank(text[to - 1])) --to;
  return text.substr(from, to - from);
}

}  // namespace

std::string online_CleanServerAddress(const std::string& text) {
  std::string address = Trim(text);
  while (!address.empty() && address.back() == '/') address.pop_back();
  size_t host = 0;
  if (address.compare(0, 7, "http://") == 0) {
    host = 7;
  } else if (address.compare(0, 8, "https://") == 0) {
    host = 8;
  }
  if (host == 0 || address.size() == host) return std::string();
  // Every byte of the address is checked, scheme included. Any byte at or below a space, or from
  // 0x7F upward, gives "".
  for (char c : address) {
    // ASCII without blanks or controls: nothing that would break the request line or a header.
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7F) return std::string();
  }
  return address;
}

std::string online_ChooseServer(const std::string* variable, const std::string* fileText, std::string& source) {
  // An empty variable counts as unset, so the file is consulted next.
  if (variable && !variable->empty()) {
    source = "VX_SCORES_URL";
    return online_CleanServerAddress(*variable);
  }
  if (fileText) {
    // `source` is set before any line is checked, so a file with an unusable first line is named
    // in the caller's message. A file with no non-blank line falls through, `source` is cleared,
    // and nothing is printed.
    source = kServerFile;
    // The first line that is not blank.
    size_t at = 0;
    while (at < fileText->size()) {
      size_t end = fileText->find('\n', at);
      if (end == std::string::npos) end = fileText->size();
      const std::string line = Trim(fileText->substr(at, end - at));
      // Only the first non-blank line counts; a bad one is not skipped in favour of a later line.
      if (!line.empty()) return online_CleanServerAddress(line);
      at = end + 1;
    }
  }
  source.clear();
  return std::string();
}

std::string online_ServerFromEnvironment(const std::string& programFolder) {
  std::string variable, folder = programFolder, fileText;
  const bool hasVariable = host_GetEnvironment("VX_SCORES_URL", variable);
  if (folder.empty()) host_ProgramFolder(folder);
  // At most 4096 bytes are read; a larger file counts as absent.
  const bool hasFile = online_ReadFile((folder.empty() ? std::string(".") : folder) + "/" + kServerFile, fileText, 4096);
  std::string source;
  const std::string server = online_ChooseServer(hasVariable ? &variable : nullptr, hasFile ? &fileText : nullptr, source);
  // A message is printed only when a source was given but held no usable address.
  if (server.empty() && !source.empty()) {
    std::fprintf(stderr, "scores: %s names no http:// or https:// address; online scores are off\n", source.c_str());
  }
  return server;
}

bool online_NameFromEnvironment(std::string& name) {
  return host_GetEnvironment("VX_SCORES_NAME", name) && !name.empty();
}
