/*
 * Tests how DomainOption reads the option file and the user's copy of the page file, keeps page
 * values within printable limits and writes them back. The option file's values are taken by the
 * position of the children of the root's first element. The user's copy is read only when the
 * option file loaded and the installation's page.xml exists. Page values go into a PageSetting,
 * are checked element by element, and are saved with both passwords passed through SecretText. A
 * damaged user copy is moved to a ".bad" file and replaced by the installation default, unless
 * that default is damaged too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/translation.h>

#include <common/file_util.h>
#include <common/product_info.h>
#include <common/secret_text.h>
#include <domain/domain_option.h>

#include "core_fixture.h"
#include "test_catalogue.h"

namespace {

class PageFile : public CoreFixture {
 protected:
  // Each call builds and loads a fresh DomainOption, so calling it again after a save shows what
  // was really written to disk.
  std::unique_ptr<DomainOption> LoadOption() {
    auto option = std::make_unique<DomainOption>(GetProductOptionPath());
    option->Load();
    return option;
  }
  // The body becomes the children of setting; the tests write size, margin and security in that
  // order, with no whitespace between elements.
  void WriteUserPage(const std::string& setting_body) {
    WriteFile(GetPageFilePath(true), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<page><setting>" +
                                         setting_body + "</setting></page>\n");
  }
  // Sums keep the check short: 160 matches four margins of 40, which the cases below expect one by
  // one.
  static void ExpectDefaults(const PageSetting& page) {
    EXPECT_EQ(page.width_, 595);
    EXPECT_EQ(page.height_, 842);
    EXPECT_EQ(page.top_ + page.bottom_ + page.left_ + page.right_, 160);
    EXPECT_EQ(page.author_ + page.owner_password_ + page.user_password_, "");
    EXPECT_EQ(page.allow_copy_ + page.allow_print_ + page.allow_edit_, 3);
  }
};

// Each address comes from a fixed position in the shipped option file, and the shipped files give
// the default page.
TEST_F(PageFile, ShippedOptionFileGivesTheAddressesAtTheirPositions) {
  auto option = LoadOption();
  EXPECT_EQ(option->GetHelpUrl(), "https://www.example.org/quillbox/help/");
  EXPECT_EQ(option->GetSupportUrl(), "https://www.example.org/quillbox/support/");
  EXPECT_EQ(option->GetUpdateUrl(), "https://www.example.org/quillbox/QUILLBOX-update.xml");
  EXPECT_EQ(option->GetProductUrl(), "https://www.example.org/quillbox/");
  ExpectDefaults(option->GetPageSetting());
}

TEST_F(PageFile, OptionValuesAreTakenByPosition) {
  // Positions count elements only: help is the 1st, support the 3rd, update the 5th with
  // "-update.xml" appended, and product the 6th. An empty 5th still gets the suffix, while a
  // missing one leaves update empty. Comments and text between elements take no position.
  const struct {
    const char* values;  // children of the root's first child element
    const char* help;
    const char* support;
    const char* update;
    const char* product;
  } cases[] = {
      {"<a>1</a><b>2</b><c>3</c><d>4</d><e>5</e><f>6</f><g>7</g>", "1", "3", "5-update.xml", "6"},
      {"<a>1</a><b/><c>3</c><d/><e></e><f>6</f>", "1", "3", "-update.xml", "6"},
      {"<a>1</a><b/><c>3</c><d/>", "1", "3", "", ""},
      {"<!-- note --><a>1</a>text<b/><c>3</c>", "1", "3", "", ""},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values);
    WriteFile(root_ + "/option.cfg", std::string("<option><web>") + c.values + "</web></option>");
    auto option = LoadOption();
    EXPECT_EQ(option->GetHelpUrl(), c.help);
    EXPECT_EQ(option->GetSupportUrl(), c.support);
    EXPECT_EQ(option->GetUpdateUrl(), c.update);
    EXPECT_EQ(option->GetProductUrl(), c.product);
  }
}

// The user copy asks for width 100; it must be ignored whenever the option file is missing, has no
// first child, or cannot be parsed.
TEST_F(PageFile, UnusableOptionFileKeepsEveryDefaultAndSkipsThePageFile) {
  WriteUserPage("<s width=\"100\"/>");
  // nullptr stands for "no option file at all".
  for (const char* option_text :
       {static_cast<const char*>(nullptr), "<option/>", "<option><web>"}) {
    SCOPED_TRACE(option_text ? option_text : "no file");
    // Clears the previous pass's option file so each case starts alone.
    if (wxFileExists(root_ + "/option.cfg")) wxRemoveFile(root_ + "/option.cfg");
    if (option_text) WriteFile(root_ + "/option.cfg", option_text);
    auto option = LoadOption();
    EXPECT_EQ(option->GetHelpUrl() + option->GetSupportUrl() + option->GetUpdateUrl() +
                  option->GetProductUrl(),
              "");
    ExpectDefaults(option->GetPageSetting());
  }
}

// Widths are cut, not rounded: 612.75 gives 612. A leading space and "40.00" still parse.
// Permission attributes are stored inverted: "1" reads as denied, while "0" and "yes" both read as
// allowed.
TEST_F(PageFile, NumbersAndPermissionsAreReadAsWritten) {
  WriteUserPage(
      "<size width=\"612.75\" height=\"792\"/><margin up=\"36\" down=\" 12\" left=\"40.00\"/>"
      "<security author=\"A &amp; B\" owner=\"plain\" copy=\"1\" print=\"0\" edit=\"yes\"/>");
  PageSetting page = LoadOption()->GetPageSetting();
  EXPECT_EQ(page.width_, 612);
  EXPECT_EQ(page.height_, 792);
  EXPECT_EQ(page.top_, 36);
  EXPECT_EQ(page.bottom_, 12);
  EXPECT_EQ(page.left_, 40);
  EXPECT_EQ(page.right_, 0);  // missing attribute
  EXPECT_EQ(page.author_, "A & B");
  EXPECT_EQ(page.owner_password_, "plain");  // no marker: taken as written
  EXPECT_EQ(page.user_password_, "");
  EXPECT_EQ(page.allow_copy_, 0);
  EXPECT_EQ(page.allow_print_, 1);
  EXPECT_EQ(page.allow_edit_, 1);

  // A missing element keeps its defaults, whereas a missing attribute inside a present element
  // reads as 0.
  WriteUserPage("<size width=\"300\" height=\"400\"/>");  // missing elements keep the defaults
  page = LoadOption()->GetPageSetting();
  EXPECT_EQ(page.width_, 300);
  EXPECT_EQ(page.height_, 400);
  EXPECT_EQ(page.top_, 40);
  EXPECT_EQ(page.allow_edit_, 1);
}

// A hand-edited file never hands the renderer a page without an inch to print on: the
// element whose values break the limits falls back to its defaults.
TEST_F(PageFile, UnprintableValuesFallBackToTheirElementsDefaults) {
  // Size and margins fall back separately. The size falls back to 595x842 when a value is not a
  // number, is missing, negative or too large. The margins fall back to 40 each when any one is
  // negative, too large, or leaves under 72 points across or down. For 172 wide, 50+50 leaves 72
  // and is kept; 50+51 leaves 71. For 100x100, margins of 30 leave 40, so they become 40 each,
  // which leaves 20, so the size goes back to A4.
  const struct {
    const char* size;     // attributes of the size element
    const char* margins;  // attributes of the margin element; missing ones read as 0
    int width, height, top, bottom, left, right;
  } cases[] = {
      {"width=\"300\" height=\"abc\"", "up=\"10\" down=\"10\" left=\"10\" right=\"10\"", 595, 842,
       10, 10, 10, 10},
      {"width=\"300\"", "up=\"10\" down=\"10\" left=\"10\" right=\"10\"", 595, 842, 10, 10, 10, 10},
      {"width=\"5000\" height=\"400\"", "", 595, 842, 0, 0, 0, 0},
      {"width=\"99999999999\" height=\"400\"", "", 595, 842, 0, 0, 0, 0},
      {"width=\"-595\" height=\"842\"", "", 595, 842, 0, 0, 0, 0},
      {"width=\"300\" height=\"400\"", "up=\"-7\" down=\"10\" left=\"10\" right=\"10\"", 300, 400,
       40, 40, 40, 40},
      {"width=\"300\" height=\"400\"", "up=\"900\" down=\"0\" left=\"0\" right=\"0\"", 300, 400, 40,
       40, 40, 40},
      // margins larger than the page
      {"width=\"200\" height=\"200\"", "up=\"100\" down=\"100\" left=\"0\" right=\"0\"", 200, 200,
       40, 40, 40, 40},
      // exactly 72 left on both axes is kept; one more is not
      {"width=\"172\" height=\"172\"", "up=\"50\" down=\"50\" left=\"50\" right=\"50\"", 172, 172,
       50, 50, 50, 50},
      {"width=\"172\" height=\"172\"", "up=\"50\" down=\"50\" left=\"50\" right=\"51\"", 172, 172,
       40, 40, 40, 40},
      {"width=\"72\" height=\"72\"", "up=\"0\" down=\"0\" left=\"0\" right=\"0\"", 72, 72, 0, 0, 0,
       0},
      // too small even for the default margins: back to A4
      {"width=\"100\" height=\"100\"", "up=\"30\" down=\"30\" left=\"0\" right=\"0\"", 595, 842, 40,
       40, 40, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " / " + c.margins);
    // An empty security element is added so only size and margin vary between cases.
    WriteUserPage(std::string("<size ") + c.size + "/><margin " + c.margins + "/><security/>");
    const PageSetting page = LoadOption()->GetPageSetting();
    EXPECT_EQ(page.width_, c.width);
    EXPECT_EQ(page.height_, c.height);
    EXPECT_EQ(page.top_, c.top);
    EXPECT_EQ(page.bottom_, c.bottom);
    EXPECT_EQ(page.left_, c.left);
    EXPECT_EQ(page.right_, c.right);
  }
}

TEST_F(PageFile, SettingsRoundTripWithProtectedNonAsciiPasswords) {
  const wxString owner = wxString::FromUTF8("Pässwörd ✓ \"<&>\"");
  const wxString user = wxString::FromUTF8("用户密码");
  auto option = LoadOption();
  PageSetting page = option->GetPageSetting();
  page.height_ = 841;
  page.left_ = 36;
  page.author_ = wxString::FromUTF8("Zoë");
  page.owner_password_ = owner;
  page.user_password_ = user;
  page.allow_print_ = 0;
  // The setting holds plain passwords in memory; only the file holds the protected form.
  option->SetPageSetting(page);
  EXPECT_EQ(option->GetPageSetting().owner_password_, owner);
  ASSERT_TRUE(option->SavePageSetting());

  const std::string file = ReadFile(GetPageFilePath(true));
  // Numbers are written with two decimals. Permissions are inverted: allow_copy_ 1 saves as
  // copy="0" and allow_print_ 0 as print="1". Passwords carry the "qbx-secret1:" prefix.
  for (const char* expected :
       {"width=\"595.00\"", "height=\"841.00\"", "up=\"40.00\"", "left=\"36.00\"", "copy=\"0\"",
        "print=\"1\"", "edit=\"0\"", "owner=\"qbx-secret1:", "user=\"qbx-secret1:"})
    EXPECT_NE(file.find(expected), std::string::npos) << expected << "\n" << file;
  // Checks the raw UTF-8 text, a character-reference spelling and the escaped special characters,
  // so no XML spelling of a password is left in the file.
  for (const char* secret : {"Pässwörd", "P&#xE4;", "&lt;&amp;&gt;", "用户密码"})
    EXPECT_EQ(file.find(secret), std::string::npos) << secret << "\n" << file;
  // Saves go only to the user's copy, never to the installation default.
  EXPECT_EQ(ReadFile(root_ + "/page.xml").find("841"), std::string::npos);  // default untouched

  const PageSetting read = LoadOption()->GetPageSetting();
  EXPECT_EQ(read.width_, 595);
  EXPECT_EQ(read.height_, 841);
  EXPECT_EQ(read.left_, 36);
  EXPECT_EQ(read.author_, page.author_);
  EXPECT_EQ(read.owner_password_, owner);
  EXPECT_EQ(read.user_password_, user);
  EXPECT_EQ(read.allow_copy_, 1);
  EXPECT_EQ(read.allow_print_, 0);

  struct stat key;
  ASSERT_EQ(stat(SecretText::GetKeyFilePath().utf8_str(), &key), 0);
  // The key file must be readable and writable by its owner alone.
  EXPECT_EQ(key.st_mode & 0777, 0600u);
}

// Malformed text after the prefix reveals empty. Deleting the key file makes the next Protect
// create a new key, so text protected under the old key reveals empty. An empty password protects
// to an empty string, with no prefix.
TEST_F(PageFile, ProtectedPasswordWithAnotherKeyReadsEmpty) {
  wxString stored;
  ASSERT_TRUE(SecretText::Protect("secret", stored));
  EXPECT_EQ(SecretText::Reveal(stored), "secret");
  EXPECT_EQ(SecretText::Reveal("qbx-secret1:not base64!"), "");
  wxRemoveFile(SecretText::GetKeyFilePath());
  wxString other;
  ASSERT_TRUE(SecretText::Protect("x", other));  // a new key
  EXPECT_EQ(SecretText::Reveal(stored), "");
  EXPECT_TRUE(SecretText::Protect("", other));
  EXPECT_EQ(other, "");
}

// Attributes and elements the program does not use must survive a save: unit, note and the extra
// element. Values it owns are rewritten, for example 500 as "500.00" and allow_edit_ 1 as
// edit="0".
TEST_F(PageFile, SaveKeepsEverythingElseOfTheDocument) {
  WriteUserPage(
      "<size height=\"700\" width=\"500\" unit=\"px\"/><margin/>"
      "<security edit=\"1\" note=\"kept\" author=\"x\"/><extra keep=\"1\"/>");
  auto option = LoadOption();
  PageSetting page = option->GetPageSetting();
  page.allow_edit_ = 1;
  option->SetPageSetting(page);
  ASSERT_TRUE(option->SavePageSetting());
  wxXmlDocument document;
  ASSERT_TRUE(document.Load(GetPageFilePath(true)));
  // Goes from the page root to setting to its first child, size; since no whitespace separates the
  // elements, two siblings further on is security.
  const wxXmlNode* size = document.GetRoot()->GetChildren()->GetChildren();
  const wxXmlNode* security = size->GetNext()->GetNext();
  EXPECT_EQ(size->GetAttribute("unit"), "px");
  EXPECT_EQ(size->GetAttribute("width"), "500.00");
  EXPECT_EQ(size->GetAttribute("height"), "700.00");
  EXPECT_EQ(security->GetAttribute("edit"), "0");
  EXPECT_EQ(security->GetAttribute("note"), "kept");
  EXPECT_EQ(security->GetNext()->GetAttribute("keep"), "1");
}

TEST_F(PageFile, MissingElementsAreAddedOnSave) {
  // Width 2 with no height sends the size back to its defaults, and margin and security are
  // absent; the save must create the missing elements so top_ and allow_copy_ read back.
  WriteUserPage("<size width=\"2\"/>");
  auto option = LoadOption();
  PageSetting page = option->GetPageSetting();
  page.top_ = 10;
  page.allow_copy_ = 0;
  option->SetPageSetting(page);
  ASSERT_TRUE(option->SavePageSetting());
  const PageSetting read = LoadOption()->GetPageSetting();
  EXPECT_EQ(read.top_, 10);
  EXPECT_EQ(read.allow_copy_, 0);
}

TEST_F(PageFile, DamagedUserCopyIsKeptAsideAndReplacedByTheDefault) {
  // An unclosed document: the load falls back to defaults, moves these exact bytes to ".bad",
  // copies the default in its place, and the next save succeeds.
  const std::string damaged = "<page><setting><size width=\"100\"";
  WriteFile(GetPageFilePath(true), damaged);
  auto option = LoadOption();
  ExpectDefaults(option->GetPageSetting());
  EXPECT_EQ(ReadFile(GetPageFilePath(true) + ".bad"), damaged);
  EXPECT_EQ(ReadFile(GetPageFilePath(true)), ReadFile(root_ + "/page.xml"));
  EXPECT_TRUE(option->SavePageSetting());
}

// With the installation's default damaged as well, the user's copy stays where it is,
// so a second start cannot push it out of its ".bad" place.
TEST_F(PageFile, DamagedDefaultLeavesADamagedUserCopyAlone) {
  const std::string damaged = "<page><setting><size width=\"100\"";
  WriteFile(GetPageFilePath(true), damaged);
  WriteFile(root_ + "/page.xml", "<page><setting");
  // Running two starts shows the second behaves like the first: no save, no ".bad", and the user's
  // copy unchanged.
  for (int start = 0; start < 2; ++start) {
    auto option = LoadOption();
    EXPECT_FALSE(option->SavePageSetting());
    EXPECT_EQ(ReadFile(GetPageFilePath(true)), damaged);
    EXPECT_FALSE(wxFileName::FileExists(GetPageFilePath(true) + ".bad"));
  }
}

TEST_F(PageFile, FailedSavesAreReportedAndLeaveTheFileWhole) {
  auto option = LoadOption();
  // The user copy replaced by a folder: the write cannot land.
  wxRemoveFile(GetPageFilePath(true));
  wxFileName::Mkdir(GetPageFilePath(true));
  // Sets the unchanged setting so that a save is attempted.
  option->SetPageSetting(option->GetPageSetting());
  EXPECT_FALSE(option->SavePageSetting());
  EXPECT_TRUE(wxDir::Exists(GetPageFilePath(true)));
  wxFileName::Rmdir(GetPageFilePath(true));

  // Nothing loaded (no option file): an existing user copy is left alone.
  WriteUserPage("<size width=\"300\"/>");
  const std::string before = ReadFile(GetPageFilePath(true));
  wxRemoveFile(root_ + "/option.cfg");
  auto unloaded = LoadOption();
  PageSetting page = unloaded->GetPageSetting();
  page.width_ = 1;
  unloaded->SetPageSetting(page);
  EXPECT_EQ(unloaded->GetPageSetting().width_, 1);  // in effect for this run
  // With no option file loaded, the change applies in memory but the save reports failure and
  // leaves the existing file as it was.
  EXPECT_FALSE(unloaded->SavePageSetting());
  EXPECT_EQ(ReadFile(GetPageFilePath(true)), before);
}

// Without the installation's page.xml, the user's copy is ignored even though it exists.
TEST_F(PageFile, NoDefaultPageFileMeansNoUserCopyIsRead) {
  WriteUserPage("<size width=\"300\"/>");
  wxRemoveFile(root_ + "/page.xml");
  ExpectDefaults(LoadOption()->GetPageSetting());
}

// A German catalogue is active: the page file and the size texts still use a point.
TEST_F(PageFile, NumbersKeepTheDecimalPointUnderAGermanCatalogue) {
  TestCatalogue german(Temp("Language"), {{"Begin", "Anfang"}});
  ASSERT_TRUE(german.IsActive());
  // Guarantees the active locale formats numbers with a comma, which the point checks below rely
  // on.
  ASSERT_TRUE(german.HasGermanNumbers()) << "no de_DE.UTF-8 locale (scripts/setup.sh makes it)";
  ASSERT_EQ(wxGetTranslation("Begin"), "Anfang");

  auto option = LoadOption();
  PageSetting page = option->GetPageSetting();
  page.width_ = 612.5f;
  option->SetPageSetting(page);
  ASSERT_TRUE(option->SavePageSetting());
  EXPECT_NE(ReadFile(GetPageFilePath(true)).find("width=\"612.50\""), std::string::npos);
  // 1536 bytes divided by 1024 is 1.5, written with a point.
  EXPECT_EQ(FileUtil::FormatSize(1536), "1.5KB");
}

}  // namespace
