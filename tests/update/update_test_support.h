// Shared by the update tests: libcurl initialised once as the program does at start,
// a receiver that records the update answers, and the daily log's text.
#pragma once

#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/string.h>

// Records every EVT_UPDATE_CHECKED it handles.
class AnswerRecorder : public wxEvtHandler {
 public:
  AnswerRecorder();
  std::vector<wxString> answers_;
  std::vector<int> ids_;
};

// Today's log, or the empty text; ClearLog removes it.
std::string ReadLog();
void ClearLog();
