// The names a submission's state has in the API and the database.
#include "server/storage/store.h"

namespace scores {

const char* StateName(SubmissionState s) {
  switch (s) {
    case SubmissionState::kQueued: return "queued";
    case SubmissionState::kVerified: return "verified";
    case SubmissionState::kRefused: return "refused";
  }
  return "queued";
}

}  // namespace scores
