// The outbox: a folder beside the state file that holds the session journals being recorded and the
// uploads that wait for the server. An upload is one file, written whole or not at all (a temporary file
// renamed into place): the request it makes (server, session, the player's secret) and the compressed
// journal. It leaves the outbox only once the server has it, so no run is lost and none is sent twice.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kOutboxFolder[] = "./.trazelstate-outbox";

struct OutboxEntry {
  std::string server;   // the address the session was opened on
  std::string session;  // 32 hex digits
  std::string secret;   // the player's, for the Authorization header
  int difficulty = 0;   // of the run that made the upload, for the log
  int score = 0;
  std::string body;     // the journal so far, gzip-compressed
};

// The entry file's bytes: "vextrallis-outbox 1" and one "key value" line per field, a blank line, then
// exactly `body N` bytes.
std::string online_FormatEntry(const OutboxEntry& entry);
// False unless `bytes` is a whole, sound entry.
bool online_ParseEntry(const std::string& bytes, OutboxEntry& out);

// Session ids and tokens as the server gives them: `digits` lower- or upper-case hex digits.
bool online_IsHex(const std::string& text, size_t digits);

// A new session journal's path in the outbox folder ("session-<time>-<n>.vxjournal").
std::string online_NewSessionJournalPath();
// Whether `name` is an upload's file name in the outbox.
bool online_IsEntryName(const std::string& name);

// Worker side. Packs the first `bytes` of the journal `journal` into a new upload file with the request
// fields of `entry`; its name (in the outbox folder) in `name`, or false with the reason in `error`.
bool online_PackUpload(const std::string& journal, uint64_t bytes, OutboxEntry& entry, std::string& name,
                       std::string& error);
// Worker side. The uploads waiting in the outbox (oldest first); removes temporary files an interrupted
// write left, and session journals nobody has written for an hour (another copy of the game may still be
// recording its own), except `keep`.
std::vector<std::string> online_TidyOutbox(const std::string& keep);
