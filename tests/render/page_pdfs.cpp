/*
 * Writes one-page PDFs with qpdf and reads their widths back. Page i is 100 + i points wide and is
 * saved as i.pdf, so a joined document's widths show which parts it holds, and in what order.
 */
#include "page_pdfs.h"

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <string>

PagePdfs::PagePdfs(size_t count) : folder_("qbx-pages") {
  for (size_t i = 0; i < count; ++i) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Page /MediaBox [0 0 " + std::to_string(100 + i) + " 200] >>"));
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
    paths_.push_back(folder_ / (std::to_string(i) + ".pdf"));
    QPDFWriter(pdf, paths_.back().c_str()).write();
  }
}

std::vector<int> PageWidths(QPDF& pdf) {
  std::vector<int> widths;
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages())
    widths.push_back(static_cast<int>(page.getMediaBox().getArrayItem(2).getNumericValue()));
  return widths;
}
