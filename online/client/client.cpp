// The client's life and the player: start (the files read on the worker, then "online on"/"online off"),
// turning online scores on (registering a name) and off, the session of this start, the pump, and stop.
#include "online/client/client.h"

#include <cstdio>
#include <memory>

#include "host/journal/journal.h"
#include "host/platform/platform.h"
#include "online/store/files.h"
#include "online/store/outbox.h"
#include "online/store/settings.h"
#include "online/client/worker.h"

namespace {

constexpr int kStopWaitMs = 5000;
constexpr int kSessionRetrySeconds = 30;

// Names compared as the player would see them: ASCII letters without regard to case.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

bool c_OnlineClient::p_Start(const OnlineSetup& setup) {
  m_Server = online_ServerFromEnvironment(setup.programFolder);
  if (m_Server.empty()) return false;
  m_Active = true;
  online_NameFromEnvironment(m_StartName);
  m_JournalPath = journal_RecordingPath();
  rt_asyncevent_AddAsyncEventSource(this);
  Log("server " + m_Server + (m_JournalPath.empty() ? " (this session is not recorded)" : ""));

  struct Loaded {
    bool hasSecretFile = false;
    OnlineSecret secret;
    std::vector<std::string> world, outbox;
  };
  auto loaded = std::make_shared<Loaded>();
  const std::string keep = m_JournalPath;
  OnlineWorker::Get().Post(
      [loaded, keep] {
        std::string text;
        loaded->hasSecretFile = online_ReadFile(kSecretFile, text, 4096);
        if (loaded->hasSecretFile) online_ParseSecret(text, loaded->secret);
        if (online_ReadFile(kWorldFile, text, 16384)) {
          size_t at = 0;
          while (at < text.size()) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) break;  // a last line without its end is not whole
            loaded->world.push_back(text.substr(at, end - at));
            at = end + 1;
          }
        }
        loaded->outbox = online_TidyOutbox(keep);
      },
      [this, loaded, epoch = m_Epoch] {
        if (epoch == m_Epoch) OnLoaded(loaded->hasSecretFile, loaded->secret, loaded->world, loaded->outbox);
      });
  return true;
}

void c_OnlineClient::OnLoaded(bool hasSecretFile, const OnlineSecret& secret, const std::vector<std::string>& world,
                              const std::vector<std::string>& outbox) {
  m_Loaded = true;
  if (secret.Registered() && secret.server == m_Server) {
    m_Secret = secret;
  } else if (hasSecretFile && !secret.Registered()) {
    Log("the secret file is damaged: not registered");
  }
  for (const std::string& line : world) {
    // "world D ...": the difficulty is the seventh byte.
    if (line.size() >= 7 && line.compare(0, 6, "world ") == 0 && line[6] >= '1' && line[6] <= '3' &&
        (line.size() == 7 || line[7] == ' ')) {
      m_World[line[6] - '0'] = line;
    }
  }
  if (!outbox.empty()) Log(std::to_string(outbox.size()) + " upload(s) wait in the outbox");

  if (m_TurnOnWaits) {
    m_TurnOnWaits = false;
    TurnOnNow(m_TurnOnName, false);
  } else if (m_OffWaits) {
    if (m_Secret.Registered() && m_Secret.on) {
      m_Secret.on = false;
      SaveSecret();
    }
    m_Poster.Post("online off");
  } else if (!m_StartName.empty()) {
    TurnOnNow(m_StartName, true);
  } else if (m_Secret.Registered() && m_Secret.on) {
    BecomeOn();
  } else {
    m_Poster.Post("online off");
  }
  for (int difficulty : m_WorldWaits) p_WantWorldTop(difficulty);
  m_WorldWaits.clear();
}

void c_OnlineClient::p_TurnOn(const std::string& name) {
  if (!m_Active) return;
  if (!m_Loaded) {
    m_TurnOnWaits = true;
    m_OffWaits = false;
    m_TurnOnName = name;
    return;
  }
  TurnOnNow(name, false);
}

