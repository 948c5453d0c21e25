/*
 * Implements a panel that draws a held bitmap at its origin on every paint, through a buffered DC.
 * Create stores the background only after the base Create succeeds. The destructor deletes
 * whatever pointer is held at that time.
 */
#include <window/base/tm_piece_window.h>

#include <wx/dcbuffer.h>

wxIMPLEMENT_DYNAMIC_CLASS(TmPieceWindow, wxPanel);

wxBEGIN_EVENT_TABLE(TmPieceWindow, wxPanel)
  EVT_PAINT(TmPieceWindow::OnPaint)
wxEND_EVENT_TABLE()

TmPieceWindow::TmPieceWindow(wxWindow* parent, wxBitmap* background, wxWindowID id,
                             const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name) {
  Create(parent, background, id, pos, size, style, name);
}

TmPieceWindow::~TmPieceWindow() { delete background_; }

bool TmPieceWindow::Create(wxWindow* parent, wxBitmap* background, wxWindowID id,
                           const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name) {
  if (!wxPanel::Create(parent, id, pos, size, style, name)) return false;
  // Paint style skips the toolkit's erase, so the buffered paint is the only drawing.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  background_ = background;
  return true;
}

// Notifications are ignored at this level; subclasses override this to react.
void TmPieceWindow::Update(GvuSubject*, void*) {}

void TmPieceWindow::DrawBackground(wxDC& dc) {
  if (background_ && background_->IsOk()) dc.DrawBitmap(*background_, 0, 0, true);
}

void TmPieceWindow::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(this);
  DrawBackground(dc);
}
