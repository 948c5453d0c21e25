/*
 * Returns the EPUB path when it is readable; otherwise records a non-fatal test failure and
 * returns an empty path.
 */
#include "live_manual.h"

#include <gtest/gtest.h>
#include <unistd.h>

std::string LiveManual(const std::string& language) {
  const std::string path = "/usr/share/doc/live-manual/epub/live-manual." + language + ".epub";
  if (access(path.c_str(), R_OK) == 0) return path;
  ADD_FAILURE() << path << " is missing: install live-manual-epub (scripts/setup.sh)";
  return std::string();
}
