// Writes report lines back to the engine.
#pragma once

#include <string>

class ReportChannel {
 public:
  explicit ReportChannel(int fd) : fd_(fd) {}
  virtual ~ReportChannel() = default;

  // One line; false once the engine has gone away.
  virtual bool Send(const std::string& line);

 private:
  int fd_;
};
