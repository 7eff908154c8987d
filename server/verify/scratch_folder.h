// The empty folder a replay runs in, and its removal afterwards whatever the child left there.
#pragma once
#include <string>

namespace scores {

// Makes a fresh folder (mode 0700) under `root`; false with `error` when it cannot.
bool MakeScratchFolder(const std::string& root, std::string& path, std::string& error);

// Removes `path` and everything under it without following symbolic links, also folders the child made
// unreadable or nested very deep.
void RemoveTree(const std::string& path);

}  // namespace scores
