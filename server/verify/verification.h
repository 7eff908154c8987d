// Deciding an upload: the journal is replayed with the build that recorded it, and its runs are filed
// only when the replay filed them, after the session's token, at a game-clock pace the server's own
// clock agrees with.
#pragma once
#include <string>

#include "server/storage/store.h"
#include "server/verify/replay.h"

namespace scores {

// How far the game clock may fall behind the server's between the token and a run: `seconds` plus
// `share` of the real time (network delays, the notice's trip, clock drift).
struct ClockMargin {
  double seconds = 3;
  double share = 0.03;
};

// Decides the claimed upload. When the replay could not even start (no scratch folder, no fork, the
// program gone) the fault is the server's, not the journal's: the verdict is a refusal saying so and
// `serverFault` (when given) is set, so a worker can give the submission back instead of storing it.
Verdict Verify(const Claim& claim, const GameBuilds& builds, const ReplayLimits& limits,
               const std::string& scratchRoot, const ClockMargin& margin = ClockMargin(),
               bool* serverFault = nullptr);

}  // namespace scores
