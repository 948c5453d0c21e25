// The output panel at the bottom of the main window: where the PDF files go (each
// book's folder, or a chosen folder), Browse and Open, and the Start and Stop buttons.
// Its choices go into TheValueTable, where the conversion reads them. It follows the
// file list's notifications to swap Start and Stop and to disable its controls while a
// task runs.
#pragma once

#include <wx/bitmap.h>
#include <wx/textctrl.h>

#include <window/base/pn_check_box.h>
#include <window/base/pn_radio_button.h>
#include <window/base/pn_radio_group.h>
#include <window/base/pn_word_button.h>
#include <window/base/tm_piece_window.h>

class OutputWindow : public TmPieceWindow {
 public:
  // Builds no window: Create does.
  OutputWindow();
  OutputWindow(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
               const wxSize& size);
  ~OutputWindow() override;

  // The panel and its controls; false when the panel cannot be made. The panel owns the
  // background once made.
  virtual bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                      const wxSize& size);

  // Sets every label again in the current language.
  void Relabel();
  void ShowMerge(bool show);
  void SetMergeAvailable(bool available);
  // The Start button's face with its label, for the main frame's guide.
  wxBitmap GetStartBitmap();

  // Takes a folder chosen in Browse: shown and stored when it is a writable folder,
  // otherwise refused with a message.
  void ChooseOutputFolder(const wxString& folder);

  using TmPieceWindow::Update;
  void Update(GvuSubject* subject, void* argument) override;
  void DrawBackground(wxDC& dc) override;

  // The controls, for the main frame and tests.
  wxTextCtrl* GetFolderText() const { return folder_text_; }
  PnRadioButton* GetSourceRadio() const { return source_radio_; }
  PnRadioButton* GetCustomRadio() const { return custom_radio_; }
  PnWordButton* GetBrowseButton() const { return browse_button_; }
  PnWordButton* GetOpenButton() const { return open_button_; }
  PnCheckBox* GetMergeBox() const { return merge_box_; }
  PnWordButton* GetStartButton() const { return start_button_; }
  PnWordButton* GetStopButton() const { return stop_button_; }

 private:
  // Browse and Open (the small button) or Start and Stop (the big one), from the theme's
  // pictures and slice widths (ThemePicture, ThemeLayout).
  void CreateButtonPair(const char* pictures, const char* slices_path, wxWindowID first_id,
                        PnWordButton** first, wxWindowID second_id, PnWordButton** second);
  void CreateStartStop();
  void SetLabels();
  bool Layout() override;
  // Shows a folder in the field, its end in view, and the whole path as the tooltip.
  void ShowFolder(const wxString& folder);
  // Enables the controls from what runs: an add, a conversion, a pressed Stop.
  void ApplyTaskState();

  void OnOpen(wxCommandEvent& event);
  void OnBrowse(wxCommandEvent& event);
  void OnSourceFolderRadio(wxCommandEvent& event);
  void OnCustomizeRadio(wxCommandEvent& event);
  void OnMergeCheckBox(wxCommandEvent& event);
  void OnStart(wxCommandEvent& event);
  void OnStop(wxCommandEvent& event);
  void UseCustomFolder();

  wxString caption_;
  int caption_x_ = 0;
  int caption_y_ = 0;
  wxTextCtrl* folder_text_ = nullptr;
  PnRadioButton* source_radio_ = nullptr;
  PnRadioButton* custom_radio_ = nullptr;
  PnRadioGroup* radio_group_ = nullptr;
  PnWordButton* browse_button_ = nullptr;
  PnWordButton* open_button_ = nullptr;
  PnCheckBox* merge_box_ = nullptr;
  PnWordButton* start_button_ = nullptr;
  PnWordButton* stop_button_ = nullptr;

  // What the file list's notifications said runs; the controls follow from them, so an
  // add that begins and ends during a conversion leaves the conversion's state as it was.
  bool adding_ = false;
  bool converting_ = false;
  bool stop_shown_ = false;
  bool stop_pressed_ = false;

  wxDECLARE_DYNAMIC_CLASS(OutputWindow);
  wxDECLARE_EVENT_TABLE();
};
