/*
 * Fills the game's online call table with the scores client's own functions.
 */
#include "game/online/online_calls.h"

#include "online/online.h"

// The initialisers follow the order of OnlineCalls' fields: turnOn, turnOff, runFiled,
// wantWorldTop.
OnlineCalls rt_Quorva_Online = {online_TurnOn, online_TurnOff, online_RunFiled, online_WantWorldTop};
