// The replay report reader on arbitrary bytes: whatever a replay leaves in its report file, reading it
// must neither crash nor accept a value the format forbids.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "server/verify/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  scores::ReplayReport report;
  std::string error;
  if (!scores::ParseReport(text, report, error)) {
    if (error.empty() || !report.runs.empty() || !report.messages.empty()) std::abort();
    return 0;
  }
  // What was accepted holds only values the format allows.
  if (report.hash.size() != 16 || (report.end != "whole" && report.end != "cut") || report.build.empty() ||
      report.frames < 0) {
    std::abort();
  }
  for (const auto& r : report.runs) {
    if (r.difficulty < 1 || r.difficulty > 3 || r.score < 0 || r.frame < 0 || !(r.clock >= 0) || !(r.seconds >= 0)) {
      std::abort();
    }
  }
  return 0;
}
