/*
 * Checks the fixed product texts, how the installation root follows from the program path, where
 * per-user and installation files lie, how the Documents folder is found from XDG settings, and
 * that opening a folder goes through the launcher. Tests under the Folders alias get the
 * CoreFixture world, with the executable override in a temporary bin folder and the XDG variables
 * pointing into the temporary base. The ProductIdentity and InstallationRoot tests set or read the
 * override themselves instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <common/app_util.h>
#include <common/launcher.h>
#include <common/product_info.h>
#include <common/string_util.h>
#include <platform/path_util.h>

#include "core_fixture.h"

namespace {

TEST(ProductIdentity, FixedTexts) {
  EXPECT_EQ(GetProductCode(), "QUILLBOX");
  EXPECT_EQ(GetMakerName(), "Kestrova");
  EXPECT_EQ(GetProductName(), "Kestrova Quillbox");
  EXPECT_EQ(GetVersion(), "2.1.33");
}

TEST(ProductIdentity, BuildYearIsTheTextAfterTheLastBlank) {
  // The year is the text after the last blank, so the double blank before a one-digit day still
  // yields the year.
  EXPECT_EQ(StringUtil::GetBuildYear("Jul 26 2013"), "2013");
  EXPECT_EQ(StringUtil::GetBuildYear("Jul  6 2013"), "2013");
  const std::string year = StringUtil::GetBuildYear();
  EXPECT_EQ(year.size(), 4u);
  // Without an argument the build date is used, and its last four characters must be that same
  // year.
  EXPECT_EQ(StringUtil::GetBuildDate().substr(StringUtil::GetBuildDate().size() - 4), year);
}

TEST(InstallationRoot, IsTheParentOfTheProgramFolder) {
  struct Case {
    const char* exe;
    const char* dir;
    const char* root;
  };
  // The executable's folder drops the file name, and the root drops one more level. For
  // /bin/quillbox the root is "/" itself.
  const Case cases[] = {
      {"/opt/Apps/Conv/bin/quillbox", "/opt/Apps/Conv/bin", "/opt/Apps/Conv"},
      {"/bin/quillbox", "/bin", "/"},
      // A bare name (never what /proc/self/exe gives) stands in the current folder; as a
      // text, the folder of "." is "." again.
      {"quillbox", ".", "."},
      {"/opt/a\\b/bin/quillbox", "/opt/a\\b/bin", "/opt/a\\b"},  // "\" is a name character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exe);
    AppUtil::SetExePathForTesting(c.exe);
    EXPECT_EQ(AppUtil::GetExeDir(), c.dir);
    EXPECT_EQ(AppUtil::GetAppRoot(), c.root);
    EXPECT_EQ(GetProductOptionPath(), wxString(c.root) + "/option.cfg");
  }
  // Clearing the override lets later tests read the real executable path again.
  AppUtil::SetExePathForTesting(wxString());
}

TEST(InstallationRoot, ComesFromTheRunningExecutable) {
  const wxString dir = AppUtil::GetExeDir();
  ASSERT_TRUE(dir.StartsWith("/"));
  // With no override the folder comes from the running test binary, core_test.
  EXPECT_TRUE(wxFileName::FileExists(dir + "/core_test"));
  EXPECT_EQ(AppUtil::GetAppRoot(), PathUtil::FolderOf(dir));
}

using Folders = CoreFixture;

// Counts what goes to the toolkit's log (a message box in the program) while it lives.
class LogCounter : public wxLog {
 public:
  // Becomes the active log target on construction and puts the previous target back on
  // destruction. Instances must therefore end in reverse order of creation; here each lives for a
  // single loop pass.
  LogCounter() : previous_(wxLog::SetActiveTarget(this)) {}
  ~LogCounter() override { wxLog::SetActiveTarget(previous_); }
  int count = 0;

 protected:
  // Every record counts whatever its level, so even an informational message fails a zero-count
  // check.
  void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++count; }

 private:
  wxLog* previous_;
};

TEST_F(Folders, InstallationPathsLieInTheRoot) {
  EXPECT_EQ(AppUtil::GetAppRoot(), root_);
  EXPECT_EQ(GetProductOptionPath(), root_ + "/option.cfg");
  EXPECT_EQ(GetPageFilePath(false), root_ + "/page.xml");
  EXPECT_EQ(GetSkinLayoutFilePath(), root_ + "/Themes/face.xml");
  EXPECT_EQ(GetThemesDir(), root_ + "/Themes/");
  EXPECT_EQ(GetTemplateDir(), root_ + "/Template/");
}

TEST_F(Folders, PerUserFoldersAreCreatedOnEveryRequest) {
  const wxString user = documents_ + "/Kestrova files/Kestrova Quillbox";
  const wxString output = documents_ + "/Kestrova/Kestrova Quillbox";
  // In the second round both folders have just been deleted, which shows the getters create them
  // on every call and not only once.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(GetUserDir(), user);
    EXPECT_EQ(GetDefaultOutputDir(), output);
    EXPECT_TRUE(wxDir::Exists(user));
    EXPECT_TRUE(wxDir::Exists(output));
    // Removed by the user: the next request makes them again.
    wxFileName::Rmdir(documents_ + "/Kestrova files", wxPATH_RMDIR_RECURSIVE);
    wxFileName::Rmdir(documents_ + "/Kestrova", wxPATH_RMDIR_RECURSIVE);
  }
  EXPECT_EQ(GetSettingsFilePath(), user + "/QUILLBOX.cfg");
  EXPECT_EQ(GetLanguageFilePath(), user + "/language.txt");
  EXPECT_EQ(GetPageFilePath(true), user + "/page.xml");
}

TEST_F(Folders, UserFolderRuleWorksUnderAnyFolder) {
  // The suffix is added to the first folder level, and a second level sits below it.
  const wxString made = MakeUserDirUnder(Temp("elsewhere"), "-x");
  EXPECT_EQ(made, Temp("elsewhere/Kestrova-x/Kestrova Quillbox"));
  EXPECT_FALSE(wxDir::Exists(made));  // the parent is missing: creation fails quietly
  wxFileName::Mkdir(Temp("elsewhere"));
  // Once the parent exists, the same call creates both levels below it.
  EXPECT_TRUE(wxDir::Exists(MakeUserDirUnder(Temp("elsewhere"), "-x")));
}

TEST_F(Folders, DocumentsFolderFollowsTheXdgSettings) {
  wxString home;
  wxGetEnv("HOME", &home);
  // With the variable unset, GetDocumentsDir has to read user-dirs.dirs from the config folder
  // that CoreFixture pointed XDG_CONFIG_HOME at.
  unsetenv("XDG_DOCUMENTS_DIR");
  struct Case {
    const char* line;  // XDG_DOCUMENTS_DIR line of user-dirs.dirs, or null for no file
    wxString expected;
  };
  // $HOME is expanded and an absolute path is taken as it stands. A relative path and a missing
  // file both fall back to $HOME/Documents.
  const Case cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"", home + "/Dokumente"},
      {"XDG_DOCUMENTS_DIR=\"/srv/docs\"", "/srv/docs"},
      {"XDG_DOCUMENTS_DIR=\"relative\"", home + "/Documents"},
      {nullptr, home + "/Documents"},
  };
  wxFileName::Mkdir(Temp("config"), 0777, wxPATH_MKDIR_FULL);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line ? c.line : "no file");
    // The previous case's file is removed, so the null case really sees no file.
    if (wxFileExists(Temp("config/user-dirs.dirs"))) wxRemoveFile(Temp("config/user-dirs.dirs"));
    if (c.line)
      WriteFile(Temp("config/user-dirs.dirs"), "# made by a test\n" + std::string(c.line) + "\n");
    LogCounter log;
    EXPECT_EQ(GetDocumentsDir(), c.expected);
    EXPECT_EQ(log.count, 0);  // a missing file is the usual case, not an error
  }
  // An identifier past the documents one is unknown and answers an empty text.
  EXPECT_EQ(AppUtil::GetShellFolder(kDocumentsFolderId + 1), "");
}

TEST_F(Folders, OpenFolderHandsThePathToTheLauncherAsItIs) {
  wxString opened;
  // The handler replaces real launching. It is reset to null afterwards so later tests never call
  // a lambda whose captured local is gone.
  Launcher::SetHandler([&opened](const wxString& target) {
    opened = target;
    return true;
  });
  AppUtil::OpenFolder(documents_ + "/a b/Kestrova");
  Launcher::SetHandler(nullptr);
  // A path containing a blank is passed on unchanged, without quotes.
  EXPECT_EQ(opened, documents_ + "/a b/Kestrova");
}

}  // namespace
