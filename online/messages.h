// The client's messages to the game (the lines listed in online/online.h), posted to the host's server
// inbox. The inbox holds a few; a message it has no room for waits here and goes on the next pump.
#pragma once
#include <deque>
#include <string>

class OnlinePoster {
 public:
  // Posts `text` now, or as soon as the inbox has room, after the ones already waiting.
  void Post(const std::string& text);
  // Posts what waits, in order, while the inbox takes it. Cheap when nothing waits.
  void Flush();
  bool Waiting() const { return !waiting_.empty(); }

 private:
  std::deque<std::string> waiting_;
};

// A fate line ("fate " + text) cut to one line of the game's display: at most kFateChars characters of
// text, the last one an ellipsis when it was cut.
constexpr int kFateChars = 40;
std::string online_FateMessage(const std::string& text);
// "fate not proven: REASON": the short form of a reason the score server gives, or else the first line of
// the reason, cut the same way.
std::string online_NotProvenMessage(const std::string& reason);
