// Gzip for stored journals. Decompression is bounded: an upload is a few kilobytes that could expand
// a thousandfold, so output stops (and fails) at the limit and the buffer never grows past it.
#include <zlib.h>

#include "server/verify/replay.h"

namespace scores {
namespace {

bool StartsLikeGzip(const std::string& in) {
  return in.size() >= 2 && static_cast<unsigned char>(in[0]) == 0x1f && static_cast<unsigned char>(in[1]) == 0x8b;
}

// Appends without letting the string's own growth policy reserve more than `limit`.
void AppendBounded(std::string& out, const char* p, size_t n, size_t limit) {
  const size_t need = out.size() + n;
  if (need > out.capacity()) {
    size_t grown = out.capacity() * 2;
    if (grown < need) grown = need;
    if (grown > limit) grown = limit;
    out.reserve(grown);
  }
  out.append(p, n);
}

}  // namespace

bool Gunzip(const std::string& in, size_t limit, std::string& out, std::string& error) {
  out.clear();
  if (!StartsLikeGzip(in)) {
    if (in.size() > limit) {
      error = "larger than " + std::to_string(limit) + " bytes";
      return false;
    }
    out = in;
    return true;
  }
  if (in.size() > 0xFFFFFFFFu) {
    error = "larger than 4 GiB";
    return false;
  }
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
    error = "the gzip stream cannot be opened";
    return false;
  }
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = uInt(in.size());
  char chunk[16384];
  bool ok = false;
  for (;;) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    const int rc = inflate(&z, Z_NO_FLUSH);
    const size_t have = sizeof chunk - z.avail_out;
    if (out.size() + have > limit) {
      error = "larger than " + std::to_string(limit) + " bytes once decompressed";
      break;
    }
    AppendBounded(out, chunk, have, limit);
    if (rc == Z_STREAM_END) {
      if (z.avail_in == 0) {
        ok = true;
        break;
      }
      // Concatenated members are one gzip stream; any other trailing bytes are damage.
      const std::string rest(reinterpret_cast<const char*>(z.next_in), z.avail_in < 2 ? z.avail_in : 2);
      if (!StartsLikeGzip(rest) || inflateReset(&z) != Z_OK) {
        error = "bytes follow the end of the gzip stream";
        break;
      }
      continue;
    }
    if (rc == Z_BUF_ERROR || (rc == Z_OK && z.avail_in == 0 && have == 0)) {
      error = "the gzip stream ends early";
      break;
    }
    if (rc != Z_OK) {
      error = std::string("the gzip stream is damaged (") + (z.msg ? z.msg : "inflate failed") + ")";
      break;
    }
  }
  inflateEnd(&z);
  if (!ok) out.clear();
  return ok;
}

std::string Gzip(const std::string& in) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, uLong(in.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = uInt(in.size());
  z.next_out = reinterpret_cast<Bytef*>(&out[0]);
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);  // the output holds deflateBound's worst case, so one call finishes
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace scores
