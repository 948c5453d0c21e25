// Writes a PNG rendition of a JPEG or GIF image.
#pragma once

// 0 when the PNG was written to destPath, non-zero otherwise (nothing written).
int jpg2png(const char* sourcePath, const char* destPath);
