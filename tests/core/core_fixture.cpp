#include "core_fixture.h"

#include <cstdlib>
#include <vector>

#include <wx/dir.h>
#include <wx/filename.h>

#include "common/app_util.h"
#include "common/file_util.h"

void CoreFixture::SetUp() {
  std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                        "/qbx-core.XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  ASSERT_NE(mkdtemp(name.data()), nullptr);
  base_ = wxString::FromUTF8(name.data());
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

void CoreFixture::TearDown() {
  AppUtil::SetExePathForTesting(wxString());
  if (!base_.empty()) wxFileName::Rmdir(base_, wxPATH_RMDIR_RECURSIVE);
}

void CoreFixture::InstallDataFile(const wxString& name) const {
  std::string bytes;
  ASSERT_TRUE(FileUtil::ReadFile(wxString(QBX_DATA_ROOT) + "/" + name, bytes));
  WriteText(root_ + "/" + name, bytes);
}

std::string CoreFixture::ReadText(const wxString& path) {
  std::string bytes;
  EXPECT_TRUE(FileUtil::ReadFile(path, bytes)) << path.utf8_str().data();
  return bytes;
}

void CoreFixture::WriteText(const wxString& path, const std::string& text) {
  ASSERT_TRUE(FileUtil::WriteFileAtomic(path, text)) << path.utf8_str().data();
}
