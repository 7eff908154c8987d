// The VX_STATS statistics line: update and render counts per period and the collector's byte counts.
#include "host/stats_line.h"

#include <cstdio>
#include <cstdlib>

#include "host/backend/glfw2.h"
#include "runtime/gc.h"

namespace {

struct Stats {
  // Set by the first Enabled call, so VX_STATS is read only once.
  bool checked = false;
  double period = 0.0;  // 0: off
  double lastLine = -1.0;
  bool firstFrameShown = false;
  int updates = 0;
  int renders = 0;
  double longestUpdate = 0.0;  // seconds, over the current period
};
Stats g_stats;

bool Enabled() {
  if (!g_stats.checked) {
    g_stats.checked = true;
    const char* v = std::getenv("VX_STATS");
    if (v && *v) {
      double p = std::atof(v);
      // Any set, non-empty value turns the line on; a value atof reads as 0 or less (e.g. "yes")
      // gives a one-second period.
      g_stats.period = p > 0.0 ? p : 1.0;
    }
  }
  return g_stats.period > 0.0;
}

}  // namespace

double stats_UpdateStart() { return Enabled() ? glfwGetTime() : 0.0; }

void stats_CountUpdate(double start) {
  ++g_stats.updates;
  // A start of 0 means the line was off when the update began, so only the count moves.
  if (start > 0.0) {
    double took = glfwGetTime() - start;
    if (took > g_stats.longestUpdate) g_stats.longestUpdate = took;
  }
}
void stats_CountRender() { ++g_stats.renders; }

void stats_Tick() {
  if (!Enabled()) return;
  double now = glfwGetTime();
  if (!g_stats.firstFrameShown && g_stats.renders > 0) {
    g_stats.firstFrameShown = true;
    std::printf("stats first-frame t=%.3f\n", now);
    std::fflush(stdout);
  }
  // The first pass only opens a period: with VX_STATS=2 and a first pass at t=0.5, the first line
  // prints at t=2.5 or later.
  if (g_stats.lastLine < 0.0) g_stats.lastLine = now;
  if (now - g_stats.lastLine < g_stats.period) return;
  std::printf("stats t=%.1f updates=%d renders=%d gc_alloced=%d gc_max=%d gc_new=%d objects=%d garbage=%d"
              " update_max_ms=%.2f\n",
              now, g_stats.updates, g_stats.renders, int(gc_alloced_bytes), int(gc_max_alloced_bytes),
              int(gc_new_bytes), gc_list_count(&gc_unmarked_list) + gc_list_count(&gc_marked_list),
              gc_list_count(&gc_free_list), g_stats.longestUpdate * 1e3);
  std::fflush(stdout);
  g_stats.updates = 0;
  g_stats.renders = 0;
  g_stats.longestUpdate = 0.0;
  // Set to now rather than advanced by the period, so a late pass shifts later lines instead of
  // printing extra lines to catch up.
  g_stats.lastLine = now;
}
