// The score server's client: one object for the program's life, pumped with the game's other event sources
// (rt_asyncevent_UpdateAsyncEvents) on the game's thread. Requests are c_HttpRequest calls; files go to the
// worker thread (online/client/worker.h). What it learns reaches the game only as server messages.
//
// Its parts, one file each: start, stop and the player (client.cpp), the HTTP calls and their replies
// (client_calls.cpp), runs: notice, upload, verdict (client_runs.cpp), the outbox's uploads
// (client_outbox.cpp), and the world top ten (client_world.cpp).
#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "net/net.h"
#include "online/messages.h"
#include "online/online_setup.h"
#include "online/store/outbox.h"
#include "online/store/secret_file.h"

// The cache of the world top ten beside the state file: the last "world D ..." message of each difficulty,
// one a line.
inline constexpr char kWorldFile[] = "./.trazelstate-world";

class c_OnlineClient;

// One request of the client; its completion goes back to the client unless the client dropped it.
class c_OnlineCall : public Object, public c_IOnHttpRequestComplete {
 public:
  enum Kind { kRegister, kSession, kFiled, kUpload, kPoll, kWorld };

  c_OnlineClient* m_Client = nullptr;
  c_HttpRequest* m_Request = nullptr;
  Kind m_Kind = kRegister;
  bool m_Dropped = false;
  std::string m_Text;    // the name asked for, the upload's file name
  int64_t m_Number = 0;  // the run, the submission, the difficulty

  int p_OnHttpRequestComplete(c_HttpRequest* request) override;
  void mark() override;
};

class c_OnlineClient : public Object, public c_IAsyncEventSource {
 public:
  using Clock = std::chrono::steady_clock;

  // Reads the configuration; false (nothing started, nothing posted) without a server.
  bool p_Start(const OnlineSetup& setup);
  void p_Stop();
  void p_TurnOn(const std::string& name);
  void p_TurnOff();
  void p_RunFiled(int difficulty, int score);
  void p_WantWorldTop(int difficulty);

  int p_UpdateAsyncEvents() override;
  void mark() override;
  void OnCallDone(c_OnlineCall* call);

 private:
  // A filed run on its way: the notice, then the journal's bytes that hold it, then an upload.
  struct Run {
    int id = 0;
    int difficulty = 0, score = 0;
    uint64_t need = 0;  // the journal's recorded bytes when it was filed
    bool noticed = false;
    std::string server, session, secret;
  };
  // An upload waiting in the outbox; `run` is this start's run it was packed for, 0 for an earlier start's.
  struct Upload {
    std::string name;
    int run = 0;
  };
  // Asking for a submission's verdict.
  struct Poll {
    int64_t submission = 0;
    int run = 0, difficulty = 0, tries = 0;
    std::string server, secret;
    Clock::time_point due;
    bool asking = false;
  };

  // client.cpp
  void OnLoaded(bool hasSecretFile, const OnlineSecret& secret, const std::vector<std::string>& world,
                const std::vector<std::string>& outbox);
  void TurnOnNow(const std::string& name, bool atStart);
  void BecomeOn();
  void OpenSession();
  void SaveSecret();
  void DropCalls();
  void Log(const std::string& line) const;
  // client_calls.cpp
  c_OnlineCall* Call(c_OnlineCall::Kind kind, const std::string& server, const char* method, const std::string& path,
                     const std::string& secret, const std::string* body, const char* contentType, bool gzip);
  static std::string Reason(c_HttpRequest* request);
  void OnRegistered(c_OnlineCall* call);
  void OnSession(c_OnlineCall* call);
  // client_runs.cpp
  void OnFiled(c_OnlineCall* call);
  void PackWhole();
  void PackRuns(std::vector<Run> runs, uint64_t bytes, bool then);
  void StartPoll(int64_t submission, int run, int difficulty, const std::string& server, const std::string& secret);
  void AskDuePolls();
  void OnPoll(c_OnlineCall* call);
  void Fate(int run, const std::string& message);
  // client_outbox.cpp
  void ScanOutbox();
  void QueueUpload(const std::string& name, int run);
  void SendNextUpload();
  void OnUploaded(c_OnlineCall* call);
  void RemoveUpload(const std::string& name);
  // client_world.cpp
  void FetchWorld(int difficulty);
  void OnWorld(c_OnlineCall* call);

  OnlinePoster m_Poster;
  bool m_Active = false;   // started with a server, not stopped
  bool m_Loaded = false;   // the files were read
  int m_Epoch = 0;         // continuations from before a TurnOff or Stop see another epoch and do nothing
  std::string m_Server;
  std::string m_StartName;
  std::string m_JournalPath;
  OnlineSecret m_Secret;   // the registration for m_Server, or none
  bool m_On = false;
  std::vector<c_OnlineCall*> m_Calls;
  c_OnlineCall* m_Registering = nullptr;

  // Before the files are read: what the game asked for meanwhile.
  bool m_TurnOnWaits = false;
  bool m_OffWaits = false;
  std::string m_TurnOnName;
  std::vector<int> m_WorldWaits;

  // This start's session.
  std::string m_Session, m_Token;
  bool m_SessionAsked = false;
  Clock::time_point m_SessionTried{};
  int m_Runs = 0;            // runs filed since the start
  bool m_Unprovable = false;  // a run of this journal has no notice: the server refuses every later upload

  std::vector<Run> m_Waiting;  // notice sent or under way, waiting for the journal
  bool m_Packing = false;
  std::deque<Upload> m_Uploads;
  std::set<std::string> m_KnownUploads;
  bool m_Uploading = false;
  OutboxEntry m_Sending;  // the request fields of the upload being sent (no body)
  bool m_UploadsHeld = false;  // the server could not be reached: the rest waits for a later start
  std::vector<Poll> m_Polls;

  std::string m_World[4];  // the last "world D ..." message per difficulty (1 to 3)
  bool m_WorldAsking[4] = {};
  Clock::time_point m_WorldFetched[4] = {};
};
