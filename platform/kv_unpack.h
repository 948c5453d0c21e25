// Unpacks a zip archive (an EPUB) into a folder. Archives are untrusted input.
#pragma once

#include <cstdint>

// Extracts every entry of zip_path into dest_folder (ending with "/"), keeping the
// entries' relative paths. 0 on success, non-zero on any failure.
//
// The whole archive is refused before anything is written when an entry name is
// absolute, holds a ".." component or a backslash, or the entry is a symbolic link,
// or when it holds more than kUnzipMaxEntries entries. Extraction stops with failure
// once more than kUnzipMaxBytes would be written. Nothing is ever written outside
// dest_folder: no symbolic link met below it is followed.
int KV_UnzipFileFromDir(const char* zip_path, const char* dest_folder);

constexpr std::uint64_t kUnzipMaxBytes = 2ULL * 1024 * 1024 * 1024;  // 2 GiB unpacked
constexpr std::uint64_t kUnzipMaxEntries = 20000;

// KV_UnzipFileFromDir with other limits (for tests).
int UnzipWithLimits(const char* zip_path, const char* dest_folder, std::uint64_t max_bytes,
                    std::uint64_t max_entries);
