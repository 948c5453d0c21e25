#include <platform/raster_image.h>

#include <algorithm>
#include <new>

bool RasterImage::IsAcceptableSize(uint64_t width, uint64_t height, uint64_t max_pixels) {
  // Both factors fit in 32 bits, so the product cannot overflow 64 bits.
  if (width == 0 || height == 0 || width > UINT32_MAX || height > UINT32_MAX) return false;
  return width * height <= std::min(max_pixels, kMaxPixels);
}

bool RasterImage::Allocate(uint32_t width, uint32_t height, int channels) {
  width_ = height_ = 0;
  channels_ = 0;
  pixels_.clear();
  if (channels != 1 && channels != 3 && channels != 4) return false;
  if (!IsAcceptableSize(width, height)) return false;
  // At most kMaxPixels * 4 bytes: far below SIZE_MAX on the 64-bit targets we build for.
  const uint64_t bytes = static_cast<uint64_t>(width) * height * channels;
  if (bytes > SIZE_MAX) return false;
  try {
    pixels_.assign(static_cast<size_t>(bytes), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  width_ = width;
  height_ = height;
  channels_ = channels;
  return true;
}
