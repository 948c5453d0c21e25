// Looking inside PDF files with libqpdf: what the text tools do not show.
#pragma once

#include <cstddef>
#include <string>

// The whole document written out uncompressed (QDF form, no object streams), as text to
// search; "" when it cannot be read.
std::string UncompressedPdf(const std::string& path);

// Whether the document holds a path of the engine's work folder or any file: URI
// anywhere, streams and document information included.
bool HoldsLocalPath(const std::string& path);

// How many link annotations of the document go to one of its own pages.
size_t InternalLinkCount(const std::string& path);

// The streams a document stores, of two kinds: images (soft masks too) and embedded font
// files.
struct StoredStreams {
  size_t images = 0;
  size_t font_files = 0;
};
StoredStreams StoredStreamsOf(const std::string& path);

// The smallest size any text of the document is shown at, in pt: its font size times the
// scale of the text and graphics transformations in effect; 0 when none is shown or the
// document cannot be read.
double SmallestTextSize(const std::string& path);
