// Joins page PDFs, in order, into one document, with the text layer of their fonts
// mended (ToUnicodeRepair), the sheets that show nothing at the start and end of each
// left out (BlankSheets), the links between them made internal (LinkMender), what they
// repeat stored once (SharedResources) and, for pages printed on their printable area
// alone, each put back on its whole sheet.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <engine/joiner/part_reader.h>
#include <engine/renderer/page_geometry.h>

class PdfMerger {
 public:
  // page_files: the page file each input was printed from, in input order; links to them
  // become links inside the document. Links to any other local file are removed.
  // sheet: the page the inputs were printed for on their printable area alone (none:
  // they were printed on their whole sheet).
  explicit PdfMerger(std::vector<std::string> page_files = {},
                     std::optional<PageGeometry> sheet = std::nullopt)
      : page_files_(std::move(page_files)), sheet_(std::move(sheet)) {}

  // Writes every page of the inputs, in order, to output_path. The document information
  // of the first input is kept; title, when given, becomes the Title. The inputs are read
  // on up to threads threads, each once ready says it may be (null: all may be), while
  // those before are joined. False on any error.
  bool Merge(const std::vector<std::string>& inputs, const std::string& output_path,
             const std::string* title, unsigned threads = 1,
             const PartReader::Ready& ready = nullptr);

 private:
  std::vector<std::string> page_files_;
  std::optional<PageGeometry> sheet_;
};
