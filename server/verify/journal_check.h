// What the server can see in a journal without replaying it: the game's own reader walks every record
// (as a replay does before the game starts), so damage, a cut inside a frame and another build's journal
// are refused when uploaded, with the reader's reason.
#pragma once
#include <string>

#include "server/verify/replay.h"

namespace scores {

bool CheckJournal(const std::string& journal, const GameBuilds& builds, std::string& reason);

}  // namespace scores
