/*
 * Fills a RenderJob from one stream of NUL-terminated fields. Read gathers the descriptor's bytes
 * until end of file and hands them to Parse, which splits them into items and walks them as a tag
 * followed by its values, keeping each known tag's value in the job. Find then looks settings up
 * by name, and the last occurrence wins.
 */
#include <engine/renderer/render_job.h>

#include <unistd.h>

#include <cerrno>

#include <engine/protocol/render_protocol.h>

bool RenderJob::Read(int fd) {
  std::string fields;
  char buffer[16384];
  for (;;) {
    // A read cut short by a signal (EINTR) is retried; any other error fails the whole read before
    // anything is parsed.
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    fields.append(buffer, static_cast<size_t>(n));
  }
  return Parse(fields);
}

namespace {
// A whole number "0".."most"; -1 for anything else.
long ParseNumber(const std::string& text, long most) {
  // At most 9 digits keeps value below 10^9, so it cannot overflow a long. For example, "86400"
  // with most 86400 gives 86400, while "86401" gives -1.
  if (text.empty() || text.size() > 9) return -1;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value <= most ? value : -1;
}
}  // namespace

bool RenderJob::Parse(const std::string& fields) {
  fields_ = fields;
  std::vector<std::string> items;
  size_t start = 0;
  while (start < fields.size()) {
    const size_t end = fields.find('\0', start);
    // Every field, the last included, must end in a NUL: "a\0b" fails at "b".
    if (end == std::string::npos) return false;  // cut short
    items.push_back(fields.substr(start, end - start));
    start = end + 1;
  }
  for (size_t i = 0; i < items.size();) {
    const std::string& tag = items[i];
    const size_t values = tag == render_protocol::kSetting ? 2 : 1;
    // kSetting takes a name and a value, and every other tag takes one value. For example, a
    // setting at i=0 needs items 1 and 2, so 3 items pass and 2 fail.
    if (i + values >= items.size()) return false;
    if (tag == render_protocol::kSetting) {
      settings_.emplace_back(items[i + 1], items[i + 2]);
    } else if (tag == render_protocol::kScriptTime) {
      script_seconds_ = static_cast<int>(ParseNumber(items[i + 1], 86400));
      if (script_seconds_ < 0) return false;
    } else if (tag == render_protocol::kAllow) {
      allowed_folder_ = items[i + 1];
    } else if (tag == render_protocol::kPage) {
      pages_.push_back(items[i + 1]);
    } else if (tag == render_protocol::kQueue) {
      const long renderers = ParseNumber(items[i + 1], render_protocol::kQueueMostRenderers);
      // Rejects 0 as well as -1, so a job that gives kQueue always has renderers_ of at least 1
      // and shared_queue() true.
      if (renderers < 1) return false;
      renderers_ = static_cast<unsigned>(renderers);
    } else if (tag == render_protocol::kRole) {
      if (items[i + 1] != render_protocol::kJoiner) return false;
      joiner_ = true;
    } else {
      return false;
    }
    i += values + 1;
  }
  return true;
}

const std::string* RenderJob::Find(const std::string& name) const {
  const std::string* found = nullptr;
  for (const Setting& setting : settings_) {
    // There is no break: a name given twice yields its later value.
    if (setting.first == name) found = &setting.second;
  }
  return found;
}
