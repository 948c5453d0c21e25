// Running a command-line tool and taking what it prints, for tests and benchmarks alike.
#pragma once

#include <string>
#include <vector>

// The standard output of a command (looked up on PATH) run without a shell, once it has
// ended; its standard error is dropped. "" when it cannot start.
std::string RunTool(const std::vector<std::string>& argv);
