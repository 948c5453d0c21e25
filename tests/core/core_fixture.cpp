/*
 * Sets up each test's installation root with a bin/ folder and points the program-path override at
 * a fake executable inside it. It redirects the XDG Documents and config folders into the
 * temporary base and copies in the shipped data files. TearDown clears the override again.
 */
#include "core_fixture.h"

#include <cstdlib>

#include <wx/filename.h>

#include <common/app_util.h>
#include <common/file_util.h>

void CoreFixture::SetUp() {
  base_ = wxString::FromUTF8(folder_.path());
  root_ = base_ + "/install";
  documents_ = base_ + "/Documents";
  ASSERT_TRUE(wxFileName::Mkdir(root_ + "/bin", 0777, wxPATH_MKDIR_FULL));
  AppUtil::SetExePathForTesting(root_ + "/bin/quillbox");
  setenv("XDG_DOCUMENTS_DIR", documents_.utf8_str(), 1);
  setenv("XDG_CONFIG_HOME", (base_ + "/config").utf8_str(), 1);
  wxFileName::Mkdir(documents_, 0777, wxPATH_MKDIR_FULL);
  InstallDataFile("option.cfg");
  InstallDataFile("page.xml");
}

void CoreFixture::TearDown() { AppUtil::SetExePathForTesting(wxString()); }

void CoreFixture::InstallDataFile(const wxString& name) const {
  const std::string bytes = ReadFile(wxString(QBX_DATA_ROOT) + "/" + name);
  // An empty read means the shipped file is missing or unreadable. The ASSERT returns only from
  // this helper, not from the test.
  ASSERT_FALSE(bytes.empty()) << name;
  WriteFile(root_ + "/" + name, bytes);
}
