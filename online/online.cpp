// The game's calls (online/online.h) and the host's (online/online_setup.h): one client for the program,
// made at start when a server is configured; while a journal is replayed there is none and every call
// does nothing.
#include "online/online.h"

#include <cstdio>

#include "host/journal/glfw2_replay.h"
#include "host/journal/journal.h"
#include "host/platform/platform.h"
#include "online/client/client.h"
#include "online/store/files.h"
#include "online/online_setup.h"
#include "online/store/outbox.h"
#include "online/store/settings.h"

namespace {

// Kept alive by the event pump's list of sources, which the collector marks.
c_OnlineClient* g_client = nullptr;

bool Set(const char* name) {
  std::string value;
  return host_GetEnvironment(name, value) && !value.empty();
}

}  // namespace

void online_PrepareSession() {
  // A replay takes nothing from outside; a journal asked for by name is the session's already.
  if (Set("VX_REPLAY") || Set("VX_RECORD")) return;
  if (online_ServerFromEnvironment(std::string()).empty()) return;
  if (!online_MakePrivateFolder(kOutboxFolder)) {
    std::fprintf(stderr, "scores: the outbox folder %s cannot be made: this session is not recorded\n", kOutboxFolder);
    return;
  }
  journal_SetSessionPath(online_NewSessionJournalPath());
}

void online_StartWith(const OnlineSetup& setup) {
  g_client = nullptr;
  if (glfw2replay_Active()) return;
  c_OnlineClient* client = new c_OnlineClient;
  if (client->p_Start(setup)) g_client = client;
}

void online_Start() { online_StartWith(OnlineSetup()); }

void online_Stop() {
  if (g_client) g_client->p_Stop();
  g_client = nullptr;
}

void online_TurnOn(const char* name) {
  if (g_client && name) g_client->p_TurnOn(name);
}

void online_TurnOff() {
  if (g_client) g_client->p_TurnOff();
}

void online_RunFiled(int difficulty, int score) {
  if (g_client) g_client->p_RunFiled(difficulty, score);
}

void online_WantWorldTop(int difficulty) {
  if (g_client) g_client->p_WantWorldTop(difficulty);
}
