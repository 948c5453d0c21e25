// Installation-wide settings: the web addresses of "option.cfg" and the page
// settings kept in the user's copy of "page.xml".
#pragma once

#include <wx/string.h>
#include <wx/xml/xml.h>

#include <domain/page_setting.h>

class DomainOption {
 public:
  // Stores the path and the defaults (595 x 842, margins 40, all allowed); reads nothing.
  explicit DomainOption(const wxString& option_path);
  virtual ~DomainOption() {}

  // Reads the option file and, only when that worked, the user's page file (made
  // from the installation's default when missing or unreadable). Failures keep
  // the defaults.
  void Load();

  wxString GetHelpUrl() const { return help_url_; }
  wxString GetSupportUrl() const { return support_url_; }
  // Already ends in "-update.xml" when the option file gave the address.
  wxString GetUpdateUrl() const { return update_url_; }
  wxString GetProductUrl() const { return product_url_; }

  PageSetting GetPageSetting() const { return page_setting_; }
  // Makes the record current and writes its values into the page document.
  void SetPageSetting(const PageSetting& setting);
  // Writes the page document to the user's "page.xml"; false when it was not
  // written (no page document, a password that could not be protected, a failed
  // write). A failed write leaves the old file whole.
  bool SavePageSetting();

  bool LoadOptionFile();
  void ReadOptionValues(wxXmlNode* element);
  bool LoadPageFile();
  void ReadPageSetting(wxXmlNode* element);

 private:
  static void SetDefaultSize(PageSetting& page);
  static void SetDefaultMargins(PageSetting& page);
  void KeepPrintable();
  bool CopyDefaultPageFile();
  // Loads a page file whose root has a first element; false for any other.
  static bool LoadUsablePageFile(wxXmlDocument& document, const wxString& path);
  wxXmlNode* EnsurePageElement(int index);

  wxString option_path_;
  wxXmlDocument option_document_;
  wxString help_url_;
  wxString support_url_;
  wxString update_url_;
  wxString product_url_;
  wxString default_page_path_;
  wxString user_page_path_;
  wxXmlDocument page_document_;
  wxXmlNode* page_elements_[3] = {nullptr, nullptr, nullptr};
  bool page_loaded_ = false;
  bool protect_failed_ = false;
  PageSetting page_setting_;
};

extern DomainOption* TheDomainOption;
