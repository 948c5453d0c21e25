#include "window/main_frame_quillbox.h"

#include <memory>

#include "common/file_util.h"
#include "common/image_util.h"
#include "domain/skin_layout.h"
#include "window/base/tm_piece_window.h"
#include "window/title_window.h"
#include "window/tm_tool_bar.h"

wxIMPLEMENT_DYNAMIC_CLASS(MainFrameQUILLBOX, MainFrame);

bool MainFrameQUILLBOX::Create(int id, const wxString& title) {
  if (!MainFrame::Create(id, ImageUtil::LoadThemeBitmap("image/screen1.png", wxBITMAP_TYPE_PNG),
                         title)) {
    return false;
  }
  // The panels cut their pieces from a copy of their own: the root panel owns it.
  wxBitmap* screen = new wxBitmap(*background_);
  root_ = new TmPieceWindow(this, screen, kRootId, wxPoint(0, 0), screen->GetSize(),
                            wxTAB_TRAVERSAL | wxBORDER_NONE, wxPanelNameStr);
  CreateTitleBar();
  CreateToolBar();
  // The client area takes the root panel's size, so the shape covers exactly the skin.
  Fit();
  Centre(wxBOTH);
  return true;
}

wxRect MainFrameQUILLBOX::StripArea(const wxString& key, bool from_left_edge) const {
  const wxRect r = GetSkinRect(key);
  const int x = from_left_edge ? 0 : r.x;
  return wxRect(x, r.y, root_->GetBackground()->GetWidth() - x, r.height);
}

wxBitmap* MainFrameQUILLBOX::CutPiece(const wxString& key, const wxRect& area) const {
  const wxBitmap& screen = *root_->GetBackground();
  wxRect inside = area;
  inside.Intersect(wxRect(screen.GetSize()));
  if (inside != area || inside.IsEmpty()) {
    FileUtil::WriteLog(wxString::Format(
        "Main window: the area of %s (%d, %d, %d x %d) does not lie inside image/screen1.png\n",
        key, area.x, area.y, area.width, area.height));
  }
  if (inside.IsEmpty()) inside = wxRect(0, 0, 1, 1);
  return ImageUtil::NewCroppedBitmap(screen, inside.x, inside.y, inside.width, inside.height);
}

void MainFrameQUILLBOX::CreateTitleBar() {
  const wxRect area = StripArea("/face/titlebar", true);
  wxBitmap* piece = CutPiece("/face/titlebar", area);
  new TitleWindow(piece, root_, kTitleBarId, area.GetPosition(), piece->GetSize(),
                  wxBORDER_NONE);
}

void MainFrameQUILLBOX::CreateToolBar() {
  const wxRect area = StripArea("/face/toolbar", false);
  wxBitmap* piece = CutPiece("/face/toolbar", area);
  tool_bar_ = new TmToolBar(piece, root_, kToolBarId, area.GetPosition(), piece->GetSize(),
                            wxTAB_TRAVERSAL | wxBORDER_NONE);
}
