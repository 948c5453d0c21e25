// Small file and text helpers of the engine. Strings are UTF-8, paths "/" separated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

// The most the engine reads whole or parses of one file of a book (package files,
// stylesheets, pages): real ones are a few hundred KiB, and a hostile one must not make
// the program's process take gigabytes.
constexpr std::uintmax_t kMaxBookTextBytes = std::uintmax_t(16) << 20;

// The current local time as 17 digits: year, month, day, hour, minute, second, ms.
std::string MakeTimestampName();
// The same 17 digits for a given local time and millisecond.
std::string FormatTimestampName(const std::tm& local, long milliseconds);

// Copies source to destination in 1 MiB chunks (an existing destination is truncated).
// 0 when the whole file was copied, 1 on any failure.
int CopyFile(const std::string& source, const std::string& destination);
// Copies the rest of in to out in 1 MiB chunks. False on a read or write failure.
bool CopyStream(FILE* in, FILE* out);

// Replaces every "%" followed by two hexadecimal digits with the byte they encode. Any
// other "%" (and "%00", which would cut a path short) is kept as written.
std::string PercentDecode(const std::string& text);

// 1 when path opens for reading, else 0.
int FileExists(const std::string& path);
// UTF-8 to wide characters; invalid UTF-8 gives the empty string.
std::wstring Utf8ToWide(const std::string& text);
// Removes the file; always 1.
int RemoveFileUtf8(const std::string& path);
// The file's length, 0 when it cannot be opened.
std::uint64_t GetFileSizeUtf8(const std::string& path);
// Writes value in decimal followed by "-" into buffer (at most size bytes with the NUL);
// always 0.
int FormatUInt64Prefix(char* buffer, std::size_t size, std::uint64_t value);
// Removes every occurrence of erase from text; the number removed.
int EraseAll(std::string& text, const std::string& erase);
// out = text without any copy of c; 1.
int RemoveChar(const std::string& text, char c, std::string& out);
// text with every occurrence of search replaced, working from the end towards the start.
std::string ReplaceAll(const std::string& text, const std::string& search,
                       const std::string& replacement);
// Appends the pieces of text between separators; the last piece always, even if empty.
void SplitString(const std::string& text, const std::string& separator,
                 std::vector<std::string>& out);

// Resolves a "/"-separated path relative to some folder without touching the disk:
// empty and "." components go, ".." removes the component before it. False when the
// path climbs above the folder. A final "/" is kept.
bool NormalizeRelativePath(const std::string& path, std::string& out);
