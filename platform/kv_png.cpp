#include "kv_png.h"

// Not wired to the image libraries yet.
int jpg2png(const char* sourcePath, const char* destPath) { return 1; }
