// The game a journal belongs to: its version, the version of its logic and a hash of its data folder.
// Two builds with the same identity play a journal to the same frames, whatever platform or compiler
// made them, because the simulation uses only its own arithmetic (runtime/portable_math.h) and the data
// it loads; the executable's build id differs between them and is kept only for bug reports.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "host/journal/journal.h"
#include "host/platform/platform.h"

#ifndef VX_GAME_VERSION
#define VX_GAME_VERSION "0"
#endif

namespace {

// Raise this with every change to the code that changes what the game does with the same input: the
// simulation, the order or values of what it draws, what it files or saves. A change that keeps every
// journal's frames, draw-list hash and state file the same (a faster renderer, another platform's
// window code, a new log line) keeps it.
constexpr int kLogicVersion = 1;

uint64_t Fnv1a(uint64_t h, const void* data, size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Every file under the data folder, in the byte order of their paths (relative, with '/'): each path,
// its length and its bytes. "none" when there is no data folder.
std::string DataHash() {
  namespace fs = std::filesystem;
  std::string program;
  if (!host_ProgramFolder(program)) program = ".";
  const fs::path root = fs::u8path(program) / "data";
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return "none";
  std::vector<std::pair<std::string, fs::path>> files;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.emplace_back(fs::relative(it->path(), root, ec).generic_u8string(), it->path());
  }
  std::sort(files.begin(), files.end());
  uint64_t h = 14695981039346656037ull;
  std::vector<char> buffer(1 << 16);
  for (const auto& f : files) {
    h = Fnv1a(h, f.first.data(), f.first.size() + 1);  // with its terminating zero, so names stay apart
    std::ifstream in(f.second, std::ios::binary);
    uint64_t length = 0;
    while (in) {
      in.read(buffer.data(), std::streamsize(buffer.size()));
      const size_t got = size_t(in.gcount());
      h = Fnv1a(h, buffer.data(), got);
      length += got;
    }
    h = Fnv1a(h, &length, sizeof length);
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

}  // namespace

std::string journal_GameIdentity() {
  static const std::string identity =
      std::string(VX_GAME_VERSION) + " logic " + std::to_string(kLogicVersion) + " data " + DataHash();
  return identity;
}
