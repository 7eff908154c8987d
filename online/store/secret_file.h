// The player's secret file beside the state file: the server it belongs to, the player's name, id and
// secret, and whether online scores are on. It is text, one field a line:
//   vextrallis-online 1
//   server http://scores.example:8080
//   player 12
//   name Nova
//   secret <64 hex digits>
//   on 1
// A file that is damaged in any way counts as "not registered".
#pragma once
#include <cstdint>
#include <string>

inline constexpr char kSecretFile[] = "./.trazelstate-online";

struct OnlineSecret {
  std::string server;
  int64_t player = 0;
  std::string name;
  std::string secret;
  bool on = false;

  bool Registered() const { return player > 0 && !secret.empty(); }
};

std::string online_FormatSecret(const OnlineSecret& secret);
// False (and `out` empty) unless `text` is a whole, sound secret file.
bool online_ParseSecret(const std::string& text, OnlineSecret& out);
// A secret as the server gives it: 64 hex digits.
bool online_IsSecret(const std::string& text);
