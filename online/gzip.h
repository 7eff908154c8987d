// gzip compression of a journal on its way to the server (zlib's deflate with a gzip wrapper).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// Compresses exactly `bytes` bytes read from `in` into `out` as one gzip member. False when the file
// ends early or cannot be read (`error` says which), or zlib fails.
bool online_GzipFile(FILE* in, uint64_t bytes, std::string& out, std::string& error);
// Compresses `size` bytes in memory; false only when zlib fails.
bool online_Gzip(const void* data, size_t size, std::string& out);
