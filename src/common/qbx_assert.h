// Invariants of the program: on failure, the expression and the source path go to
// stderr and the program ends.
#pragma once

[[noreturn]] void QbxAssertFailed(const char* expression, const char* file, int line);

#define QBX_ASSERT(expr) \
  ((expr) ? static_cast<void>(0) : QbxAssertFailed(#expr, __FILE__, __LINE__))
