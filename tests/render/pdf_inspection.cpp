#include "pdf_inspection.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>

std::string UncompressedPdf(const std::string& path) {
  try {
    QPDF pdf;
    pdf.processFile(path.c_str());
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setQDFMode(true);
    writer.setObjectStreamMode(qpdf_o_disable);
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
  } catch (const std::exception&) {
    return {};
  }
}

bool HoldsLocalPath(const std::string& path) {
  const std::string text = UncompressedPdf(path);
  return text.empty() || text.find("qbx_temp_dir") != std::string::npos ||
         text.find("file:") != std::string::npos;
}

size_t InternalLinkCount(const std::string& path) {
  size_t count = 0;
  try {
    QPDF pdf;
    pdf.processFile(path.c_str());
    for (QPDFObjectHandle page : pdf.getAllPages()) {
      QPDFObjectHandle annotations = page.getKey("/Annots");
      for (int i = 0; annotations.isArray() && i < annotations.getArrayNItems(); ++i) {
        QPDFObjectHandle action = annotations.getArrayItem(i).getKey("/A");
        if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo")) ++count;
      }
    }
  } catch (const std::exception&) {
    return 0;
  }
  return count;
}

StoredStreams StoredStreamsOf(const std::string& path) {
  StoredStreams stored;
  try {
    QPDF pdf;
    pdf.processFile(path.c_str());
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
      if (!object.isStream()) continue;
      QPDFObjectHandle dictionary = object.getDict();
      if (dictionary.getKey("/Subtype").isNameAndEquals("/Image")) ++stored.images;
      // Qt embeds TrueType fonts, whose files carry their length before compression.
      if (dictionary.hasKey("/Length1")) ++stored.font_files;
    }
  } catch (const std::exception&) {
    return {};
  }
  return stored;
}
