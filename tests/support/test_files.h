// Reading and writing whole files in tests, independent of the code under test.
#pragma once

#include <string>

// The whole content of a file; "" when it cannot be read (a missing file is not a failure).
std::string ReadFile(const std::string& path);
// Writes bytes to path (replacing it), making its folders first. Throws when it cannot,
// which fails the test.
void WriteFile(const std::string& path, const std::string& bytes);
