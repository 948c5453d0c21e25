// Debian's live manual (package live-manual-epub, which scripts/setup.sh installs): the
// real books the tests convert.
#pragma once

#include <string>

// The manual's EPUB in a language ("en", "ja"); "" with a test failure naming the
// package when it is not installed.
std::string LiveManual(const std::string& language = "en");
