// Posting to the server inbox with a small waiting line, and fitting a fate to one line.
#include "online/messages.h"

#include "host/server_inbox.h"

void OnlinePoster::Post(const std::string& text) {
  waiting_.push_back(text);
  Flush();
}

void OnlinePoster::Flush() {
  while (!waiting_.empty() && host_PostServerMessage(waiting_.front().data(), waiting_.front().size())) {
    waiting_.pop_front();
  }
}

std::string online_FateMessage(const std::string& text) {
  // Counts characters, not bytes: a UTF-8 sequence's continuation bytes (10xxxxxx) start none.
  int chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (++chars == kFateChars && i + 1 < text.size()) {
      // This character's place goes to the ellipsis, if more follows it.
      size_t end = i + 1;
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
      if (end < text.size()) return "fate " + text.substr(0, i) + "\xE2\x80\xA6";
    }
  }
  return "fate " + text;
}

namespace {

// The score server's reasons are written for its log and its pages; the game's display has room for a few
// words. A reason that holds one of these phrases is shown as the short form beside it.
struct ShortReason {
  const char* phrase;
  const char* shortForm;
};
constexpr ShortReason kShortReasons[] = {
    {"the game ran slow", "clock ran slow"},
    {"diverged", "replay diverged"},
    {"does not hold", "unknown game build"},
    {"does not carry this session's token", "no session token"},
    {"no run-filed notice", "run not announced"},
    {"holds no run", "no run filed"},
    {"holds no filed run", "no run filed"},
    {"stops inside frame", "journal cut short"},
    {"damaged", "journal damaged"},
    {"limit", "replay over its limits"},
};

}  // namespace

std::string online_NotProvenMessage(const std::string& reason) {
  for (const ShortReason& r : kShortReasons) {
    if (reason.find(r.phrase) != std::string::npos) return online_FateMessage(std::string("not proven: ") + r.shortForm);
  }
  std::string line = reason.substr(0, reason.find('\n'));
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return online_FateMessage("not proven: " + line);
}
