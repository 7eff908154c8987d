// The game's calls into the online scores client (online/online.h), made through this table so that a
// test can stand in for the network. It starts out holding the client's own functions.
#pragma once

struct OnlineCalls {
  void (*turnOn)(const char* name);
  void (*turnOff)();
  void (*runFiled)(int difficulty, int score);
  void (*wantWorldTop)(int difficulty);
};

extern OnlineCalls rt_Quorva_Online;
