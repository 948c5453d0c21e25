#include <platform/kv_png.h>

#include <cstdio>
#include <cstring>

#include <platform/gif_reader.h>
#include <platform/jpeg_reader.h>
#include <platform/png_writer.h>

namespace {

enum class ImageFormat { kUnknown, kJpeg, kGif };

ImageFormat SniffFormat(FILE* file) {
  unsigned char magic[6] = {};
  const size_t got = std::fread(magic, 1, sizeof magic, file);
  std::rewind(file);
  if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
    return ImageFormat::kJpeg;
  if (got == 6 && (std::memcmp(magic, "GIF87a", 6) == 0 || std::memcmp(magic, "GIF89a", 6) == 0))
    return ImageFormat::kGif;
  return ImageFormat::kUnknown;
}

}  // namespace

int jpg2png(const char* sourcePath, const char* destPath) {
  return jpg2pngWithin(sourcePath, destPath, RasterImage::kMaxPixels, nullptr);
}

int jpg2pngWithin(const char* sourcePath, const char* destPath, uint64_t maxPixels,
                  uint64_t* pixels) {
  if (sourcePath == nullptr || destPath == nullptr) return 1;
  FILE* file = std::fopen(sourcePath, "rb");
  if (file == nullptr) return 1;
  RasterImage image;
  bool decoded = false;
  switch (SniffFormat(file)) {
    case ImageFormat::kJpeg: decoded = JpegReader::Read(file, image, maxPixels); break;
    case ImageFormat::kGif: decoded = GifReader::Read(file, image, maxPixels); break;
    case ImageFormat::kUnknown: break;
  }
  std::fclose(file);
  if (!decoded || !PngWriter::WriteFile(image, destPath)) return 1;
  if (pixels != nullptr) *pixels = uint64_t(image.width()) * image.height();
  return 0;
}
