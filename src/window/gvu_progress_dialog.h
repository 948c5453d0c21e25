// The modal "Check for Update" dialog: "Connecting server" over a pulsing gauge, the
// update check started on a worker task at the first idle event, then the outcome
// (failed, a newer version with Ok to open the product page, or already the latest).
//
// Opening it (GUI thread):
//   GvuProgressDialog dialog;
//   if (dialog.Create(wxTheApp->GetTopWindow(), wxID_ANY,
//                     wxGetTranslation("Check for Update"), wxDefaultPosition,
//                     wxSize(400, 170))) {
//     dialog.CentreOnParent();
//     dialog.ShowModal();
//   }
//
// Cancel and the close box before the answer stop the transfer; the dialog then
// closes when the worker's answer arrives (the worker holds the dialog until then).
#pragma once

#include <atomic>
#include <memory>

#include <wx/dialog.h>
#include <wx/timer.h>

class wxButton;
class wxGauge;
class wxStaticText;

class GvuProgressDialog : public wxDialog {
 public:
  static constexpr int kCancelId = 10;
  static constexpr int kOkId = 11;

  // No window yet: call Create.
  GvuProgressDialog();
  ~GvuProgressDialog() override;

  // Builds the dialog and its controls; false when the toolkit cannot make the
  // window. The dialog grows beyond size when its texts need more room.
  virtual bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& position, const wxSize& size);

  bool IsStarted() const { return started_; }
  bool IsFinished() const { return finished_; }
  bool IsCancelRequested() const { return cancel_->load(); }

 protected:
  // Starts the update check on a worker task that answers with EVT_UPDATE_CHECKED.
  virtual void StartUpdateCheck();

  void OnFirstIdle(wxIdleEvent& event);
  void OnUpdateChecked(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnPulse(wxTimerEvent& event);
  void OnShown(wxShowEvent& event);
  void OnSized(wxSizeEvent& event);

 private:
  void ShowAnswer(const wxString& answer);
  // Closes once answered; before that, asks the worker to stop.
  void CloseOrCancel();
  // The client size, at least `client`, that the texts need.
  wxSize FittingClientSize(const wxSize& client) const;
  // Grows the dialog when its texts no longer fit.
  void FitToTexts();
  // Once shown with its final size, the dialog takes its own client size again and
  // centres itself on its parent: under a window manager the toolkit shows the first
  // dialog of a run late, once the frame's extents are known, and loses the position
  // (and part of the size) it was given before.
  void PlaceOnParent();

  wxStaticText* message_text_ = nullptr;
  wxStaticText* detail_text_ = nullptr;
  wxGauge* gauge_ = nullptr;
  wxButton* ok_button_ = nullptr;
  wxButton* cancel_button_ = nullptr;
  bool finished_ = false;
  bool started_ = false;
  wxSize frame_size_;     // the size Create was given, frame included
  bool placing_ = false;  // shown, not yet placed with its final size
  // Shared with the worker, which may still read it after the dialog is gone.
  std::shared_ptr<std::atomic<bool>> cancel_;
  // GTK's Pulse moves the bar one step per call.
  wxTimer pulse_timer_;

  wxDECLARE_DYNAMIC_CLASS(GvuProgressDialog);
  wxDECLARE_EVENT_TABLE();
};
