#include <engine/joiner/pdf_merger.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>

#include <engine/joiner/blank_sheets.h>
#include <engine/joiner/link_mender.h>
#include <engine/joiner/shared_resources.h>

namespace {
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

bool PdfMerger::Merge(const std::vector<std::string>& inputs, const std::string& output_path,
                      const std::string* title, unsigned threads, const PartReader::Ready& ready) {
  try {
    QPDF merged;
    merged.emptyPDF();
    QPDFPageDocumentHelper pages(merged);
    // Page contents are read from the inputs while writing, so every input stays loaded
    // until then.
    std::vector<std::unique_ptr<QPDF>> sources;
    LinkMender links(page_files_);
    SharedResources shared;
    PartReader reader(inputs, ready, threads);
    for (size_t i = 0; i < inputs.size(); ++i) {
      std::unique_ptr<QPDF> source = reader.Next();
      if (!source) return false;
      std::vector<QPDFPageObjectHelper> sheets = QPDFPageDocumentHelper(*source).getAllPages();
      const std::vector<bool> kept = BlankSheets::Kept(sheets);
      std::vector<QPDFObjectHandle> placed;
      for (size_t k = 0; k < sheets.size(); ++k) {
        if (!kept[k]) {
          placed.push_back(QPDFObjectHandle::newNull());
          continue;
        }
        pages.addPage(sheets[k], false);
        placed.push_back(merged.getAllPages().back());
        if (sheet_) sheet_->PlaceOnSheet(placed.back());
        shared.Share(placed.back());
      }
      links.AddInput(i, *source, placed);
      sources.push_back(std::move(source));
    }
    links.Mend(merged);
    shared.RemoveLabels();
    QPDFObjectHandle info = merged.makeIndirectObject(QPDFObjectHandle::newDictionary());
    if (title != nullptr) info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(*title));
    if (!sources.empty()) CopyInfoTexts(sources.front()->getTrailer().getKey("/Info"), info);
    merged.getTrailer().replaceKey("/Info", info);
    QPDFWriter writer(merged, output_path.c_str());
    // The objects other than streams (pages, links, font dictionaries) packed and
    // compressed together: thousands of them in a long book.
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
