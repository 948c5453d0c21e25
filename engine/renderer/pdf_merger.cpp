#include "pdf_merger.h"

#include <qpdf/ClosedFileInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <atomic>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

#include "to_unicode_repair.h"

namespace {
using Sources = std::vector<std::unique_ptr<QPDF>>;

// Reads a page PDF whole and mends its text layer. The file is open only while it is
// read, so a book of any number of pages needs no more than a few descriptors; page
// contents are read again while writing.
std::unique_ptr<QPDF> ReadPart(const std::string& input) {
  auto file = std::make_shared<ClosedFileInputSource>(input.c_str());
  file->stayOpen(true);
  auto source = std::make_unique<QPDF>();
  source->processInputSource(file);
  ToUnicodeRepair::RepairDocument(*source);
  file->stayOpen(false);
  return source;
}

// Reads every input, each on whichever of up to threads threads is free (separate QPDF
// objects may live on separate threads). False when any cannot be read.
bool ReadParts(const std::vector<std::string>& inputs, unsigned threads, Sources* sources) {
  sources->resize(inputs.size());
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    for (size_t i = next++; i < inputs.size() && !failed; i = next++) {
      try {
        (*sources)[i] = ReadPart(inputs[i]);
      } catch (const std::exception&) {
        failed = true;
      }
    }
  };
  std::vector<std::thread> helpers;
  for (unsigned k = 1; k < threads && k < inputs.size(); ++k) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads do the same work
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  return !failed;
}

// Copies the text entries of a document information dictionary (all it usually holds)
// that the target does not have yet.
void CopyInfoTexts(QPDFObjectHandle from, QPDFObjectHandle to) {
  if (!from.isDictionary()) return;
  for (const std::string& key : from.getKeys()) {
    QPDFObjectHandle value = from.getKey(key);
    if (value.isString() && !to.hasKey(key)) {
      to.replaceKey(key, QPDFObjectHandle::newUnicodeString(value.getUTF8Value()));
    }
  }
}
}  // namespace

bool PdfMerger::Merge(const std::vector<std::string>& inputs, const std::string& outputPath,
                      const std::string* title, unsigned threads) {
  try {
    // Page contents are read from the inputs while writing, so every input stays loaded
    // until then.
    Sources sources;
    if (!ReadParts(inputs, threads, &sources)) return false;
    QPDF merged;
    merged.emptyPDF();
    QPDFPageDocumentHelper pages(merged);
    for (const std::unique_ptr<QPDF>& source : sources) {
      for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*source).getAllPages()) {
        pages.addPage(page, false);
      }
    }
    QPDFObjectHandle info = merged.makeIndirectObject(QPDFObjectHandle::newDictionary());
    if (title != nullptr) info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(*title));
    if (!sources.empty()) CopyInfoTexts(sources.front()->getTrailer().getKey("/Info"), info);
    merged.getTrailer().replaceKey("/Info", info);
    QPDFWriter writer(merged, outputPath.c_str());
    writer.write();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
