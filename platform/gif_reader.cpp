/*
 * Decodes only the first frame of a GIF into an RGBA canvas. Read opens the file through giflib
 * with ReadFromFile as the byte source and refuses an oversized logical screen. It then walks the
 * records in order. A graphics control extension sets the transparent index that the next frame
 * uses. The first image descriptor is handed to ReadFrame, which sizes the canvas and paints each
 * decoded row in the order the file stores it.
 */
#include <platform/gif_reader.h>

#include <algorithm>
#include <vector>

#include <gif_lib.h>

namespace {

// giflib's read callback. UserData is the FILE* given to DGifOpen, and a short read hands giflib
// fewer bytes than it asked for.
int ReadFromFile(GifFileType* gif, GifByteType* buffer, int size) {
  return static_cast<int>(std::fread(buffer, 1, size, static_cast<FILE*>(gif->UserData)));
}

// Returns the transparent colour index named by a graphics control block, or -1.
int TransparentIndexOf(const GifByteType* extension) {
  GraphicsControlBlock block;
  // extension[0] is the block's length byte, and a graphics control block carries exactly 4 data
  // bytes.
  if (extension == nullptr || extension[0] != 4) return -1;
  if (DGifExtensionToGCB(4, extension + 1, &block) != GIF_OK) return -1;
  return block.TransparentColor;
}

bool SkipRestOfExtension(GifFileType* gif, GifByteType* extension) {
  // Every sub-block must be consumed before the next record type can be read; giflib sets
  // extension to null after the last one.
  while (extension != nullptr)
    if (DGifGetExtensionNext(gif, &extension) != GIF_OK) return false;
  return true;
}

// Reads the frame whose descriptor was just read and paints it onto the image.
bool ReadFrame(GifFileType* gif, int transparent, uint64_t max_pixels, RasterImage& image) {
  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
  if (colours == nullptr || frame.Width <= 0 || frame.Height <= 0) return false;
  if (!RasterImage::IsAcceptableSize(frame.Width, frame.Height)) return false;
  // The canvas grows to hold a frame that sticks out: a 100x50 screen with a frame at Left 90,
  // Width 20 gives a width of 110.
  const uint64_t width = std::max<uint64_t>(gif->SWidth, uint64_t(frame.Left) + frame.Width);
  const uint64_t height = std::max<uint64_t>(gif->SHeight, uint64_t(frame.Top) + frame.Height);
  if (!RasterImage::IsAcceptableSize(width, height, max_pixels)) return false;
  if (!image.Allocate(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 4)) return false;

  std::vector<GifPixelType> line(frame.Width);
  auto paint_line = [&](int y) {
    uint8_t* out = image.row(static_cast<uint32_t>(frame.Top + y)) + size_t(frame.Left) * 4;
    for (int x = 0; x < frame.Width; ++x, out += 4) {
      const int index = line[x];
      // Transparent pixels and indexes beyond the palette leave the canvas pixel as Allocate left
      // it.
      if (index == transparent || index >= colours->ColorCount) continue;
      const GifColorType& colour = colours->Colors[index];
      out[0] = colour.Red;
      out[1] = colour.Green;
      out[2] = colour.Blue;
      out[3] = 255;
    }
  };
  // Interlaced frames store every 8th row from 0, every 8th from 4, every 4th from 2,
  // then every 2nd from 1.
  static const int kStarts[] = {0, 4, 2, 1};
  static const int kSteps[] = {8, 8, 4, 2};
  const int passes = frame.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int step = frame.Interlace ? kSteps[pass] : 1;
    // DGifGetLine yields rows in stored order, so y is the target row. For an interlaced frame of
    // height 10 the rows come as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    for (int y = frame.Interlace ? kStarts[pass] : 0; y < frame.Height; y += step) {
      if (DGifGetLine(gif, line.data(), frame.Width) != GIF_OK) return false;
      paint_line(y);
    }
  }
  return true;
}

}  // namespace

bool GifReader::Read(FILE* file, RasterImage& image, uint64_t max_pixels) {
  int error = 0;
  GifFileType* gif = DGifOpen(file, ReadFromFile, &error);
  if (gif == nullptr) return false;
  // The max with 1 keeps a zero screen size from being refused here; the frame's own size is
  // checked in ReadFrame.
  if (!RasterImage::IsAcceptableSize(std::max(gif->SWidth, 1), std::max(gif->SHeight, 1),
                                     max_pixels)) {
    DGifCloseFile(gif, &error);
    return false;
  }
  bool ok = false;
  // -1 matches no palette index, since indexes are never negative, so nothing is transparent
  // unless an extension names an index.
  int transparent = -1;
  for (bool done = false; !done;) {
    GifRecordType record;
    if (DGifGetRecordType(gif, &record) != GIF_OK) break;
    if (record == IMAGE_DESC_RECORD_TYPE) {
      // Only the first frame is read; the loop ends whether it succeeded or not.
      ok = DGifGetImageDesc(gif) == GIF_OK && ReadFrame(gif, transparent, max_pixels, image);
      done = true;
    } else if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* extension = nullptr;
      if (DGifGetExtension(gif, &code, &extension) != GIF_OK) break;
      if (code == GRAPHICS_EXT_FUNC_CODE) transparent = TransparentIndexOf(extension);
      if (!SkipRestOfExtension(gif, extension)) break;
    } else {
      done = true;  // the trailer (or anything unknown) before any frame
    }
  }
  DGifCloseFile(gif, &error);
  return ok;
}
