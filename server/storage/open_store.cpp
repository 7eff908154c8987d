// Picks the engine from the database URL.
#include <memory>

#include "server/storage/postgres_store.h"
#include "server/storage/sqlite_store.h"
#include "server/storage/store.h"

namespace scores {
namespace {

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::unique_ptr<Store> OpenStore(const std::string& url) {
  if (StartsWith(url, "sqlite:")) {
    const std::string path = url.substr(7);
    if (path.empty()) throw StoreError("the database URL sqlite: names no file");
    return std::make_unique<SqliteStore>(path);
  }
  // libpq reads the URL itself: host, port, user, database, options.
  if (StartsWith(url, "postgresql://") || StartsWith(url, "postgres://")) return std::make_unique<PostgresStore>(url);
  throw StoreError("unknown database URL (want sqlite:PATH or postgresql://...): " + url);
}

}  // namespace scores
