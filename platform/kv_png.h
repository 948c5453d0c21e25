// Writes a PNG rendition of a JPEG or GIF image.
#pragma once

// The format is told by the file's content, not its name. A GIF gives its first frame
// (RGBA, transparency kept); a JPEG its full image, CMYK converted to RGB. Images above
// 100 megapixels are refused. 0 when the PNG was written to destPath; non-zero otherwise,
// and then destPath is left as it was.
int jpg2png(const char* sourcePath, const char* destPath);
