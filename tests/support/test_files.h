// Reading and writing whole files in tests, independent of the code under test.
#pragma once

#include <string>

// The whole content of a file; "" when it cannot be opened or read (a missing file, a
// folder, a /proc file of a process that ended: none of them is a failure).
std::string ReadFile(const std::string& path);
// Writes bytes to path (replacing it), making its folders first. Throws when it cannot,
// which fails the test.
void WriteFile(const std::string& path, const std::string& bytes);
