// c_Socket: protocol names, state bits, and the hand-off of operations to the read and write queues.
#include "net/socket.h"

// The protocol code picked here goes to Open, which makes a UDP socket for "datagram" and a TCP
// socket with TCP_NODELAY for "stream" and "server"; InitSockets runs again for every new socket,
// before Open.
c_Socket* c_Socket::m_new(const String& protocol) {
  if (protocol == String("stream")) {
    m_Protocol = kProtocolStream;
  } else if (protocol == String("server")) {
    m_Protocol = kProtocolServer;
  } else if (protocol == String("datagram")) {
    m_Protocol = kProtocolDatagram;
  } else {
    rtError(String("Illegal socket protocol"));
  }
  RtSocket::InitSockets();
  gc_assign(m_Native, new RtSocket);
  if (!m_Native->Open(m_Protocol)) rtError(String("Socket open failed"));
  m_State = kSocketOpen;
  p_Start();
  return this;
}

// Connects and receives share m_ReadQueue while sends use m_WriteQueue, so a send does not wait
// behind a receive that is waiting for data.
void c_Socket::p_Start() {
  gc_assign(m_ReadQueue, (new c_AsyncQueue)->m_new(this));
  gc_assign(m_WriteQueue, (new c_AsyncQueue)->m_new(this));
  rt_asyncevent_AddAsyncEventSource(this);
}

void c_Socket::p_UseTls(const String& host) {
  // RtSocket::UseTls keeps the first session it makes, so a later call with another host does not
  // change the name the certificate is checked against.
  if (!p_IsOpen() || p_IsConnected() || m_Protocol != kProtocolStream) return;
  // Longer than any DNS name: left empty, which the handshake refuses.
  char text[256] = {};
  // Up to 255 characters fit with the terminating 0; a longer host leaves text empty, and
  // RtTls::Start then fails with kConnectTlsFailed.
  if (host.Length() < int(sizeof text)) host.ToCString(text, sizeof text);
  m_Native->UseTls(text);
}

void c_Socket::p_ConnectAsync(const String& host, int port, c_IOnConnectComplete* onComplete) {
  if (!p_IsOpen() || p_IsConnected() || p_IsListening()) return;
  m_ReadQueue->p_Enqueue((new c_AsyncConnectOp)->m_new(m_Native, host, port, onComplete));
}

void c_Socket::p_SendAsync(c_DataBuffer* data, int offset, int count, c_IOnSendComplete* onComplete) {
  if (!p_IsConnected()) return;
  m_WriteQueue->p_Enqueue((new c_AsyncSendOp)->m_new(m_Native, data, offset, count, onComplete));
}

void c_Socket::p_ReceiveAsync(c_DataBuffer* data, int offset, int count, c_IOnReceiveComplete* onComplete) {
  if (!p_IsConnected()) return;
  m_ReadQueue->p_Enqueue((new c_AsyncReceiveOp)->m_new(m_Native, data, offset, count, onComplete));
}

void c_Socket::p_SetTimeout(int milliseconds) { m_Native->SetTimeout(milliseconds); }

int c_Socket::p_UpdateAsyncEvents() {
  m_ReadQueue->p_UpdateAsyncEvents();
  m_WriteQueue->p_UpdateAsyncEvents();
  return 0;
}

void c_Socket::p_Close() {
  // Setting handle to -1 afterwards makes a second p_Close skip the native Close.
  if (m_Native->handle >= 0) m_Native->Close();
  m_Native->handle = -1;
  m_State = 0;
}

void c_Socket::mark() {
  gc_queue(m_Native);
  gc_queue(m_ReadQueue);
  gc_queue(m_WriteQueue);
}

// The default branch covers kConnectUnreachable and any unknown code: failure 1, host
// "example.org" and port 80 give "cannot reach example.org:80".
String rt_socket_ConnectError(int failure, const String& host, int port) {
  switch (failure) {
    case kConnectOk:
      return String();
    case kConnectTlsFailed:
      return String("TLS handshake failed");
    case kConnectTlsTimedOut:
      return String("TLS handshake timed out");
    case kConnectTlsWrongName:
      return String("certificate refused: wrong name (expected ") + host + String(")");
    case kConnectTlsExpired:
      return String("certificate refused: expired");
    case kConnectTlsNotYetValid:
      return String("certificate refused: not valid yet");
    case kConnectTlsUnknownAuthority:
      return String("certificate refused: unknown authority");
    case kConnectTlsRefused:
      return String("certificate refused");
    case kConnectTlsNoTrustStore:
      return String("no trusted certificates on this system");
    case kConnectTlsBadCertFile:
      return String("cannot read the certificates in SSL_CERT_FILE");
    case kConnectTlsUnavailable:
      return String("TLS unavailable");
    default:
      return String("cannot reach ") + host + String(":") + String(port);
  }
}
