// What the server can see in a journal without replaying it: the game's own reader walks every record
// (as a replay does before the game starts), so damage, a cut inside a frame and a journal no held build
// replays (another game's, or before format version 3 another build's) are refused when uploaded, with
// the reason.
#pragma once
#include <string>

#include "server/verify/replay.h"

namespace scores {

bool CheckJournal(const std::string& journal, const GameBuilds& builds, std::string& reason);

}  // namespace scores
