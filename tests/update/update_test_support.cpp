#include "update_test_support.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <common/custom_event_types.h>
#include <common/file_util.h>
#include <common/product_info.h>
#include <domain/http_client.h>

#include "test_files_wx.h"

namespace {
// The program's start-up makes this call on the GUI thread before any check.
class HttpEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(HttpGlobalInit());
    // The daily log lives under the Documents folder, which a fresh HOME lacks.
    ASSERT_TRUE(wxFileName::Mkdir(GetDocumentsDir(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
  }
};
testing::Environment* const http_environment =
    testing::AddGlobalTestEnvironment(new HttpEnvironment);
}  // namespace

AnswerRecorder::AnswerRecorder() {
  Bind(EVT_UPDATE_CHECKED, [this](wxCommandEvent& event) {
    answers_.push_back(event.GetString());
    ids_.push_back(event.GetId());
  });
}

std::string ReadLog() { return ReadFile(FileUtil::GetLogFilePath()); }

void ClearLog() {
  const wxString path = FileUtil::GetLogFilePath();
  if (wxFileExists(path)) wxRemoveFile(path);
}
