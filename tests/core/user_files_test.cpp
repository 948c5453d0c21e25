// The per-user files the program reads at start-up (settings, language, page settings,
// the key of the protected passwords, user-dirs.dirs): only regular files are read, and
// only up to what their content needs; anything else counts as damaged. A FIFO never
// holds start-up, a huge file is not read whole, a link the user made is written through.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <wx/filename.h>
#include <wx/utils.h>

#include <common/file_util.h>
#include <common/product_info.h>
#include <common/secret_text.h>
#include <domain/domain_config.h>
#include <domain/domain_option.h>
#include <domain/language_setting.h>
#include <domain/value_table.h>

#include "core_fixture.h"

namespace {

const char kDefaultSettings[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<setting>\r\n"
    "   <last-convert-dir></last-convert-dir>\r\n"
    "   <last-output-dir></last-output-dir>\r\n"
    "</setting>\r\n";
constexpr off_t kHugeBytes = off_t(1) << 30;

std::string Fs(const wxString& path) { return std::string(path.fn_str()); }

// Bytes this process has read through read() and the like so far.
long long BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

// A 1 GiB sparse file that starts with head.
void WriteHugeFile(const wxString& path, const std::string& head) {
  WriteFile(path, head);
  ASSERT_EQ(truncate(Fs(path).c_str(), kHugeBytes), 0);
}

void MakeFifo(const wxString& path) {
  std::remove(Fs(path).c_str());
  ASSERT_EQ(mkfifo(Fs(path).c_str(), 0600), 0);
}

bool IsFifo(const wxString& path) {
  struct stat info {};
  return lstat(Fs(path).c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

class UserFiles : public CoreFixture {
 protected:
  std::unique_ptr<DomainOption> LoadOption() {
    auto option = std::make_unique<DomainOption>(GetProductOptionPath());
    option->Load();
    return option;
  }
  static void ExpectDefaultPage(const PageSetting& page) {
    EXPECT_EQ(page.width_, 595);
    EXPECT_EQ(page.height_, 842);
    EXPECT_EQ(page.top_ + page.bottom_ + page.left_ + page.right_, 160);
  }
  wxString KeyPath() const { return SecretText::GetKeyFilePath(); }
};

// Each file in place of a FIFO: read at once, as a damaged file is.
TEST_F(UserFiles, AFifoIsADamagedFileNeverWaitedFor) {
  MakeFifo(GetSettingsFilePath());
  DomainConfig config(GetSettingsFilePath());
  EXPECT_EQ(ReadFile(GetSettingsFilePath()), kDefaultSettings);
  EXPECT_EQ(TheValueTable[VALUE_OUTPUT_DIR], GetDefaultOutputDir());

  MakeFifo(GetLanguageFilePath());
  const int language = ReadLanguageSetting();
  EXPECT_TRUE(language == 0 || language == 58) << language;

  MakeFifo(GetPageFilePath(true));
  auto option = LoadOption();
  ExpectDefaultPage(option->GetPageSetting());
  EXPECT_EQ(ReadFile(GetPageFilePath(true)), ReadFile(root_ + "/page.xml"));
  EXPECT_TRUE(option->SavePageSetting());

  ASSERT_TRUE(wxFileName::Mkdir(wxFileName(KeyPath()).GetPath(), 0700, wxPATH_MKDIR_FULL));
  MakeFifo(KeyPath());
  wxString protected_text;
  EXPECT_FALSE(SecretText::Protect("secret", protected_text));
  EXPECT_EQ(SecretText::Reveal("qbx-secret1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"),
            "");
  EXPECT_TRUE(IsFifo(KeyPath()));  // a damaged key is never replaced

  unsetenv("XDG_DOCUMENTS_DIR");
  wxString home;
  wxGetEnv("HOME", &home);
  ASSERT_TRUE(wxFileName::Mkdir(Temp("config"), 0777, wxPATH_MKDIR_FULL));
  MakeFifo(Temp("config/user-dirs.dirs"));
  EXPECT_EQ(GetDocumentsDir(), home + "/Documents");
}

// A 1 GiB file is read only as far as its content needs: a huge settings, page or key
// file counts as damaged, a huge language file gives its first eight bytes.
TEST_F(UserFiles, AHugeFileIsNotReadWhole) {
  const long long before = BytesRead();

  WriteHugeFile(GetSettingsFilePath(), "<setting><a>/src</a><b>/out</b></setting>");
  DomainConfig config(GetSettingsFilePath());
  EXPECT_EQ(ReadFile(GetSettingsFilePath()), kDefaultSettings);

  WriteHugeFile(GetLanguageFilePath(), "89");
  EXPECT_EQ(ReadLanguageSetting(), 89);

  WriteHugeFile(GetPageFilePath(true), "<page><setting><size width=\"300\"/></setting></page>");
  auto option = LoadOption();
  ExpectDefaultPage(option->GetPageSetting());
  EXPECT_TRUE(wxFileExists(GetPageFilePath(true) + ".bad"));  // kept aside as it was
  EXPECT_EQ(ReadFile(GetPageFilePath(true)), ReadFile(root_ + "/page.xml"));

  ASSERT_TRUE(wxFileName::Mkdir(wxFileName(KeyPath()).GetPath(), 0700, wxPATH_MKDIR_FULL));
  WriteHugeFile(KeyPath(), "");
  wxString protected_text;
  EXPECT_FALSE(SecretText::Protect("secret", protected_text));

  unsetenv("XDG_DOCUMENTS_DIR");
  wxString home;
  wxGetEnv("HOME", &home);
  ASSERT_TRUE(wxFileName::Mkdir(Temp("config"), 0777, wxPATH_MKDIR_FULL));
  WriteHugeFile(Temp("config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
  EXPECT_EQ(GetDocumentsDir(), home + "/Documents");

  // Six files of 1 GiB each; the program read a few MiB at most (the default page file,
  // the settings it wrote back).
  EXPECT_LT(BytesRead() - before, 8 << 20);
}

// Files the user made links (to keep them elsewhere) stay links: what the program writes
// goes to the file each leads to.
TEST_F(UserFiles, ALinkTheUserMadeIsWrittenThrough) {
  const wxString kept = Temp("dotfiles");
  ASSERT_TRUE(wxFileName::Mkdir(kept, 0777, wxPATH_MKDIR_FULL));
  GetUserDir();  // makes the user folder
  WriteFile(kept + "/QUILLBOX.cfg", kDefaultSettings);
  ASSERT_EQ(symlink(Fs(kept + "/QUILLBOX.cfg").c_str(), Fs(GetSettingsFilePath()).c_str()), 0);
  ASSERT_EQ(symlink("../../../dotfiles/language.txt", Fs(GetLanguageFilePath()).c_str()), 0);
  WriteFile(kept + "/language.txt", "80");
  WriteFile(kept + "/page.xml", ReadFile(root_ + "/page.xml"));
  ASSERT_EQ(symlink(Fs(kept + "/page.xml").c_str(), Fs(GetPageFilePath(true)).c_str()), 0);

  {
    DomainConfig config(GetSettingsFilePath());
    config.SetLastConvertDir("/books");
    EXPECT_TRUE(config.Save());
  }
  EXPECT_EQ(ReadLanguageSetting(), 80);
  WriteLanguageSetting(112);
  auto option = LoadOption();
  PageSetting page = option->GetPageSetting();
  page.width_ = 612;
  option->SetPageSetting(page);
  EXPECT_TRUE(option->SavePageSetting());

  for (const wxString& link : {GetSettingsFilePath(), GetLanguageFilePath(), GetPageFilePath(true)})
    EXPECT_TRUE(wxFileName(link).Exists(wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW)) << link;
  EXPECT_NE(ReadFile(kept + "/QUILLBOX.cfg").find("/books"), std::string::npos);
  EXPECT_EQ(ReadFile(kept + "/language.txt"), "112");
  EXPECT_NE(ReadFile(kept + "/page.xml").find("612.00"), std::string::npos);
}

// A settings or page file that is a link to a file of other content (the user's notes)
// cannot be read as what it should hold: the link is kept aside, with a line in the log,
// and the default takes its place, so the notes are never written.
TEST_F(UserFiles, ALinkToAFileOfOtherContentIsKeptAsideNotWrittenThrough) {
  struct Case {
    const char* holds;
    wxString path;
    std::function<void()> start_and_save;
  };
  const Case cases[] = {
      {"settings", GetSettingsFilePath(),
       [] {
         DomainConfig config(GetSettingsFilePath());
         config.SetLastConvertDir("/books");
         EXPECT_TRUE(config.Save());
       }},
      {"page settings", GetPageFilePath(true),
       [this] {
         auto option = LoadOption();
         PageSetting page = option->GetPageSetting();
         page.width_ = 612;
         option->SetPageSetting(page);
         EXPECT_TRUE(option->SavePageSetting());
       }},
  };
  const std::string notes_text = "Shopping: milk, bread.\n<setting>not mine</setting>\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holds);
    const wxString notes = Temp("notes.txt");
    WriteFile(notes, notes_text);
    ASSERT_EQ(symlink(Fs(notes).c_str(), Fs(c.path).c_str()), 0);

    c.start_and_save();
    EXPECT_EQ(ReadFile(notes), notes_text);
    char target[4096] = {};
    ASSERT_GT(readlink(Fs(c.path + ".bad").c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(wxString::FromUTF8(target), notes);
    EXPECT_FALSE(wxFileName(c.path).Exists(wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW));
    EXPECT_NE(ReadFile(c.path).find(c.path == GetSettingsFilePath() ? "/books" : "612.00"),
              std::string::npos);
    const wxString line =
        c.path + " cannot be read as " + c.holds + "; kept as " + c.path + ".bad\n";
    EXPECT_NE(ReadFile(FileUtil::GetLogFilePath()).find(line.utf8_str().data()), std::string::npos);
  }
}

// A page file with no first element has nowhere to keep the values: it is kept aside as
// a damaged one and the default takes its place, so later saves work.
TEST_F(UserFiles, APageFileWithoutAFirstElementIsRepaired) {
  const char* shapes[] = {
      "<page/>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<page>\n</page>\n",
      "<page>only text<!-- and a comment --></page>",
  };
  for (const char* shape : shapes) {
    SCOPED_TRACE(shape);
    std::remove(Fs(GetPageFilePath(true) + ".bad").c_str());
    WriteFile(GetPageFilePath(true), shape);
    auto option = LoadOption();
    ExpectDefaultPage(option->GetPageSetting());
    EXPECT_EQ(ReadFile(GetPageFilePath(true) + ".bad"), shape);
    EXPECT_EQ(ReadFile(GetPageFilePath(true)), ReadFile(root_ + "/page.xml"));
    PageSetting page = option->GetPageSetting();
    page.top_ = 72;
    option->SetPageSetting(page);
    EXPECT_TRUE(option->SavePageSetting());
    EXPECT_EQ(LoadOption()->GetPageSetting().top_, 72);
  }

  // With a default just as empty, nothing is touched.
  WriteFile(root_ + "/page.xml", "<page/>");
  WriteFile(GetPageFilePath(true), "<page/>");
  std::remove(Fs(GetPageFilePath(true) + ".bad").c_str());
  auto option = LoadOption();
  EXPECT_FALSE(option->SavePageSetting());
  EXPECT_FALSE(wxFileExists(GetPageFilePath(true) + ".bad"));
}

}  // namespace
