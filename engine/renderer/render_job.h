// The job the engine sends: global settings in order, the script time, the readable
// folder, the pages, whether the page queue is shared and whether this process joins.
#pragma once

#include <string>
#include <utility>
#include <vector>

class RenderJob {
 public:
  using Setting = std::pair<std::string, std::string>;

  // Reads the whole job from fd (until the sender closes its side) and parses it.
  bool Read(int fd);
  // Parses the fields of a job (NUL-terminated strings back to back).
  bool Parse(const std::string& fields);

  const std::vector<Setting>& settings() const { return settings_; }
  const std::string& allowed_folder() const { return allowed_folder_; }
  // Seconds a page's scripts may hold it; 0 when the job sets no end.
  int script_seconds() const { return script_seconds_; }
  const std::vector<std::string>& pages() const { return pages_; }
  // Whether the page queue is shared with other renderers (else the renderer makes its own).
  bool shared_queue() const { return renderers_ > 0; }
  // How many renderers share the page queue; 1 when the renderer has its own.
  unsigned renderers() const { return renderers_ > 0 ? renderers_ : 1; }
  // Whether this process is the book's joiner rather than a renderer.
  bool joiner() const { return joiner_; }

  // The value of a global setting, or null when the job does not give it.
  const std::string* Find(const std::string& name) const;
  // The fields the job was parsed from.
  const std::string& fields() const { return fields_; }

 private:
  std::string fields_;
  int script_seconds_ = 0;
  unsigned renderers_ = 0;
  bool joiner_ = false;
  std::vector<Setting> settings_;
  std::string allowed_folder_;
  std::vector<std::string> pages_;
};
