// Decodes the first frame of a GIF file with giflib.
#pragma once

#include <cstdio>

#include <platform/raster_image.h>

class GifReader {
 public:
  // Reads the first frame onto an RGBA canvas of the logical screen's size (grown to hold
  // the frame when it sticks out). The frame's transparent colour and the canvas outside
  // the frame have alpha 0. False on a truncated or corrupt file or a canvas above
  // max_pixels (never above RasterImage's size limit).
  static bool Read(FILE* file, RasterImage& image, uint64_t max_pixels = RasterImage::kMaxPixels);
};
