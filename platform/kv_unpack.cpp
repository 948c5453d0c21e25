#include "kv_unpack.h"

// Not wired to an archive library yet.
int KV_UnzipFileFromDir(const char* zipPath, const char* destFolder) { return 1; }
