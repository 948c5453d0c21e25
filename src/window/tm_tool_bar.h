// The strip of four text buttons under the menu bar (Add File, Add Folder, Delete,
// Clear All), placed in a row by the theme layout. A click notifies the observers (the
// file list carries it out); the buttons are disabled while files are added or converted.
#pragma once

#include <array>

#include <wx/bitmap.h>

#include <window/base/pn_word_button.h>
#include <window/base/tm_piece_window.h>

class TmToolBar : public TmPieceWindow {
 public:
  TmToolBar() = default;
  // Takes over the background when the panel is created.
  TmToolBar(wxBitmap* background, wxWindow* parent, wxWindowID id,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = wxTAB_TRAVERSAL | wxBORDER_NONE);

  // False when the panel cannot be created; then no button is made. A button whose
  // normal image or three-slice layout is missing is left out (with a log line).
  bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxTAB_TRAVERSAL | wxBORDER_NONE);

  // Translated labels and the theme's font on every button, then Layout.
  void SetLabels();
  // Places the buttons in a row; their widths follow the labels of the current language.
  bool Layout() override;
  // After a change of language: SetLabels and a repaint. Enabled states are kept.
  void Relabel();

  using TmPieceWindow::Update;
  void Update(GvuSubject* subject, void* argument) override;

 private:
  std::array<PnWordButton*, 4> Buttons() const;
  PnWordButton* MakeButton(size_t index);
  void Send(int code);

  void OnAddFile(wxCommandEvent& event);
  void OnAddFolder(wxCommandEvent& event);
  void OnDelete(wxCommandEvent& event);
  void OnClearAll(wxCommandEvent& event);

  PnWordButton* add_file_button_ = nullptr;
  PnWordButton* add_folder_button_ = nullptr;
  PnWordButton* delete_button_ = nullptr;
  PnWordButton* clear_all_button_ = nullptr;

  wxDECLARE_EVENT_TABLE();
};
