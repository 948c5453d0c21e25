/*
 * Prints the failed expression with its file and line to stderr, flushes, then aborts.
 */
#include <common/qbx_assert.h>

#include <cstdio>
#include <cstdlib>

void QbxAssertFailed(const char* expression, const char* file, int line) {
  std::fprintf(stderr, "\"%s\" %s:%d\n", expression, file, line);
  std::fflush(stderr);
  std::abort();
}
