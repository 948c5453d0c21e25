// Switching the user-interface language with the catalogues the build stages: each
// of the seven numbers answers in its language, any other number in English, the
// converter's texts follow, and the C library's locale never changes.
#include <clocale>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/translation.h>

#include <common/app_util.h>
#include <common/file_util.h>
#include <common/product_info.h>
#include <common/string_util.h>
#include <domain/domain_convert.h>
#include <domain/domain_option.h>
#include <domain/language_setting.h>
#include <domain/language_util.h>

#include "test_files_wx.h"
#include "test_installation.h"

namespace {

class LanguageSwitchTest : public testing::Test {
 protected:
  void SetUp() override {
    UseStagedInstallation();
    wxFileName::Mkdir(GetDocumentsDir(), 0777, wxPATH_MKDIR_FULL);  // in the test's own home
  }
  void TearDown() override {
    LanguageUtil::SetLanguage(kLanguageEnglish, nullptr);
    AppUtil::SetExePathForTesting(wxString());
  }
  static wxString Translate(const char* text) { return wxGetTranslation(text); }

  DomainConvert converter_;
};

TEST_F(LanguageSwitchTest, EachLanguageAnswersInItsOwnWordsAndEnglishComesBack) {
  const struct {
    int language;
    const char* file;
    const char* not_converted;
  } cases[] = {
      {kLanguageChineseSimplified, "文件", "未转换"},
      {kLanguageChineseTraditional, "檔案", "未轉換"},
      {kLanguageGerman, "Datei", "Nicht konvertiert"},
      {kLanguageEnglish, "File", "Not Converted"},
      {kLanguageFrench, "Fichier", "Non converti"},
      {kLanguageItalian, "File", "Non convertito"},
      {kLanguageJapanese, "ファイル", "未変換"},
  };
  const wxTranslations* previous = nullptr;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    LanguageUtil::SetLanguage(c.language, &converter_);
    EXPECT_NE(wxTranslations::Get(), previous) << "a new catalogue set for every switch";
    previous = wxTranslations::Get();
    EXPECT_EQ(Translate("File"), wxString::FromUTF8(c.file));
    EXPECT_EQ(converter_.GetTexts()->not_converted, wxString::FromUTF8(c.not_converted));
  }
  LanguageUtil::SetLanguage(kLanguageEnglish, &converter_);
  EXPECT_EQ(Translate("File"), "File");
  EXPECT_EQ(Translate("Stop  "), "Stop  ");
}

// The same language chosen twice loads its catalogue again; a task keeps the texts it
// started with after a switch.
TEST_F(LanguageSwitchTest, RunningTaskKeepsItsTextsAcrossASwitch) {
  LanguageUtil::SetLanguage(kLanguageGerman, &converter_);
  LanguageUtil::SetLanguage(kLanguageGerman, &converter_);
  EXPECT_EQ(Translate("Edit"), "Bearbeiten");
  const std::shared_ptr<const DomainConvert::TaskTexts> task = converter_.GetTexts();
  LanguageUtil::SetLanguage(kLanguageFrench, &converter_);
  EXPECT_EQ(task->begin, "Beginn");
  EXPECT_EQ(converter_.GetTexts()->begin, wxString::FromUTF8("Début"));
}

// A stored number that is none of the seven (or the 0 of an unreadable file) means
// English; the language file keeps what it holds.
TEST_F(LanguageSwitchTest, UnknownNumberMeansEnglishAndTheFileStays) {
  for (int stored : {999, 0, 57, -46}) {
    SCOPED_TRACE(stored);
    WriteLanguageSetting(stored);
    LanguageUtil::SetLanguage(kLanguageJapanese, &converter_);
    LanguageUtil::SetLanguage(ReadLanguageSetting(), &converter_);
    EXPECT_EQ(Translate("File"), "File");
    EXPECT_EQ(converter_.GetTexts()->finish, "Finish");
    EXPECT_EQ(ReadFile(GetLanguageFilePath()), std::to_string(stored));
  }
}

TEST_F(LanguageSwitchTest, NumbersWrittenToFilesKeepTheirDecimalPoint) {
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  for (const LanguageChoice& choice : kLanguageChoices) {
    SCOPED_TRACE(choice.number);
    LanguageUtil::SetLanguage(choice.number, &converter_);
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), locale) << "the C library's locale changed";
    EXPECT_EQ(FileUtil::FormatSize(1536), "1.5KB");
    EXPECT_EQ(StringUtil::FormatFixed(40 / 28.34, 2) + "cm", "1.41cm");
  }
  LanguageUtil::SetLanguage(kLanguageGerman, &converter_);
  DomainOption option(GetProductOptionPath());
  option.Load();
  PageSetting page = option.GetPageSetting();
  page.width_ = 612.5f;
  option.SetPageSetting(page);
  ASSERT_TRUE(option.SavePageSetting());
  const std::string saved = ReadFile(GetPageFilePath(true));
  EXPECT_NE(saved.find("width=\"612.50\""), std::string::npos) << saved;
}

}  // namespace
