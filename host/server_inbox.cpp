// A fixed ring of server messages under a lock: posting copies the bytes, taking copies them out, so
// nothing is allocated on either side.
#include "host/server_inbox.h"

#include <cstring>
#include <mutex>

namespace {

constexpr int kSlots = 8;

struct Slot {
  size_t length;
  char text[kServerMessageMax];
};

std::mutex g_lock;
Slot g_slots[kSlots];
int g_first = 0, g_count = 0;

}  // namespace

bool host_PostServerMessage(const char* text, size_t length) {
  if (length > kServerMessageMax) length = kServerMessageMax;
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_count == kSlots) return false;
  Slot& slot = g_slots[(g_first + g_count) % kSlots];
  std::memcpy(slot.text, text, length);
  slot.length = length;
  ++g_count;
  return true;
}

int host_TakeServerMessage(char* out) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_count == 0) return -1;
  const Slot& slot = g_slots[g_first];
  std::memcpy(out, slot.text, slot.length);
  g_first = (g_first + 1) % kSlots;
  --g_count;
  return int(slot.length);
}

void host_ClearServerMessages() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_first = g_count = 0;
}
