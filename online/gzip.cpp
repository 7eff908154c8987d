// Streams through deflate 64 KiB at a time, so a long session's journal is never held whole uncompressed.
#include "online/gzip.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace {

// deflate with the gzip wrapper (window bits 15 + 16), default level.
class Deflater {
 public:
  Deflater() { std::memset(&z_, 0, sizeof z_); ok_ = deflateInit2(&z_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
  ~Deflater() {
    if (ok_) deflateEnd(&z_);
  }
  bool Ok() const { return ok_; }

  // Feeds `size` bytes (the last piece with `finish`), appending what comes out to `out`.
  bool Feed(const unsigned char* data, size_t size, bool finish, std::string& out) {
    unsigned char chunk[65536];
    z_.next_in = const_cast<unsigned char*>(data);
    z_.avail_in = unsigned(size);
    for (;;) {
      z_.next_out = chunk;
      z_.avail_out = sizeof chunk;
      const int rc = deflate(&z_, finish ? Z_FINISH : Z_NO_FLUSH);
      if (rc == Z_STREAM_ERROR) return false;
      out.append(reinterpret_cast<const char*>(chunk), sizeof chunk - z_.avail_out);
      if (finish ? rc == Z_STREAM_END : z_.avail_out != 0) return true;
    }
  }

 private:
  z_stream z_;
  bool ok_ = false;
};

}  // namespace

bool online_GzipFile(FILE* in, uint64_t bytes, std::string& out, std::string& error) {
  out.clear();
  Deflater deflater;
  if (!deflater.Ok()) {
    error = "compression failed";
    return false;
  }
  std::vector<unsigned char> piece(65536);
  uint64_t left = bytes;
  do {
    const size_t want = left < piece.size() ? size_t(left) : piece.size();
    const size_t got = want ? std::fread(piece.data(), 1, want, in) : 0;
    if (got != want) {
      error = std::ferror(in) ? "the journal cannot be read" : "the journal is shorter than it was";
      return false;
    }
    left -= got;
    if (!deflater.Feed(piece.data(), got, left == 0, out)) {
      error = "compression failed";
      return false;
    }
  } while (left > 0);
  return true;
}

bool online_Gzip(const void* data, size_t size, std::string& out) {
  out.clear();
  Deflater deflater;
  return deflater.Ok() && deflater.Feed(static_cast<const unsigned char*>(data), size, true, out);
}
