// Random identifiers and secrets, and the hash the store keeps instead of a secret.
#pragma once
#include <string>

namespace scores {

// `bytes` bytes from the kernel's random source, as lowercase hex. Throws std::runtime_error when the
// source fails (never falls back to anything weaker).
std::string RandomHex(size_t bytes);

// SHA-256 of `data` as 64 lowercase hex digits.
std::string Sha256Hex(const std::string& data);

}  // namespace scores
