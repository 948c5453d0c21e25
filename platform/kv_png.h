// Writes a PNG rendition of a JPEG or GIF image.
#pragma once

#include <cstdint>

// The format is told by the file's content, not its name. A GIF gives its first frame
// (RGBA, transparency kept); a JPEG its full image, CMYK converted to RGB. Images above
// 100 megapixels are refused. 0 when the PNG was written to dest_path; non-zero otherwise,
// and then dest_path is left as it was.
int jpg2png(const char* source_path, const char* dest_path);

// jpg2png for an image of at most max_pixels pixels (refused before it is decoded); on
// success *pixels (when given) holds its pixel count.
int jpg2pngWithin(const char* source_path, const char* dest_path, uint64_t max_pixels,
                  uint64_t* pixels);
