// The public board: server-rendered HTML with inline CSS and no script. Names are escaped and isolated
// (<bdi dir="auto">) so a right-to-left name cannot reorder its row, and wrap inside their cell so a long
// or wide one cannot widen the table.
#pragma once
#include <string>
#include <vector>

#include "server/storage/store.h"

namespace scores {

std::string HtmlEscape(const std::string& text);
const char* DifficultyName(int difficulty);  // "Easy", "Normal", "Hard"

// The top runs of each difficulty, Easy first.
std::string RenderBoard(const std::vector<std::vector<RankedRun>>& byDifficulty);
std::string RenderRunPage(const RunPage& page);
std::string RenderNotFoundPage();

// Sent with every page: no script, frame or outside resource may load even if markup slipped through.
inline constexpr char kPagePolicy[] =
    "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

}  // namespace scores
