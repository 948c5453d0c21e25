// Writes a PNG rendition of a JPEG or GIF image.
#pragma once

#include <cstdint>

// Results of jpg2png: the rendition is written; the image is none we convert (not a JPEG
// or GIF by its content, damaged, above the pixel limit); or reading the image or
// writing the rendition failed (an I/O error, a full disk).
constexpr int kPngWritten = 0;
constexpr int kPngNotConverted = 1;
constexpr int kPngFileFailed = 2;

// The format is told by the file's content, not its name. A GIF gives its first frame
// (RGBA, transparency kept); a JPEG its full image, CMYK converted to RGB. Images above
// 100 megapixels are refused. Unless the result is kPngWritten, dest_path is left as it
// was.
int jpg2png(const char* source_path, const char* dest_path);

// jpg2png for an image of at most max_pixels pixels (refused before it is decoded); on
// success *pixels (when given) holds its pixel count.
int jpg2pngWithin(const char* source_path, const char* dest_path, uint64_t max_pixels,
                  uint64_t* pixels);
