// The platform-neutral file call of the client: reading a whole, bounded file.
#include "online/store/files.h"

#include "host/platform/platform.h"

bool online_ReadFile(const std::string& path, std::string& out, size_t limit) {
  out.clear();
  FILE* f = host_OpenFile(path, "rb");
  if (!f) return false;
  char chunk[16384];
  size_t n;
  bool ok = true;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (out.size() + n > limit) {
      ok = false;
      break;
    }
    out.append(chunk, n);
  }
  ok = ok && !std::ferror(f);
  std::fclose(f);
  return ok;
}
