// gzip decompression with zlib, in memory and bounded (see watch_gunzip.h).
#include "host/watch/watch_gunzip.h"

#include <zlib.h>

#include <climits>

bool watch_IsGzip(const uint8_t* data, size_t size) { return size >= 2 && data[0] == 0x1f && data[1] == 0x8b; }

bool watch_Gunzip(const uint8_t* data, size_t size, size_t limit, std::vector<uint8_t>& out, std::string& reason) {
  out.clear();
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {  // 16: a gzip wrapper, and only that
    reason = "zlib could not start";
    return false;
  }
  uint8_t chunk[65536];
  size_t fed = 0;  // what zlib was given of `data`
  bool ok = true;
  for (;;) {
    // One member, fed in pieces zlib's counters can hold.
    int rc = Z_OK;
    while (ok && rc != Z_STREAM_END) {
      if (z.avail_in == 0 && fed < size) {
        const size_t piece = size - fed < size_t(UINT_MAX) ? size - fed : size_t(UINT_MAX);
        z.next_in = const_cast<Bytef*>(data + fed);
        z.avail_in = uInt(piece);
        fed += piece;
      }
      z.next_out = chunk;
      z.avail_out = sizeof chunk;
      rc = inflate(&z, Z_NO_FLUSH);
      const size_t made = sizeof chunk - z.avail_out;
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
        reason = std::string("a damaged gzip file (") + (z.msg ? z.msg : "zlib refused it") + ")";
        ok = false;
      } else if (made > limit - out.size()) {
        reason = "too large to be a journal (more than " + std::to_string(limit >> 20) + " MiB decompressed)";
        ok = false;
      } else if (rc == Z_BUF_ERROR && z.avail_in == 0 && fed == size) {  // it wants more than the file has
        reason = "a gzip file cut short";
        ok = false;
      } else {
        out.insert(out.end(), chunk, chunk + made);
      }
    }
    if (!ok) break;
    // Another member may follow (inflateReset keeps the input where it is); anything else is damage.
    const size_t used = fed - z.avail_in;
    if (used == size) break;
    if (!watch_IsGzip(data + used, size - used)) {
      reason = "a damaged gzip file (other bytes follow its compressed data)";
      ok = false;
      break;
    }
    inflateReset(&z);
  }
  inflateEnd(&z);
  if (!ok) out.clear();
  return ok;
}
