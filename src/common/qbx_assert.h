// Invariants of the program: on failure, the expression and the source path go to
// stderr and the program ends.
#pragma once

[[noreturn]] void QbxAssertFailed(const char* expression, const char* file, int line);

// Reports the expression as written.
#define QBX_ASSERT(expr) QBX_ASSERT_AT(expr, #expr, __FILE__, __LINE__)
// Reports a given text and place: for an invariant known by a fixed spelling, checked by
// a helper on its caller's behalf.
#define QBX_ASSERT_AT(expr, text, file, line) \
  ((expr) ? static_cast<void>(0) : QbxAssertFailed(text, file, line))
