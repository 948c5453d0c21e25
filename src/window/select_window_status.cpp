// The file list's row status: the progress bar and text a conversion reports for a row.
#include <window/select_window.h>

#include <window/base/tm_grid_cell_renderer.h>

namespace {
const wxColour kBarOrange(252, 156, 0);
}  // namespace

void SelectWindow::OnCellRenderEvent(PnGridCellRenderCommandEvent& event) {
  const int row = event.GetRow();
  const int col = event.GetCol();
  // Rows may have changed since the conversion numbered them; the toolkit answers a
  // missing cell with its default renderer, which must never be written to.
  if (row < 0 || col < 0 || row >= grid_->GetNumberRows() || col >= grid_->GetNumberCols()) return;
  auto* renderer = dynamic_cast<TmGridCellRenderer*>(grid_->GetCellRendererNoRef(row, col));
  if (renderer == nullptr) return;

  wxColour colour = renderer->GetColour();
  int percent = renderer->percent_;
  wxString text = renderer->GetText();
  switch (event.GetState()) {
    case RENDER_CONVERTING:
      colour = *wxWHITE;
      text = wxGetTranslation("Converting...");
      break;
    case RENDER_PROGRESS:
      colour = kBarOrange;
      percent = event.GetInt();
      text = wxString::Format("%d%%", percent);
      break;
    case RENDER_STOPPED:
      colour = kBarOrange;
      text = wxGetTranslation("Stop");
      break;
    case RENDER_FAILED: text = wxGetTranslation("Failed"); break;
    default: return;
  }
  if (colour == renderer->GetColour() && percent == renderer->percent_ &&
      text == renderer->GetText())
    return;
  renderer->SetColour(colour);
  renderer->percent_ = percent;
  renderer->SetText(text);
  grid_->RefreshCell(row, col);
}
