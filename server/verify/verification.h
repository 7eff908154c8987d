// Deciding an upload: the journal is replayed with the build that recorded it or, when the journal names
// its game, with any held build of that game; its runs are filed only when the replay filed them, after
// the session's token, at a game-clock pace the server's own clock agrees with.
#pragma once
#include <string>

#include "server/storage/store.h"
#include "server/verify/replay.h"

namespace scores {

// How far the game clock may fall behind the server's between the token and a run: `seconds` plus
// `share` of the real time. The real time also holds what the game's clock does not see: the token's
// trip to the game (and, for a scripted client that opens the session before starting the game, the
// game's start on a busy machine) and the notice's trip back. A speed hack slows the game by half or more,
// far past this.
struct ClockMargin {
  double seconds = 5;
  double share = 0.10;
};

// Decides the claimed upload. When the replay could not even start (no scratch folder, no fork, the
// program gone) the fault is the server's, not the journal's: the verdict is a refusal saying so and
// `serverFault` (when given) is set, so a worker can give the submission back instead of storing it.
Verdict Verify(const Claim& claim, const GameBuilds& builds, const ReplayLimits& limits,
               const std::string& scratchRoot, const ClockMargin& margin = ClockMargin(),
               bool* serverFault = nullptr);

}  // namespace scores
