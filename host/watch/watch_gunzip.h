// Journals as the score server's board sends them: gzip-compressed (run-77.vxjournal.gz).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Whether `data` starts as every gzip file does (its two magic bytes).
bool watch_IsGzip(const uint8_t* data, size_t size);

// Decompresses a whole gzip file into `out`: one member or several in a row (as appending with gzip makes
// them). False, with the reason in `reason`, when it is damaged, cut short, followed by bytes that are no
// gzip member, or when it holds more than `limit` bytes (nothing past the limit is kept).
bool watch_Gunzip(const uint8_t* data, size_t size, size_t limit, std::vector<uint8_t>& out, std::string& reason);
