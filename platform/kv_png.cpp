#include <platform/kv_png.h>

#include <cerrno>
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
  // Not rewind: it would clear the error indicator of a failed read.
  std::fseek(file, 0, SEEK_SET);
  if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
    return ImageFormat::kJpeg;
  if (got == 6 && (std::memcmp(magic, "GIF87a", 6) == 0 || std::memcmp(magic, "GIF89a", 6) == 0))
    return ImageFormat::kGif;
  return ImageFormat::kUnknown;
}

// Opening errors that mean there is no image to read: none of that name, or a path the
// system cannot follow (a book's folders may nest beyond the longest path).
bool IsNoImageThere(int error) {
  return error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG;
}

}  // namespace

int jpg2png(const char* source_path, const char* dest_path) {
  return jpg2pngWithin(source_path, dest_path, RasterImage::kMaxPixels, nullptr);
}

int jpg2pngWithin(const char* source_path, const char* dest_path, uint64_t max_pixels,
                  uint64_t* pixels) {
  if (source_path == nullptr || dest_path == nullptr) return kPngNotConverted;
  FILE* file = std::fopen(source_path, "rb");
  if (file == nullptr) return IsNoImageThere(errno) ? kPngNotConverted : kPngFileFailed;
  RasterImage image;
  bool decoded = false;
  switch (SniffFormat(file)) {
    case ImageFormat::kJpeg: decoded = JpegReader::Read(file, image, max_pixels); break;
    case ImageFormat::kGif: decoded = GifReader::Read(file, image, max_pixels); break;
    case ImageFormat::kUnknown: break;
  }
  // The readers take a read error for the end of the data: the image is not damaged, the
  // disk failed.
  const bool read_failed = std::ferror(file) != 0;
  std::fclose(file);
  if (read_failed) return kPngFileFailed;
  if (!decoded) return kPngNotConverted;
  if (!PngWriter::WriteFile(image, dest_path)) return kPngFileFailed;
  if (pixels != nullptr) *pixels = uint64_t(image.width()) * image.height();
  return kPngWritten;
}
