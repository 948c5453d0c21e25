// Answers every modal dialog a test opens (message boxes, file and folder choosers,
// the program's own dialogs) without showing it, and records what each one said.
// Install one per test; it stays active while it lives.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/string.h>

struct RecordedDialog {
  wxString class_name;  // run-time class, e.g. "wxMessageDialog", "wxFileDialog"
  wxString title;
  wxString message;   // message dialogs only
  wxString extended;  // message dialogs only: the extended message
  long style = 0;     // message dialogs only
};

class ModalDialogRecorder : public wxModalDialogHook {
 public:
  // Decides the dialog's return code; it may also set up the dialog first (a file
  // dialog's path, say). Without an answer queued or a responder, wxID_OK is returned.
  using Responder = std::function<int(wxDialog* dialog)>;

  ModalDialogRecorder() { Register(); }
  ~ModalDialogRecorder() override { Unregister(); }

  // Answers queued in order, one per dialog; a responder takes over when they run out.
  void QueueAnswer(int code) { answers_.push_back(code); }
  void QueueResponder(Responder responder) { responders_.push_back(std::move(responder)); }
  void SetDefaultResponder(Responder responder) { default_ = std::move(responder); }

  const std::vector<RecordedDialog>& dialogs() const { return dialogs_; }
  int count() const { return static_cast<int>(dialogs_.size()); }
  // The message of the last dialog, or the empty text.
  wxString LastMessage() const { return dialogs_.empty() ? wxString() : dialogs_.back().message; }
  void Clear() { dialogs_.clear(); }

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override {}

 private:
  std::vector<RecordedDialog> dialogs_;
  std::deque<int> answers_;
  std::deque<Responder> responders_;
  Responder default_;
};
