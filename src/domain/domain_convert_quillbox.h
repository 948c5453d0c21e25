// This product's conversion: the rows of one batch go through the engine library
// one book after the other, on the conversion task's thread.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <domain/domain_convert.h>
#include <domain/output_claims.h>

class DomainConvertQUILLBOX : public DomainConvert {
 public:
  DomainConvertQUILLBOX() {}
  ~DomainConvertQUILLBOX() override {}

  // Converts the rows of the ConvertRowMap in its iteration order and frees it;
  // the number of books the engine converted with status 0. Ends after the book
  // in progress when Stop was requested: that book's row then shows 100 % when its
  // PDF was published, else "Stop"; the rows after it stay as they were.
  int Convert(void* row_map) override;

  // The engine's progress callback; context is the book's ConvertProgressContext.
  static void OnEngineProgress(void* context, double done, double total);

 private:
  // Loads the engine, converts one book, logs it and releases the engine: the
  // engine's status, or kBookNotStarted when the book never reached it.
  int ConvertBook(int row, int status_column, const wxArrayString& cells, OutputClaims& claims);
  // Why the book cannot be written to output (empty when it can): its folder is
  // missing or not writable, or another book of the batch was written there.
  wxString CheckOutput(const wxString& source, const wxString& output, OutputClaims& claims) const;
  wxString GetOutputFolder(const wxArrayString& cells) const;
};

// The status of a book that never reached the engine (an unusable output name, an
// engine that cannot be loaded); the engine itself never returns it.
constexpr int kBookNotStarted = -1;
