// The skinned panel base: a panel that owns one bitmap as its whole face, paints it
// buffered, and is both an observer and a subject of panel notifications.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <window/base/gvu_observer.h>
#include <window/base/gvu_subject.h>

class TmPieceWindow : public wxPanel, public GvuObserver, public GvuSubject {
 public:
  TmPieceWindow() = default;
  TmPieceWindow(wxWindow* parent, wxBitmap* background, wxWindowID id,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxTAB_TRAVERSAL, const wxString& name = wxPanelNameStr);
  ~TmPieceWindow() override;

  // Takes ownership of the background only when the window was created.
  bool Create(wxWindow* parent, wxBitmap* background, wxWindowID id,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxTAB_TRAVERSAL, const wxString& name = wxPanelNameStr);

  wxBitmap* GetBackground() const { return background_; }
  // The previous bitmap becomes the caller's to free.
  void SetBackground(wxBitmap* background) { background_ = background; }

  // The observer's Update and the window's own Update() (repaint now) share one name.
  using wxPanel::Update;
  void Update(GvuSubject* subject, void* argument) override;

  virtual void DrawBackground(wxDC& dc);

 private:
  void OnPaint(wxPaintEvent& event);

  wxBitmap* background_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(TmPieceWindow);
  wxDECLARE_EVENT_TABLE();
};
