#include "test_catalogue.h"

#include <clocale>
#include <cstdlib>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include "test_files.h"

namespace {
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Sets the German numeric locale, building it under folder when the machine lacks it
// (then LOCPATH points there and set_locpath is true).
bool SetGermanNumbers(const wxString& folder, bool* set_locpath) {
  const char kGerman[] = "de_DE.UTF-8";
  if (std::setlocale(LC_NUMERIC, kGerman) != nullptr) return true;
  const std::string locales = std::string((folder + "/locale").utf8_str());
  if (!wxFileName::Mkdir(folder + "/locale", 0777, wxPATH_MKDIR_FULL) ||
      std::system(
          ("localedef -i de_DE -f UTF-8 " + Quoted(locales + "/" + kGerman) + " >/dev/null 2>&1")
              .c_str()) != 0)
    return false;
  setenv("LOCPATH", locales.c_str(), 1);
  *set_locpath = true;
  return std::setlocale(LC_NUMERIC, kGerman) != nullptr;
}

std::string PoText(const TestCatalogue::Entries& entries) {
  std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  for (const auto& entry : entries)
    po += "\nmsgid \"" + entry.first + "\"\nmsgstr \"" + entry.second + "\"\n";
  return po;
}
}  // namespace

TestCatalogue::TestCatalogue(const wxString& folder, const Entries& entries) {
  const wxString messages = folder + "/de/LC_MESSAGES";
  if (!wxFileName::Mkdir(messages, 0777, wxPATH_MKDIR_FULL)) return;
  const std::string po = std::string((folder + "/language.po").utf8_str());
  WriteFile(po, PoText(entries));
  const std::string mo = std::string((messages + "/language.mo").utf8_str());
  if (std::system(("msgfmt -o " + Quoted(mo) + " " + Quoted(po)).c_str()) != 0) return;

  auto* translations = new wxTranslations;
  wxTranslations::Set(translations);
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(folder);
  translations->SetLanguage(wxLANGUAGE_GERMAN);
  active_ = translations->AddCatalog("language");
  german_numbers_ = SetGermanNumbers(folder, &set_locpath_);
}

TestCatalogue::~TestCatalogue() { Deactivate(); }

void TestCatalogue::Deactivate() {
  if (german_numbers_) std::setlocale(LC_NUMERIC, "C");
  if (set_locpath_) unsetenv("LOCPATH");
  set_locpath_ = false;
  german_numbers_ = false;
  if (active_) wxTranslations::Set(nullptr);
  active_ = false;
}
