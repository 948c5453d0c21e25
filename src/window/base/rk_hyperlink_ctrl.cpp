/*
 * A text link that sizes itself to its label. Create gives it an underlined blue font and fits it,
 * and every later SetFont fits it again. Painting draws the owned bitmap at 0,0 and then the label
 * transparently at 0,0. Erase events draw only the bitmap. A left press hands the stored address
 * to Launcher, and the cursor is a hand between enter and leave.
 */
#include <window/base/rk_hyperlink_ctrl.h>

#include <wx/dcclient.h>

#include <common/launcher.h>

wxIMPLEMENT_DYNAMIC_CLASS(RkHyperlinkCtrl, wxControl);

wxBEGIN_EVENT_TABLE(RkHyperlinkCtrl, wxControl)
  EVT_PAINT(RkHyperlinkCtrl::OnPaint)
  EVT_LEFT_DOWN(RkHyperlinkCtrl::OnLeftDown)
  EVT_LEAVE_WINDOW(RkHyperlinkCtrl::OnLeaveWindow)
  EVT_ENTER_WINDOW(RkHyperlinkCtrl::OnEnterWindow)
wxEND_EVENT_TABLE()

RkHyperlinkCtrl::~RkHyperlinkCtrl() { delete background_; }

bool RkHyperlinkCtrl::Create(wxWindow* parent, wxWindowID id, const wxString& label,
                             const wxString& url, const wxPoint& pos) {
  if (!wxControl::Create(parent, id, pos, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator,
                         wxControlNameStr)) {
    return false;
  }
  // The label is stored before SetFont below, which refits to it.
  label_ = label;
  url_ = url;
  SetForegroundColour(*wxBLUE);
  wxFont font = GetFont();
  font.SetUnderlined(true);
  SetFont(font);
  FitToLabel();
  // The event is never skipped in the handler, so the default erase does not run even when there
  // is nothing to draw.
  Bind(wxEVT_ERASE_BACKGROUND, &RkHyperlinkCtrl::OnEraseBackground, this);
  return true;
}

void RkHyperlinkCtrl::SetBitmap(wxBitmap* bitmap) {
  // A different pointer deletes the old bitmap; passing the same one keeps it, and null simply
  // drops it.
  if (bitmap != background_) delete background_;
  background_ = bitmap;
}

bool RkHyperlinkCtrl::SetFont(const wxFont& font) {
  const bool changed = wxControl::SetFont(font);
  FitToLabel();
  return changed;
}

void RkHyperlinkCtrl::FitToLabel() {
  const wxFont font = GetFont();
  int width = 0, height = 0;
  // The control's own font is given explicitly, matching the font DrawLabel draws with.
  GetTextExtent(label_, &width, &height, nullptr, nullptr, &font);
  SetSize(width, height);
}

void RkHyperlinkCtrl::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // GTK3 keeps only what is drawn while painting, so the background is drawn here too.
  Render(dc);
}

void RkHyperlinkCtrl::OnEraseBackground(wxEraseEvent& event) {
  wxDC* dc = event.GetDC();
  if (dc && background_ && background_->IsOk()) dc->DrawBitmap(*background_, 0, 0, false);
}

void RkHyperlinkCtrl::Render(wxDC& dc) {
  // The bitmap is drawn unscaled and unmasked; a bitmap smaller than the control leaves the rest
  // unpainted.
  if (background_ && background_->IsOk()) dc.DrawBitmap(*background_, 0, 0, false);
  DrawLabel(dc);
}

void RkHyperlinkCtrl::DrawLabel(wxDC& dc) {
  dc.SetFont(GetFont());
  dc.SetTextForeground(GetForegroundColour());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.DrawText(label_, 0, 0);
}

// This runs on the press, not on the release.
void RkHyperlinkCtrl::OnLeftDown(wxMouseEvent&) { Launcher::OpenUrl(url_); }

void RkHyperlinkCtrl::OnEnterWindow(wxMouseEvent&) { SetCursor(wxCursor(wxCURSOR_HAND)); }

// wxNullCursor returns the window to the default cursor.
void RkHyperlinkCtrl::OnLeaveWindow(wxMouseEvent&) { SetCursor(wxNullCursor); }
