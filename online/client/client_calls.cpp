// The client's HTTP calls: making one (URL, bearer secret, body), handing its completion to the part that
// asked for it, and the replies of registration and of the session.
#include <algorithm>
#include <cstring>

#include "online/client/client.h"
#include "online/json.h"
#include "online/store/outbox.h"

namespace {

// Seconds a connect, send or receive of one call may block. An upload's reply comes only after its whole
// body has gone, so it gets longer.
constexpr int kCallTimeoutMs = 15000;
constexpr int kUploadTimeoutMs = 120000;

}  // namespace

int c_OnlineCall::p_OnHttpRequestComplete(c_HttpRequest* request) {
  (void)request;
  m_Client->OnCallDone(this);
  return 0;
}

void c_OnlineCall::mark() {
  gc_queue(m_Client);
  gc_queue(m_Request);
}

c_OnlineCall* c_OnlineClient::Call(c_OnlineCall::Kind kind, const std::string& server, const char* method,
                                   const std::string& path, const std::string& secret, const std::string* body,
                                   const char* contentType, bool gzip) {
  c_OnlineCall* call = new c_OnlineCall;
  gc_assign(call->m_Client, this);
  call->m_Kind = kind;
  const std::string url = server + path;
  gc_assign(call->m_Request, (new c_HttpRequest)->m_new2(String(method), String(url.c_str()), call));
  c_HttpRequest* request = call->m_Request;
  request->m_Timeout = kind == c_OnlineCall::kUpload ? kUploadTimeoutMs : kCallTimeoutMs;
  if (!secret.empty()) request->p_AddHeader(String(("Authorization: Bearer " + secret).c_str()));
  gc_queue(call);  // the write barrier of the list below
  m_Calls.push_back(call);
  if (std::strcmp(method, "GET") == 0) {
    request->p_Send();
    return call;
  }
  if (gzip) request->p_AddHeader(String("Content-Encoding: gzip"));
  c_DataBuffer* buffer = nullptr;
  if (body && !body->empty()) {
    buffer = (new c_DataBuffer)->m_new(int(body->size()));
    std::memcpy(buffer->data, body->data(), body->size());
  }
  request->p_SendBytes(buffer, buffer ? buffer->length : 0, String(contentType ? contentType : ""));
  return call;
}

void c_OnlineClient::OnCallDone(c_OnlineCall* call) {
  m_Calls.erase(std::remove(m_Calls.begin(), m_Calls.end(), call), m_Calls.end());
  if (call == m_Registering) m_Registering = nullptr;
  if (call->m_Dropped || !m_Active) return;
  switch (call->m_Kind) {
    case c_OnlineCall::kRegister: OnRegistered(call); break;
    case c_OnlineCall::kSession: OnSession(call); break;
    case c_OnlineCall::kFiled: OnFiled(call); break;
    case c_OnlineCall::kUpload: OnUploaded(call); break;
    case c_OnlineCall::kPoll: OnPoll(call); break;
    case c_OnlineCall::kWorld: OnWorld(call); break;
  }
}

std::string c_OnlineClient::Reason(c_HttpRequest* request) {
  if (request->p_Status() < 0) {
    // The connection's own reason (a refused certificate, no reply) tells the player what to mend; a plain
    // "cannot reach" would only say the same twice.
    char why[256];
    request->m_Error.ToUtf8CString(why, sizeof why);
    if (!why[0] || std::strncmp(why, "cannot reach", 12) == 0) return "the score server cannot be reached";
    return std::string("the score server cannot be reached: ") + why;
  }
  OnlineJson reply;
  if (online_ParseJson(request->p_ResponseBytes(), reply)) {
    const std::string error = reply.Text("error");
    if (!error.empty()) return error;
  }
  return "the score server answered " + std::to_string(request->p_Status());
}

void c_OnlineClient::OnRegistered(c_OnlineCall* call) {
  c_HttpRequest* request = call->m_Request;
  const bool atStart = call->m_Number != 0;
  OnlineJson reply;
  int64_t player = 0;
  const bool parsed = online_ParseJson(request->p_ResponseBytes(), reply);
  if (request->p_Status() == 201 && parsed && reply.Int("player", player) && player > 0 &&
      online_IsSecret(reply.Text("secret"))) {
    const std::string name = reply.Text("name").empty() ? call->m_Text : reply.Text("name");
    // Another player now: the session opened for the last one is not this one's.
    if (m_Secret.player != player) {
      m_Session.clear();
      m_Token.clear();
    }
    m_Secret.server = m_Server;
    m_Secret.player = player;
    m_Secret.name = name;
    m_Secret.secret = reply.Text("secret");
    m_Secret.on = false;  // BecomeOn saves it as on
    Log("registered as player " + std::to_string(player));
    BecomeOn();
    return;
  }
  const std::string reason = Reason(request);
  Log("the name was refused: " + reason);
  m_Poster.Post("name refused " + reason);
  if (atStart && !m_On) m_Poster.Post("online off");
}

void c_OnlineClient::OnSession(c_OnlineCall* call) {
  c_HttpRequest* request = call->m_Request;
  m_SessionAsked = false;
  OnlineJson reply;
  const bool parsed = online_ParseJson(request->p_ResponseBytes(), reply);
  if (request->p_Status() == 201 && parsed && online_IsHex(reply.Text("session"), 32) &&
      online_IsHex(reply.Text("token"), 64)) {
    m_Session = reply.Text("session");
    m_Token = reply.Text("token");
    Log("session opened");
    m_Poster.Post("token " + m_Token);
    return;
  }
  if (request->p_Status() == 401) {
    // The server does not know this secret (its players were reset): the registration is gone.
    Log("the server does not know this player: online scores are off until a name is registered again");
    m_Secret = OnlineSecret();
    m_On = false;
    SaveSecret();
    m_Poster.Post("online off");
    return;
  }
  Log("no session (" + Reason(request) + "): this start's runs are not ranked");
}
