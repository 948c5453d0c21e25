// Switching the user-interface language. Each switch makes a new wxTranslations with
// the "language" catalogue of the installation root's "Language" folder; the C
// library's locale is never changed, so numbers written to files and handed to the
// renderer keep their decimal point.
#pragma once

#include <wx/string.h>
#include <wx/translation.h>

class DomainConvert;

class LanguageUtil {
 public:
  virtual ~LanguageUtil() = default;

  // Makes the language of a stored number current (a number that is none of the seven
  // means English; the file is not touched) and translates the converter's task texts
  // again when a converter is given. The previous translations are deleted: a text
  // looked up before must have been kept as a copy, never as a reference.
  static void SetLanguage(int language, DomainConvert* converter);

  // A new translations object for a stored number with its catalogue loaded, for
  // callers that look texts up without switching; owned by the caller. loaded, when
  // given, tells whether a catalogue was found (never for English).
  static wxTranslations* NewTranslations(int language, bool* loaded = nullptr);

  // The folder the catalogues are looked up in: the installation root + "/Language".
  static wxString GetCatalogueDir();

  // The catalogue's name.
  static const char* const kCatalogue;
};
