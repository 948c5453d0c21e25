/*
 * Tests the user settings file read by DomainConfig and the language file. The settings file holds
 * two folders by position: the last source folder and the output folder. The output folder is
 * published through TheValueTable. A missing or damaged file is replaced by the exact default
 * text, with the damaged copy kept as ".bad" and a line written to the log. Destroying a
 * DomainConfig saves it. Language numbers are read from a small text file and mapped to toolkit
 * languages.
 */
#include <gtest/gtest.h>

#include <memory>

#include <wx/dir.h>
#include <wx/filename.h>

#include <common/file_util.h>
#include <common/product_info.h>
#include <domain/domain_config.h>
#include <domain/domain_option.h>
#include <domain/language_setting.h>
#include <domain/value_table.h>

#include "core_fixture.h"

namespace {

// Compared byte for byte, so the CRLF line ends and the three-space indent are part of the
// expected text.
const char kDefaultSettings[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<setting>\r\n"
    "   <last-convert-dir></last-convert-dir>\r\n"
    "   <last-output-dir></last-output-dir>\r\n"
    "</setting>\r\n";

using FirstStart = CoreFixture;

TEST_F(FirstStart, CreatesTheUserFoldersAndFiles) {
  ASSERT_FALSE(wxDir::Exists(documents_ + "/Kestrova files"));
  TheDomainConfig = new DomainConfig(GetSettingsFilePath());
  TheDomainOption = new DomainOption(GetProductOptionPath());
  // Constructing the config and loading the option together create both user folders, write the
  // default settings, and copy the installation's page.xml.
  TheDomainOption->Load();

  const wxString user = documents_ + "/Kestrova files/Kestrova Quillbox";
  const wxString output = documents_ + "/Kestrova/Kestrova Quillbox";
  EXPECT_TRUE(wxDir::Exists(documents_ + "/Kestrova files"));
  EXPECT_TRUE(wxDir::Exists(user));
  EXPECT_TRUE(wxDir::Exists(output));
  EXPECT_EQ(ReadFile(user + "/QUILLBOX.cfg"), kDefaultSettings);
  EXPECT_EQ(ReadFile(user + "/page.xml"), ReadFile(root_ + "/page.xml"));
  EXPECT_FALSE(wxFileName::FileExists(user + "/QUILLBOX.cfg.bad"));  // nothing to keep
  EXPECT_EQ(TheValueTable[VALUE_LAST_CONVERT_DIR], "");
  // Before any save the output folder is the default under the documents folder, while the last
  // source folder is empty.
  EXPECT_EQ(TheValueTable[VALUE_OUTPUT_DIR], output);

  delete TheDomainOption;
  TheDomainOption = nullptr;
  delete TheDomainConfig;  // saves
  TheDomainConfig = nullptr;
  EXPECT_NE(ReadFile(user + "/QUILLBOX.cfg").find(output.utf8_str().data()), std::string::npos);
}

using UserSettings = CoreFixture;

TEST_F(UserSettings, DamagedFilesAreReplacedByTheDefault) {
  // Each text is damaged in a different way: empty, a root with no children, unclosed, only one of
  // the two required children, and bytes that are not XML.
  const char* damaged[] = {
      "",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><setting/>",
      "<setting><a>/x</a>",
      "<setting><only>/x</only></setting>",
      "\xff\xfe not xml",
  };
  const wxString path = GetSettingsFilePath();
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    WriteFile(path, text);
    DomainConfig config(path);
    EXPECT_EQ(ReadFile(path), kDefaultSettings);
    EXPECT_EQ(config.GetLastConvertDir(), "");
    EXPECT_EQ(TheValueTable[VALUE_OUTPUT_DIR], GetDefaultOutputDir());
    // The damaged file is kept as it was, and the log says where.
    EXPECT_TRUE(wxFileName::FileExists(path + ".bad"));
    EXPECT_EQ(ReadFile(path + ".bad"), text);
    const wxString line = path + " cannot be read as settings; kept as " + path + ".bad\n";
    EXPECT_NE(ReadFile(FileUtil::GetLogFilePath()).find(line.utf8_str().data()), std::string::npos);
  }
}

TEST_F(UserSettings, FoldersRoundTripByPosition) {
  const wxString source = wxString::FromUTF8("/home/ü/Bücher & <Romane>");
  const wxString output = Temp(wxString::FromUTF8("Ausgabe ß"));
  // The output folder must exist to be accepted; a missing one falls back, as the next test shows.
  wxFileName::Mkdir(output);
  {
    DomainConfig config(GetSettingsFilePath());
    config.SetLastConvertDir(source);
    EXPECT_EQ(TheValueTable[VALUE_LAST_CONVERT_DIR], source);
    // The output folder is set through the value table rather than a setter, and Save writes it
    // from there.
    TheValueTable[VALUE_OUTPUT_DIR] = output;
    EXPECT_TRUE(config.Save());
  }
  DomainConfig again(GetSettingsFilePath());
  EXPECT_EQ(again.GetLastConvertDir(), source);
  EXPECT_EQ(again.GetLastOutputDir(), output);
  EXPECT_EQ(TheValueTable[VALUE_OUTPUT_DIR], output);

  // Element names do not matter, only their order.
  WriteFile(GetSettingsFilePath(), "<x><one>/src</one><two>" + std::string(output.utf8_str()) +
                                       "</two><three>ignored</three></x>");
  DomainConfig renamed(GetSettingsFilePath());
  EXPECT_EQ(renamed.GetLastConvertDir(), "/src");
  EXPECT_EQ(TheValueTable[VALUE_OUTPUT_DIR], output);
}

TEST_F(UserSettings, MissingOutputFolderFallsBackUntilTheNextSave) {
  const std::string saved =
      "<setting><a>/src</a><b>" + std::string(Temp("deleted").utf8_str()) + "</b></setting>";
  WriteFile(GetSettingsFilePath(), saved);
  auto config = std::make_unique<DomainConfig>(GetSettingsFilePath());
  // A missing output folder is replaced in memory only; the file stays as saved until the config
  // is destroyed.
  EXPECT_EQ(TheValueTable[VALUE_OUTPUT_DIR], GetDefaultOutputDir());
  EXPECT_EQ(ReadFile(GetSettingsFilePath()), saved);
  config.reset();  // saves the folder in use
  EXPECT_EQ(ReadFile(GetSettingsFilePath()).find("deleted"), std::string::npos);
}

// Proxy values start as type HTTP with everything else empty; changes hold for the object's
// lifetime and are never written to the file.
TEST_F(UserSettings, ProxySettingsLiveForOneRun) {
  ProxySetting changed;
  {
    DomainConfig config(GetSettingsFilePath());
    const ProxySetting start = config.GetProxySetting();
    EXPECT_EQ(start.type_, "HTTP");
    EXPECT_EQ(start.address_ + start.port_ + start.user_ + start.password_, "");
    changed.type_ = "HTTP";
    changed.address_ = "127.0.0.1";
    changed.port_ = "3128";
    changed.user_ = "me";
    changed.password_ = wxString::FromUTF8("pässwörd");
    config.SetProxySetting(changed);
    EXPECT_EQ(config.GetProxySetting().password_, changed.password_);
    EXPECT_EQ(config.GetProxySetting().port_, "3128");
  }
  DomainConfig restarted(GetSettingsFilePath());
  EXPECT_EQ(restarted.GetProxySetting().address_, "");
  EXPECT_EQ(ReadFile(GetSettingsFilePath()).find("3128"), std::string::npos);
}

using LanguageFile = CoreFixture;

TEST_F(LanguageFile, MissingFileIsWrittenWithEnglish) {
  // A missing language file reads as 58, and 58 is written to it without a newline.
  EXPECT_EQ(ReadLanguageSetting(), 58);
  EXPECT_EQ(ReadFile(GetLanguageFilePath()), "58");
}

TEST_F(LanguageFile, ReadsTheLeadingNumberOfTheFirstEightBytes) {
  const struct {
    const char* text;
    int number;
  } cases[] = {{"80\r\n", 80}, {"0000000089", 0}, {"", 0}, {"  46", 46}, {"abc", 0}, {"-3", -3}};
  for (const auto& c : cases) {
    WriteFile(GetLanguageFilePath(), c.text);
    EXPECT_EQ(ReadLanguageSetting(), c.number) << c.text;
  }
}

TEST_F(LanguageFile, WrittenNumbersRoundTrip) {
  for (int language : {46, 47, 89, 58, 80, 110, 112}) {
    WriteLanguageSetting(language);
    EXPECT_EQ(ReadFile(GetLanguageFilePath()), std::to_string(language));
    EXPECT_EQ(ReadLanguageSetting(), language);
  }
}

TEST(LanguageNumbers, MapToTheToolkitsLanguages) {
  const struct {
    int number;
    wxLanguage language;
  } cases[] = {{46, wxLANGUAGE_CHINESE_SIMPLIFIED},
               {47, wxLANGUAGE_CHINESE_TRADITIONAL},
               {89, wxLANGUAGE_GERMAN},
               {58, wxLANGUAGE_ENGLISH},
               {80, wxLANGUAGE_FRENCH},
               {110, wxLANGUAGE_ITALIAN},
               {112, wxLANGUAGE_JAPANESE},
               {0, wxLANGUAGE_ENGLISH},
               {59, wxLANGUAGE_ENGLISH}};
  // Numbers without a mapping, such as 0 and 59, fall back to English.
  for (const auto& c : cases) EXPECT_EQ(LanguageNumberToWx(c.number), c.language) << c.number;
}

}  // namespace