void c_OnlineClient::TurnOnNow(const std::string& name, bool atStart) {
  if (m_Secret.Registered() && SameName(m_Secret.name, name)) {
    BecomeOn();
    return;
  }
  // A name asked for again replaces the one still being registered.
  if (m_Registering) {
    m_Registering->m_Dropped = true;
    if (m_Registering->m_Request->m_Socket) m_Registering->m_Request->m_Socket->p_Close();
  }
  std::string body = "{\"name\":\"";
  for (unsigned char c : name) {
    if (c == '"' || c == '\\') {
      body += '\\';
      body += char(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      body += escape;
    } else {
      body += char(c);
    }
  }
  body += "\"}";
  Log("registering a name");
  gc_assign(m_Registering, Call(c_OnlineCall::kRegister, m_Server, "POST", "/api/v1/players", std::string(), &body,
                                "application/json", false));
  m_Registering->m_Text = name;
  m_Registering->m_Number = atStart ? 1 : 0;
}

void c_OnlineClient::BecomeOn() {
  const bool changed = !m_On || !m_Secret.on;
  m_On = true;
  m_UploadsHeld = false;
  if (changed) {
    m_Secret.on = true;
    SaveSecret();
  }
  m_Poster.Post("online on " + m_Secret.name);
  if (m_Session.empty()) OpenSession();
  ScanOutbox();
}

void c_OnlineClient::p_TurnOff() {
  if (!m_Active) return;
  if (!m_Loaded) {
    m_TurnOnWaits = false;
    m_OffWaits = true;
    return;
  }
  // Everything under way is dropped; what waits in the outbox stays there.
  DropCalls();
  ++m_Epoch;
  m_Uploads.clear();
  m_KnownUploads.clear();
  m_Uploading = false;
  m_Packing = false;
  m_Polls.clear();
  m_SessionAsked = false;
  for (bool& asking : m_WorldAsking) asking = false;
  if (m_On && m_Secret.Registered()) {
    m_Secret.on = false;
    SaveSecret();
  }
  m_On = false;
  Log("online scores turned off");
  m_Poster.Post("online off");
}

void c_OnlineClient::OpenSession() {
  if (!m_On || !m_Secret.Registered() || m_SessionAsked || !m_Session.empty()) return;
  m_SessionAsked = true;
  m_SessionTried = Clock::now();
  Call(c_OnlineCall::kSession, m_Server, "POST", "/api/v1/sessions", m_Secret.secret, nullptr, nullptr, false);
}

void c_OnlineClient::SaveSecret() {
  const bool keep = m_Secret.Registered();
  const std::string text = online_FormatSecret(m_Secret);
  OnlineWorker::Get().Post(
      [keep, text] {
        if (!keep) {
          host_RemoveFile(kSecretFile);
        } else if (!online_WritePrivateFile(kSecretFile, text)) {
          std::fprintf(stderr, "scores: the secret file cannot be written\n");
        }
      },
      nullptr);
}

void c_OnlineClient::DropCalls() {
  for (c_OnlineCall* call : m_Calls) {
    call->m_Dropped = true;
    if (call->m_Request->m_Socket) call->m_Request->m_Socket->p_Close();
  }
  m_Calls.clear();
  m_Registering = nullptr;
}

void c_OnlineClient::p_Stop() {
  if (!m_Active) return;
  m_Active = false;
  DropCalls();
  ++m_Epoch;
  // The process is ending and its journal has ended: every run still on its way is packed into the outbox
  // (a later start sends it), and the files being written are finished, for a few seconds at most.
  if (!m_Waiting.empty() && !m_JournalPath.empty()) {
    PackRuns(m_Waiting, journal_WholeBytes(), false);
    m_Waiting.clear();
  }
  if (!OnlineWorker::Get().WaitIdle(kStopWaitMs)) Log("the outbox was still being written at the end");
}

void c_OnlineClient::p_WantWorldTop(int difficulty) {
  if (!m_Active || difficulty < 1 || difficulty > 3) return;
  if (!m_Loaded) {
    m_WorldWaits.push_back(difficulty);
    return;
  }
  if (!m_World[difficulty].empty()) m_Poster.Post(m_World[difficulty]);
  if (!m_On) return;
  FetchWorld(difficulty);
  // The title is a moment to try again for a session that could not be opened (the runs filed before it
  // are not ranked; the server ranks only those after its token).
  if (m_Session.empty() && !m_SessionAsked &&
      Clock::now() - m_SessionTried > std::chrono::seconds(kSessionRetrySeconds)) {
    OpenSession();
  }
}

int c_OnlineClient::p_UpdateAsyncEvents() {
  if (!m_Active) return 0;
  OnlineWorker::Get().Deliver();
  if (!m_Active) return 0;
  if (m_Poster.Waiting()) m_Poster.Flush();
  if (!m_Waiting.empty() && !m_Packing) PackWhole();
  if (!m_Polls.empty()) AskDuePolls();
  return 0;
}

void c_OnlineClient::Log(const std::string& line) const { std::fprintf(stderr, "scores: %s\n", line.c_str()); }

void c_OnlineClient::mark() {
  for (c_OnlineCall* call : m_Calls) gc_queue(call);
  gc_queue(m_Registering);
}
