/*
 * Stand-alone helpers for timestamp names, file copies and sizes, percent-decoding, string edits
 * and relative path resolution; they share no state and need no call order. Every stream opened
 * through KVfopen is held in a File, so it is closed on each return path, early ones included.
 */
#include <engine/pipeline/engine_util.h>

#include <sys/time.h>

#include <cinttypes>
#include <codecvt>
#include <cstdio>
#include <locale>
#include <memory>
#include <stdexcept>
#include <vector>

#include <platform/kv_tool.h>

namespace {

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The value 0 to 15 of one hexadecimal digit of either case; -1 tells PercentDecode to keep the
// "%" as written.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string FormatTimestampName(const std::tm& local, long milliseconds) {
  char text[96];
  // tm_year counts from 1900 and tm_mon from 0, hence the additions; "%3.3ld" pads milliseconds,
  // so 7 prints as "007".
  std::snprintf(text, sizeof text, "%4.4d%2.2d%2.2d%2.2d%2.2d%2.2d%3.3ld", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                milliseconds);
  return text;
}

std::string MakeTimestampName() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  timeval clock{};
  gettimeofday(&clock, nullptr);
  // tv_usec / 1000 gives a millisecond from 0 to 999.
  return FormatTimestampName(local, static_cast<long>(clock.tv_usec / 1000));
}

int CopyFile(const std::string& source, const std::string& destination) {
  File in(KVfopen(source.c_str(), "rb"));
  if (!in) return 1;
  File out(KVfopen(destination.c_str(), "wb"));
  if (!out || !CopyStream(in.get(), out.get())) return 1;
  // Buffered data that cannot be flushed is a short write too.
  return std::fclose(out.release()) == 0 ? 0 : 1;
}

bool CopyStream(FILE* in, FILE* out) {
  std::vector<char> buffer(1048576);
  for (;;) {
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), in);
    // fread gives 0 both at the end and on an error; ferror below tells them apart.
    if (got == 0) break;
    if (std::fwrite(buffer.data(), 1, got, out) < got) return false;
  }
  // A read error would otherwise pass a truncated file off as a copy.
  return std::ferror(in) == 0;
}

std::string PercentDecode(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      // (high | low) != 0 is zero only for "%00". "a%2Fb" becomes "a/b", while "%zz" and a "%"
      // among the last two characters are copied unchanged.
      if (high >= 0 && low >= 0 && (high | low) != 0) {
        result.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    result.push_back(text[i]);
  }
  return result;
}

int FileExists(const std::string& path) {
  File file(KVfopen(path.c_str(), "r"));
  return file ? 1 : 0;
}

std::wstring Utf8ToWide(const std::string& text) {
  try {
    std::wstring_convert<std::codecvt_utf8<wchar_t>> converter;
    return converter.from_bytes(text);
  } catch (const std::range_error&) {
    return std::wstring();
  }
}

int RemoveFileUtf8(const std::string& path) {
  std::remove(path.c_str());
  return 1;
}

std::uint64_t GetFileSizeUtf8(const std::string& path) {
  File file(KVfopen(path.c_str(), "r"));
  if (!file || fseeko(file.get(), 0, SEEK_END) != 0) return 0;
  const off_t size = ftello(file.get());
  return size < 0 ? 0 : static_cast<std::uint64_t>(size);
}

int FormatUInt64Prefix(char* buffer, std::size_t size, std::uint64_t value) {
  if (buffer != nullptr && size > 0) std::snprintf(buffer, size, "%" PRIu64 "-", value);
  return 0;
}

int EraseAll(std::string& text, const std::string& erase) {
  // An empty erase would be found at every position and never end the loop.
  if (erase.empty()) return 0;
  int removed = 0;
  size_t position = text.find(erase);
  while (position != std::string::npos) {
    text.erase(position, erase.size());
    ++removed;
    // The search goes on from the erase point, not from the start, so a match formed by the joined
    // pieces is not removed: "aabb" with "ab" gives "ab" and returns 1.
    position = text.find(erase, position);
  }
  return removed;
}

int RemoveChar(const std::string& text, char c, std::string& out) {
  out.clear();
  for (char each : text)
    if (each != c) out.push_back(each);
  return 1;
}

std::string ReplaceAll(const std::string& text, const std::string& search,
                       const std::string& replacement) {
  std::string result = text;
  // This also keeps result.size() - search.size() below from wrapping around.
  if (search.empty() || search.size() > result.size()) return result;
  size_t from = result.size() - search.size();
  for (;;) {
    const size_t position = result.rfind(search, from);
    if (position == std::string::npos) break;
    result.replace(position, search.size(), replacement);
    // The next match must end before the text just put in.
    if (position < search.size()) break;
    from = position - search.size();
  }
  return result;
}

void SplitString(const std::string& text, const std::string& separator,
                 std::vector<std::string>& out) {
  // An empty separator gives the whole text as one piece.
  if (separator.empty()) {
    out.push_back(text);
    return;
  }
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    if (end == std::string::npos) break;
    out.push_back(text.substr(start, end - start));
    start = end + separator.size();
  }
  // "a//b" split on "/" appends "a", "" and "b"; out is not cleared first.
  out.push_back(text.substr(start));
}

bool NormalizeRelativePath(const std::string& path, std::string& out) {
  std::vector<std::string> parts;
  SplitString(path, "/", parts);
  std::vector<std::string> kept;
  for (const std::string& part : parts) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (kept.empty()) return false;
      kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  out.clear();
  for (const std::string& part : kept) out += part + "/";
  const bool ends_with_folder =
      !parts.empty() && (parts.back().empty() || parts.back() == "." || parts.back() == "..");
  // Example: "a/./b/../c/" keeps "a" and "c" and ends in an empty part, so out is "a/c/". A
  // leading "/" is dropped, and "a/.." gives an empty out.
  if (!out.empty() && !ends_with_folder) out.pop_back();
  return true;
}
