#include <domain/domain_convert_quillbox.h>

#include <string>

#include <wx/filefn.h>

#include <common/pn_grid_cell_render_command_event.h>
#include <common/product_info.h>
#include <common/string_util.h>
#include <domain/convert_progress_context.h>
#include <domain/convert_state.h>
#include <domain/domain_option.h>
#include <domain/engine_location.h>
#include <domain/file_row_info.h>
#include <domain/output_name.h>
#include <domain/value_table.h>
#include <engine/qbx_engine_loader.h>
#include <platform/path_util.h>

namespace {
// Pixels of 1/72 inch per centimetre, 72 / 2.54 cut to 28.34: A4's 595 pixels give a page
// 21.00cm wide.
constexpr double kPixelsPerCm = 28.34;
// The bar of a finished book, as the engine's last report draws it.
constexpr int kFinishedPercent = 100;

std::string ToUtf8(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

// "%.2fcm", always with a decimal point whatever the language.
std::string PageLengthText(float pixels) {
  return ToUtf8(StringUtil::FormatFixed(pixels / kPixelsPerCm, 2) + "cm");
}

wxString Cell(const wxArrayString& cells, size_t index) {
  return index < cells.size() ? cells[index] : wxString();
}

// The six page texts of the settings, alive as long as the record that points at them.
struct PageTexts {
  std::string top, bottom, left, right, width, height;

  PdfSettings Settings() const {
    return PdfSettings{top.c_str(),   bottom.c_str(), left.c_str(), right.c_str(),
                       width.c_str(), height.c_str(), nullptr,      nullptr};
  }
};

PageTexts MakePageTexts() {
  const PageSetting page =
      TheDomainOption != nullptr ? TheDomainOption->GetPageSetting() : PageSetting();
  return PageTexts{PageLengthText(page.top_),   PageLengthText(page.bottom_),
                   PageLengthText(page.left_),  PageLengthText(page.right_),
                   PageLengthText(page.width_), PageLengthText(page.height_)};
}
}  // namespace

int DomainConvertQUILLBOX::Convert(void* row_map) {
  auto* map = static_cast<ConvertRowMap*>(row_map);
  int count = 0;
  OutputClaims claims;
  for (const auto& entry : *map) {
    const int row = entry.first;
    const int status_column = wxAtoi(TheValueTable.Get(VALUE_STATUS_COLUMN));
    const int status = ConvertBook(row, status_column, *entry.second, claims);
    if (status != QBX_STATUS_CONVERTED) PostRowStatus(row, status_column, RENDER_FAILED);
    else ++count;
    if (TheConvertState.load() == CONVERT_STOP_REQUESTED) {
      // The book ran to its end unreported. One whose PDF was published is finished
      // and shows so; "Stop" marks only a book that left no PDF.
      if (status == QBX_STATUS_CONVERTED)
        PostProgress(kFinishedPercent, kFinishedPercent, row, status_column);
      else PostRowStatus(row, status_column, RENDER_STOPPED);
      break;
    }
  }
  FreeRowMap(map);
  return count;
}

int DomainConvertQUILLBOX::ConvertBook(int row, int status_column, const wxArrayString& cells,
                                       OutputClaims& claims) {
  const wxString source = Cell(cells, CELL_SOURCE_PATH);
  const wxString name = Cell(cells, CELL_OUTPUT_NAME);
  // The output name is user-edited text: it must name a file inside the output folder.
  if (!OutputName::IsUsable(name)) {
    Log(source, "unusable output name \"" + name + "\"", kBookNotStarted);
    return kBookNotStarted;
  }
  const wxString output = GetOutputFolder(cells) + "/" + name + ".pdf";
  const wxString fault = CheckOutput(source, output, claims);
  if (!fault.empty()) {
    Log(source, fault, kBookNotStarted);
    return kBookNotStarted;
  }

  // Loaded for this book alone and released when it is done.
  QboxEngineLoader engine;
  if (!engine.Load(ToUtf8(GetEngineLibraryPath()))) {
    Log(source, wxString::FromUTF8(engine.Error()), kBookNotStarted);
    return kBookNotStarted;
  }

  ConvertProgressContext context;
  context.converter = this;
  context.window = GetWindow();
  context.row = row;
  context.status_column = status_column;
  const PageTexts page = MakePageTexts();
  const PdfSettings settings = page.Settings();
  const std::string epub_path = ToUtf8(source);
  const std::string pdf_path = ToUtf8(output);
  const std::string work_folder = ToUtf8(GetUserDir());
  const int status =
      engine.Convert(epub_path.c_str(), pdf_path.c_str(), work_folder.c_str(), nullptr, &settings,
                     &context, &DomainConvertQUILLBOX::OnEngineProgress);
  if (status == QboxEngineLoader::kNoService) {
    Log(source, "the engine gave no service", kBookNotStarted);
    return kBookNotStarted;
  }
  Log(source, output, status);
  return status;
}

wxString DomainConvertQUILLBOX::CheckOutput(const wxString& source, const wxString& output,
                                            OutputClaims& claims) const {
  // Checked before rendering, so a folder that went away fails the book at once.
  const wxString folder = PathUtil::FolderOf(output);
  if (!wxDirExists(folder) || !wxIsWritable(folder))
    return "output folder missing or not writable: " + folder;
  // Two different books must not end in one file: the later one would replace the
  // earlier PDF.
  wxString owner;
  if (!claims.Claim(output, source, &owner)) return output + " is already written from " + owner;
  return wxString();
}

wxString DomainConvertQUILLBOX::GetOutputFolder(const wxArrayString& cells) const {
  // "\" is an ordinary file-name character here, so the folder is used as it is.
  if (wxAtoi(TheValueTable.Get(VALUE_SAVE_IN_SOURCE_DIR)) != 0) return Cell(cells, CELL_SOURCE_DIR);
  return TheValueTable.Get(VALUE_OUTPUT_DIR);
}

void DomainConvertQUILLBOX::OnEngineProgress(void* context, double done, double total) {
  if (TheConvertState.load() == CONVERT_STOP_REQUESTED) return;
  const auto* book = static_cast<const ConvertProgressContext*>(context);
  book->converter->PostProgress(static_cast<int>(done), static_cast<int>(total), book->row,
                                book->status_column);
}
