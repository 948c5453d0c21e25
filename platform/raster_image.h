// A decoded image in memory: 8-bit samples, rows top to bottom, no padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class RasterImage {
 public:
  // Images above this many pixels are refused before any pixel memory is taken: a few
  // header bytes must not be able to make us allocate gigabytes.
  static constexpr uint64_t kMaxPixels = 100ull * 1000 * 1000;

  // True when width x height is a size we accept (both non-zero, within max_pixels, which
  // is never taken above kMaxPixels).
  static bool IsAcceptableSize(uint64_t width, uint64_t height, uint64_t max_pixels = kMaxPixels);

  // Sizes the image and zero-fills it (zero alpha is transparent). channels is 1 (grey),
  // 3 (RGB) or 4 (RGBA). False, with the image left empty, when the size is not
  // acceptable or the memory cannot be had.
  bool Allocate(uint32_t width, uint32_t height, int channels);

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  int channels() const { return channels_; }
  size_t row_bytes() const { return static_cast<size_t>(width_) * channels_; }
  uint8_t* row(uint32_t y) { return pixels_.data() + y * row_bytes(); }
  const uint8_t* row(uint32_t y) const { return pixels_.data() + y * row_bytes(); }

 private:
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  int channels_ = 0;
  std::vector<uint8_t> pixels_;
};
