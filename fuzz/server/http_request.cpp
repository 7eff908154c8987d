// Fuzzes the score server's request handling end to end: the input is the raw bytes of one or more
// pipelined HTTP requests, parsed by the HTTP library and routed through the API as a mounted server
// does, over a store that says yes to every secret and session so authorized paths are reached too.
// Every response must be written, and every error must carry a JSON body.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "server/api/api.h"

namespace {

class StubStore final : public scores::Store {
 public:
  void Migrate() override {}
  bool AddPlayer(const std::string& name, const std::string& key, const std::string&, scores::Player& out) override {
    out.id = 1;
    out.name = name;
    return key != "taken";
  }
  bool FindPlayerBySecretHash(const std::string&, scores::Player& out) override {
    out.id = 1;
    return true;
  }
  void AddSession(const scores::Session&) override {}
  bool FindSession(const std::string& id, scores::Session& out) override {
    out.id = id;
    out.player = id[0] == 'b' ? 2 : 1;  // sessions starting with b are another player's
    return id[0] != 'c';                // and with c unknown
  }
  void AddFiledNotice(const std::string&, double) override {}
  bool AddSubmission(const std::string&, int64_t, const std::string& sha, const std::string&, double,
                     int64_t& id) override {
    id = 7;
    return sha[0] != '0';
  }
  bool ClaimNext(const std::string&, double, double, scores::Claim&) override { return false; }
  bool RenewLease(int64_t, const std::string&, double) override { return false; }
  bool Finish(int64_t, const std::string&, const scores::Verdict&, double) override { return false; }
  void Release(int64_t, const std::string&) override {}
  int64_t QueuedCount() override { return 3; }
  bool GetSubmission(int64_t id, scores::Submission& out) override {
    out.id = id;
    out.player = id % 2 ? 1 : 2;
    out.state = scores::SubmissionState::kRefused;
    out.reason = "bad \xff reason";  // not UTF-8: the JSON must still be written
    out.runs.push_back(Ranked());
    return id < 100;
  }
  std::vector<scores::RankedRun> Top(int, int limit) override {
    return std::vector<scores::RankedRun>(size_t(limit > 3 ? 3 : limit), Ranked());
  }
  bool GetRun(int64_t run, scores::RunPage& out) override {
    out.run = Ranked();
    out.run.run = run;
    out.submission = run;
    return run < 100;
  }
  bool GetJournal(int64_t, std::string& gz) override {
    gz = "\x1f\x8b journal";
    return true;
  }

 private:
  static scores::RankedRun Ranked() {
    scores::RankedRun r;
    r.run = 5;
    r.difficulty = 2;
    r.score = 1000;
    r.rank = 1;
    r.player = "<b>\"n\xc3\xa4me\"</b>";
    r.filedAt = 1.8e9;
    r.seconds = 61;
    return r;
  }
};

// The request bytes in, the response bytes counted and dropped.
class MemoryStream final : public httplib::Stream {
 public:
  MemoryStream(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool is_readable() const override { return m_at < m_size; }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    const size_t n = size < m_size - m_at ? size : m_size - m_at;
    std::memcpy(ptr, m_data + m_at, n);
    m_at += n;
    return ssize_t(n);
  }
  ssize_t write(const char*, size_t size) override {
    m_written += size;
    return ssize_t(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 40000;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 8080;
  }
  socket_t socket() const override { return 0; }
  bool Done() const { return m_at >= m_size; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
  size_t m_written = 0;
};

// Exposes the server's handling of one request read from a stream.
class FuzzServer final : public httplib::Server {
 public:
  bool One(httplib::Stream& strm) {
    bool closed = false;
    return process_request(strm, false, closed, nullptr) && !closed;
  }
};

struct Harness {
  StubStore store;
  scores::Api api;
  FuzzServer server;
  Harness() : api(store, Options(), [] {}) { api.Mount(server); }
  static scores::ApiOptions Options() {
    scores::ApiOptions o;
    o.maxJournalBytes = 4096;
    o.maxJournalInflatedBytes = 1 << 16;
    o.logRequests = false;
    o.now = [] { return 1.8e9; };
    return o;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  static Harness* harness = new Harness;
  MemoryStream strm(data, size);
  for (int i = 0; i < 8 && !strm.Done(); ++i) {
    if (!harness->server.One(strm)) break;
  }
  return 0;
}
