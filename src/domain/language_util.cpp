#include <domain/language_util.h>

#include <set>

#include <common/app_util.h>
#include <domain/domain_convert.h>
#include <domain/language_setting.h>

const char* const LanguageUtil::kCatalogue = "language";

namespace {
// The toolkit keeps every prefix it is given and searches them all on each load: add
// each folder once, not once per switch.
void AddLookupPrefixOnce(const wxString& folder) {
  static std::set<wxString> added;
  if (added.insert(folder).second) wxFileTranslationsLoader::AddCatalogLookupPathPrefix(folder);
}
}  // namespace

wxString LanguageUtil::GetCatalogueDir() { return AppUtil::GetAppRoot() + "/Language"; }

wxTranslations* LanguageUtil::NewTranslations(int language, bool* loaded) {
  AddLookupPrefixOnce(GetCatalogueDir());
  // A fresh object each time: one that has loaded a catalogue keeps answering from it.
  auto* translations = new wxTranslations;
  const wxLanguage wx_language = LanguageNumberToWx(language);
  translations->SetLanguage(wx_language);
  // English needs no catalogue: the message identifiers are the English texts.
  const bool found = wx_language != wxLANGUAGE_ENGLISH && translations->AddCatalog(kCatalogue);
  if (loaded) *loaded = found;
  return translations;
}

void LanguageUtil::SetLanguage(int language, DomainConvert* converter) {
  wxTranslations::Set(NewTranslations(language));  // deletes the previous object
  if (converter) converter->TranslateTexts();
}
