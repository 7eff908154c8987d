/* Preloaded into the game to make it run slow, as a cheat tool's speed hack does: the monotonic clock
 * (which the window library's timer reads) advances at VX_CLOCK_RATE (default 0.5) of real time from the
 * moment the library is loaded. Other clocks are left alone. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

typedef int (*clock_gettime_fn)(clockid_t, struct timespec*);

static clock_gettime_fn real_clock_gettime;
static double rate = 0.5, origin;

__attribute__((constructor)) static void start(void) {
  real_clock_gettime = (clock_gettime_fn)dlsym(RTLD_NEXT, "clock_gettime");
  const char* text = getenv("VX_CLOCK_RATE");
  if (text) rate = atof(text);
  struct timespec ts;
  real_clock_gettime(CLOCK_MONOTONIC, &ts);
  origin = (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

int clock_gettime(clockid_t id, struct timespec* ts) {
  const int result = real_clock_gettime(id, ts);
  if (result != 0 || (id != CLOCK_MONOTONIC && id != CLOCK_MONOTONIC_RAW)) return result;
  const double now = (double)ts->tv_sec + (double)ts->tv_nsec * 1e-9;
  const double slowed = origin + (now - origin) * rate;
  ts->tv_sec = (time_t)slowed;
  ts->tv_nsec = (long)((slowed - (double)ts->tv_sec) * 1e9);
  return result;
}
