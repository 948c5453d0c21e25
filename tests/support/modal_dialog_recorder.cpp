/*
 * Records each modal dialog's class and title, plus the message, extended message and style for
 * message dialogs. It then picks the return code: a queued answer first, then a queued responder,
 * then the default responder, else wxID_OK.
 */
#include "modal_dialog_recorder.h"

#include <wx/msgdlg.h>

int ModalDialogRecorder::Enter(wxDialog* dialog) {
  RecordedDialog record;
  record.class_name = dialog->GetClassInfo()->GetClassName();
  record.title = dialog->GetTitle();
  if (auto* message = dynamic_cast<wxMessageDialogBase*>(dialog)) {
    record.message = message->GetMessage();
    record.extended = message->GetExtendedMessage();
    record.style = message->GetMessageDialogStyle();
    // Falls back to the message dialog's own title when the window title is empty.
    if (record.title.empty()) record.title = message->GetTitle();
  }
  dialogs_.push_back(record);

  if (!answers_.empty()) {
    const int code = answers_.front();
    answers_.pop_front();
    return code;
  }
  if (!responders_.empty()) {
    Responder responder = std::move(responders_.front());
    responders_.pop_front();
    return responder(dialog);
  }
  return default_ ? default_(dialog) : wxID_OK;
}
