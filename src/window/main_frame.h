// The reusable base of the main window: an undecorated frame shaped as a rounded
// rectangle the size of its background picture, with the application icon, the
// language switch and the close handler that saves the settings and ends the process.
// It observes the panels and is a subject itself; the base ignores every notification.
#pragma once

#include <wx/bitmap.h>
#include <wx/frame.h>

#include <window/base/gvu_observer.h>
#include <window/base/gvu_subject.h>

class DomainConvert;

class MainFrame : public wxFrame, public GvuObserver, public GvuSubject {
 public:
  // A fixed skin: no resize, no maximise, no system caption or border.
  static constexpr long kStyle =
      wxFRAME_SHAPED | wxBORDER_NONE | wxMINIMIZE_BOX | wxCLOSE_BOX | wxSYSTEM_MENU;

  MainFrame() = default;
  ~MainFrame() override;

  // Makes the shaped frame of the background's size; the frame owns the background from
  // then on (also when it fails). False when the toolkit frame cannot be created or there
  // is no usable background.
  virtual bool Create(int id, wxBitmap* background, const wxString& title);
  // The base has no picture of its own: the product frame replaces this.
  virtual bool Create(int id, const wxString& title);

  virtual void OnLanguageChanged(wxCommandEvent& event);
  using wxFrame::Update;
  void Update(GvuSubject* subject, void* argument) override;
  // Saves the per-user settings (a failure goes to the daily log) and ends the process
  // at once with status 0: no window is destroyed and no task is waited for.
  virtual void OnClose(wxCloseEvent& event);
  virtual double GetCornerRadius() const;

  // The frame's shape: the rounded rectangle of width x height (RoundShape).
  void MakeShape(int width, int height, double radius);
  // The theme's application picture as the window icon; a missing one is logged.
  void LoadIcon();
  // Makes the language of a stored number current: a new message catalogue, and the
  // converter's task texts translated again (rows added later carry the new texts).
  void SetLanguage(int language);
  void SaveLanguage(int language);
  // The converter whose texts follow the language; the base has none.
  virtual DomainConvert* GetConverter() const { return nullptr; }

  // A repaint request addressed to the frame itself is dropped: the panels paint the
  // whole skin.
  void Refresh(bool erase_background = true, const wxRect* rect = nullptr) override;

  wxBitmap* GetBackground() const { return background_; }

 protected:
  wxBitmap* background_ = nullptr;

 private:
  wxDECLARE_DYNAMIC_CLASS(MainFrame);
  wxDECLARE_EVENT_TABLE();
};
