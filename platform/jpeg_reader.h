// Decodes a JPEG file (baseline or progressive; greyscale, colour or CMYK) with libjpeg.
#pragma once

#include <cstdio>

#include <platform/raster_image.h>

class JpegReader {
 public:
  // Reads the whole image from file. Greyscale gives 1 channel, everything else RGB.
  // False on a truncated or corrupt file or an image above max_pixels (never above
  // RasterImage's size limit), refused before any pixel is decoded.
  static bool Read(FILE* file, RasterImage& image, uint64_t max_pixels = RasterImage::kMaxPixels);

 private:
  static void CmykRowToRgb(const unsigned char* cmyk, unsigned char* rgb, unsigned width,
                           bool inverted);
};
