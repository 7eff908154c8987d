// The outbox's uploads, one at a time and oldest first: each file is read on the worker and sent; it is
// removed once the server has it (202, or 409 for the same journal sent before) or refuses it for good
// (another 4xx, with the reason logged). When the server cannot be reached the file stays, and so does
// every later one, until a later start or the next run.
#include <algorithm>
#include <memory>

#include "host/platform/platform.h"
#include "online/client/client.h"
#include "online/store/files.h"
#include "online/json.h"
#include "online/store/outbox.h"
#include "online/client/worker.h"

namespace {

// Limit passed to online_ReadFile for one outbox entry: 64 << 20 = 67,108,864 bytes.
constexpr size_t kMaxEntryBytes = size_t(64) << 20;

std::string EntryPath(const std::string& name) { return std::string(kOutboxFolder) + "/" + name; }

}  // namespace

void c_OnlineClient::QueueUpload(const std::string& name, int run) {
  // A name already known is skipped, so a file found by a scan and also queued by packing is sent
  // once; RemoveUpload forgets the name again.
  if (!m_KnownUploads.insert(name).second) return;
  Upload upload;
  upload.name = name;
  upload.run = run;
  m_Uploads.push_back(upload);
}

// Entries from earlier starts are queued with run 0 in sorted name order; the epoch check drops
// the listing if online scores were turned off or the client stopped meanwhile.
void c_OnlineClient::ScanOutbox() {
  auto names = std::make_shared<std::vector<std::string>>();
  OnlineWorker::Get().Post(
      [names] {
        std::vector<std::string> all;
        online_ListFolder(kOutboxFolder, all);
        for (const std::string& name : all) {
          if (online_IsEntryName(name)) names->push_back(name);
        }
        std::sort(names->begin(), names->end());
      },
      [this, names, epoch = m_Epoch] {
        if (epoch != m_Epoch || !m_Active) return;
        for (const std::string& name : *names) QueueUpload(name, 0);
        SendNextUpload();
      });
}

void c_OnlineClient::SendNextUpload() {
  // m_Uploading is set before the file is read on the worker, so calls made during that read
  // return here and only one upload is under way.
  if (!m_On || m_Uploading || m_UploadsHeld || m_Uploads.empty()) return;
  m_Uploading = true;
  const Upload upload = m_Uploads.front();
  auto entry = std::make_shared<OutboxEntry>();
  auto found = std::make_shared<bool>(false);
  OnlineWorker::Get().Post(
      [entry, found, path = EntryPath(upload.name)] {
        std::string bytes;
        *found = online_ReadFile(path, bytes, kMaxEntryBytes);
        // A file that does not parse gets an empty session, which the continuation treats as
        // damaged.
        if (*found && !online_ParseEntry(bytes, *entry)) entry->session.clear();
      },
      [this, entry, found, upload, epoch = m_Epoch] {
        if (epoch != m_Epoch || !m_Active) return;
        if (!*found || entry->session.empty()) {
          Log(std::string("an upload in the outbox is ") + (*found ? "damaged: removed" : "gone"));
          m_Uploading = false;
          m_Uploads.pop_front();
          RemoveUpload(upload.name);
          SendNextUpload();
          return;
        }
        c_OnlineCall* call = Call(c_OnlineCall::kUpload, entry->server, "POST",
                                  "/api/v1/sessions/" + entry->session + "/journal", entry->secret, &entry->body,
                                  "application/x-vextrallis-journal", true);
        call->m_Text = upload.name;
        call->m_Number = upload.run;
        // Only the server, secret and difficulty are needed later, for StartPoll after a 202 or
        // 409, so the body is not kept.
        m_Sending = *entry;
        m_Sending.body.clear();
      });
}

void c_OnlineClient::OnUploaded(c_OnlineCall* call) {
  m_Uploading = false;
  // A reply for an upload no longer at the front of the queue changes nothing but m_Uploading.
  if (m_Uploads.empty() || m_Uploads.front().name != call->m_Text) return;
  const int run = int(call->m_Number);
  c_HttpRequest* request = call->m_Request;
  const int status = request->p_Status();
  OnlineJson reply;
  int64_t submission = 0;
  const bool numbered = online_ParseJson(request->p_ResponseBytes(), reply) && reply.Int("submission", submission);
  if ((status == 202 || status == 409) && numbered) {
    Log((status == 202 ? "uploaded " : "already uploaded: ") + std::string(run ? "the run" : "an earlier run") +
        ", submission " + std::to_string(submission));
    m_Uploads.pop_front();
    RemoveUpload(call->m_Text);
    if (run) StartPoll(submission, run, m_Sending.difficulty, m_Sending.server, m_Sending.secret);
  } else if (status >= 400 && status < 500 && status != 408 && status != 429) {
    const std::string reason = Reason(request);
    Log("upload refused (" + std::to_string(status) + "): " + reason + "; removed from the outbox");
    m_Uploads.pop_front();
    RemoveUpload(call->m_Text);
    Fate(run, online_NotProvenMessage(reason));
  } else {
    Log("upload not sent (" + Reason(request) + "): kept in the outbox");
    // The upload stays at the front; SendNextUpload returns at once until BecomeOn or a newly
    // packed run clears this.
    m_UploadsHeld = true;
    for (const Upload& waiting : m_Uploads) {
      // Only the latest run hears this, and only if one of the held uploads was packed for it.
      if (waiting.run == m_Runs && waiting.run != 0) Fate(m_Runs, online_FateMessage("offline: will be sent later"));
    }
    return;
  }
  SendNextUpload();
}

void c_OnlineClient::RemoveUpload(const std::string& name) {
  m_KnownUploads.erase(name);
  // Removal runs on the worker with no continuation.
  OnlineWorker::Get().Post([path = EntryPath(name)] { host_RemoveFile(path); }, nullptr);
}
