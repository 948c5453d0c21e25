// Encodes a RasterImage as an 8-bit PNG file with libpng.
#pragma once

#include <string>

#include <platform/raster_image.h>

class PngWriter {
 public:
  // Writes the image to path atomically (AtomicFile): path is either the complete PNG
  // or left as it was. False on any failure.
  static bool WriteFile(const RasterImage& image, const std::string& path);

 private:
  static bool Encode(const RasterImage& image, FILE* file);
};
