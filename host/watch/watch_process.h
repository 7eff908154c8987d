// What --watch asks of the operating system, one implementation per platform (host/watch/posix_watch_process.cpp,
// host/watch/win32_watch_process.cpp): a scratch folder of its own, and this program run again in it to replay.
// Paths are UTF-8.
#pragma once
#include <string>
#include <utility>
#include <vector>

// Makes a fresh, empty folder in the system's folder for temporary files; its path, or false with the
// reason in `error`.
bool watch_MakeScratchFolder(std::string& folder, std::string& error);
// Removes the folder and everything in it (links are removed, never followed).
void watch_RemoveScratchFolder(const std::string& folder);

// An environment variable for the replay: its name and value; a null value removes it.
using WatchVariable = std::pair<const char*, const char*>;
// Runs this program again, without arguments, in `folder` as its working folder, with this process's
// environment changed by `variables`, its standard streams, and waits for it to end. Its exit status (128
// and the signal's number for one ended by a signal), or -1 with the reason in `error` when it could not
// start. On POSIX systems an interrupt or end request this process gets while it waits is passed on to it.
int watch_RunReplay(const std::string& folder, const std::vector<WatchVariable>& variables, std::string& error);
