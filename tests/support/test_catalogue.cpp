/*
 * Writes a .po file from the entries and compiles it with msgfmt into de/LC_MESSAGES. It then
 * installs a new wxTranslations that loads that catalogue as German and switches the C numeric
 * locale to German. Deactivate undoes each of these only if it was set.
 */
#include "test_catalogue.h"

#include <clocale>
#include <cstdlib>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include "test_files.h"

namespace {
// Wraps text in single quotes for the shell, replacing each ' with '\''; for example, it's becomes
// 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The German locale is generated once by scripts/setup.sh: building it here would cost
// every test seconds of CPU.
bool SetGermanNumbers() { return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr; }

std::string PoText(const TestCatalogue::Entries& entries) {
  // The header entry declares UTF-8; entries are inserted without escaping, so quotes or
  // backslashes in them reach msgfmt unchanged.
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

  // wxTranslations::Set takes ownership of the object, so it is not deleted here.
  auto* translations = new wxTranslations;
  wxTranslations::Set(translations);
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(folder);
  translations->SetLanguage(wxLANGUAGE_GERMAN);
  active_ = translations->AddCatalog("language");
  german_numbers_ = SetGermanNumbers();
}

TestCatalogue::~TestCatalogue() { Deactivate(); }

void TestCatalogue::Deactivate() {
  if (german_numbers_) std::setlocale(LC_NUMERIC, "C");
  german_numbers_ = false;
  if (active_) wxTranslations::Set(nullptr);
  active_ = false;
}
