// The message catalogues: every text the sources mark (extracted from the sources as
// they stand when the test runs) has a translation in each of the six catalogues, the
// catalogues compile cleanly, keep every format directive and every significant blank,
// and the compiled catalogues the build stages answer in their language.
#include <cstdio>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <common/app_util.h>
#include <domain/language_setting.h>
#include <domain/language_util.h>

#include "po_file.h"
#include "temp_folder.h"
#include "test_installation.h"

namespace {

const std::string kSourceDir = QBX_SOURCE_DIR;
const std::string kCatalogueDir = kSourceDir + "/data/language";
const std::string kStageDir = QBX_STAGE_DIR;

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a shell command; its exit status, and its standard output and error in output.
int RunCommand(const std::string& command, std::string* output) {
  output->clear();
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t read;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, read);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Codes() {
  std::vector<std::string> codes;
  for (const LanguageChoice& choice : kLanguageChoices) {
    if (*choice.code) codes.push_back(choice.code);
  }
  return codes;
}

std::string PoPath(const std::string& code) { return kCatalogueDir + "/" + code + ".po"; }

// The texts with blanks that belong to them ("Start " and "Stop  " share one button
// width, "  Ok  " pads its button, "No " is followed by the file type).
const char* const kBlankTexts[] = {"Start ", "Stop  ", "  Ok  ", "No "};

class CatalogueTest : public testing::Test {
 protected:
  // The template of the sources as they stand now, made once for the suite.
  static void SetUpTestSuite() {
    folder_ = new TempFolder("qbx-catalogue");
    template_ = *folder_ / "sources.pot";
    std::string output;
    ASSERT_EQ(RunCommand(Quoted(kCatalogueDir + "/catalogues.sh") + " extract " +
                             Quoted(kSourceDir) + " " + Quoted(template_),
                         &output),
              0)
        << output;
    EXPECT_EQ(output, "") << "the sources hold a text the extraction cannot read";
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  static TempFolder* folder_;
  static std::string template_;
};
TempFolder* CatalogueTest::folder_ = nullptr;
std::string CatalogueTest::template_;

TEST_F(CatalogueTest, ExtractionFindsTheTextsTheSourcesMark) {
  PoFile extracted;
  ASSERT_TRUE(extracted.Read(template_));
  std::set<std::string> ids;
  for (const PoEntry& entry : extracted.entries) ids.insert(entry.msgid);
  for (const char* id : {"Begin", "Finish", "Not Converted"}) EXPECT_TRUE(ids.count(id)) << id;
}

// msgcmp counts untranslated and fuzzy entries as missing; the message names the texts.
void ExpectEveryTextTranslated(const std::string& template_path) {
  PoFile wanted;
  ASSERT_TRUE(wanted.Read(template_path)) << template_path;
  for (const std::string& code : Codes()) {
    std::string output;
    if (RunCommand("msgcmp " + Quoted(PoPath(code)) + " " + Quoted(template_path), &output) == 0)
      continue;
    PoFile catalogue;
    ASSERT_TRUE(catalogue.Read(PoPath(code)));
    std::set<std::string> translated;
    for (const PoEntry& entry : catalogue.entries) {
      if (!entry.msgstr.empty() && !entry.fuzzy) translated.insert(entry.msgid);
    }
    std::string missing;
    for (const PoEntry& entry : wanted.entries) {
      if (!translated.count(entry.msgid)) missing += "  \"" + entry.msgid + "\"\n";
    }
    // msgcmp also lists every translation the sources do not use yet: show its
    // output only when it failed for another reason.
    ADD_FAILURE() << code << ".po lacks translations of:\n" << (missing.empty() ? output : missing);
  }
}

TEST_F(CatalogueTest, EveryMarkedTextIsTranslatedInEveryCatalogue) {
  ExpectEveryTextTranslated(template_);
}

// The shipped template lists the texts of every window, also of those whose code does
// not mark them yet.
TEST_F(CatalogueTest, EveryTemplateTextIsTranslatedInEveryCatalogue) {
  ExpectEveryTextTranslated(kCatalogueDir + "/language.pot");
}

TEST_F(CatalogueTest, CataloguesCompileCleanly) {
  for (const std::string& code : Codes()) {
    std::string output;
    EXPECT_EQ(RunCommand("msgfmt --check -o /dev/null " + Quoted(PoPath(code)), &output), 0)
        << code;
    EXPECT_EQ(output, "") << code;
    EXPECT_TRUE(
        wxFileName::FileExists(kStageDir + "/Language/" + code + "/LC_MESSAGES/language.mo"))
        << code;
  }
}

// Blanks at either end and the printf directives of every text stay as they are, also
// in entries msgfmt does not check (those without the c-format flag).
TEST_F(CatalogueTest, TranslationsKeepDirectivesAndBlanks) {
  const std::regex directive("%[-+ #0]*[0-9*]*(\\.[0-9*]+)?(hh|h|ll|l|L|z|j|t)?[diouxXeEfFgGcsp%]");
  auto directives = [&](const std::string& text) {
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), directive), end; it != end; ++it)
      found.push_back(it->str());
    return found;
  };
  auto leading = [](const std::string& text) { return text.find_first_not_of(' '); };
  auto trailing = [](const std::string& text) {
    const size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? text.size() : text.size() - 1 - last;
  };
  for (const std::string& code : Codes()) {
    SCOPED_TRACE(code);
    PoFile catalogue;
    ASSERT_TRUE(catalogue.Read(PoPath(code)));
    std::set<std::string> ids;
    for (const PoEntry& entry : catalogue.entries) {
      ids.insert(entry.msgid);
      if (entry.msgstr.empty()) continue;  // reported as missing above
      EXPECT_EQ(directives(entry.msgstr), directives(entry.msgid)) << entry.msgid;
      EXPECT_EQ(leading(entry.msgstr), leading(entry.msgid)) << "[" << entry.msgid << "]";
      EXPECT_EQ(trailing(entry.msgstr), trailing(entry.msgid)) << "[" << entry.msgid << "]";
      EXPECT_FALSE(entry.fuzzy) << entry.msgid;
    }
    for (const char* id : kBlankTexts) EXPECT_TRUE(ids.count(id)) << "[" << id << "]";
  }
}

TEST_F(CatalogueTest, StagedCataloguesAnswerInTheirLanguage) {
  UseStagedInstallation();
  const struct {
    int language;
    const char* file;  // "File" in that language
  } cases[] = {
      {kLanguageChineseSimplified, "文件"}, {kLanguageChineseTraditional, "檔案"},
      {kLanguageGerman, "Datei"},           {kLanguageFrench, "Fichier"},
      {kLanguageItalian, "File"},           {kLanguageJapanese, "ファイル"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    bool loaded = false;
    std::unique_ptr<wxTranslations> translations(
        LanguageUtil::NewTranslations(c.language, &loaded));
    ASSERT_TRUE(loaded);
    const wxString* file = translations->GetTranslatedString("File", LanguageUtil::kCatalogue);
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, wxString::FromUTF8(c.file));
    for (const char* id : kBlankTexts) {
      const wxString* text = translations->GetTranslatedString(id, LanguageUtil::kCatalogue);
      ASSERT_TRUE(text) << "[" << id << "]";
      EXPECT_EQ(text->Last(), ' ') << "[" << id << "]";
    }
  }
  AppUtil::SetExePathForTesting(wxString());
}

}  // namespace
