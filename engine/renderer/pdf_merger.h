// Joins page PDFs, in order, into one document, with the text layer of their fonts
// mended (ToUnicodeRepair).
#pragma once

#include <string>
#include <vector>

class PdfMerger {
 public:
  // Writes every page of the inputs, in order, to outputPath. The document information
  // of the first input is kept; title, when given, becomes the Title. The inputs are read
  // and mended on up to threads threads. False on any error.
  bool Merge(const std::vector<std::string>& inputs, const std::string& outputPath,
             const std::string* title, unsigned threads = 1);
};
