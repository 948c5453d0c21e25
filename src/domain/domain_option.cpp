#include <domain/domain_option.h>

#include <cstdlib>
#include <string>

#include <common/file_util.h>
#include <common/product_info.h>
#include <common/secret_text.h>
#include <common/string_util.h>
#include <domain/page_setting_check.h>
#include <domain/xml_util.h>

namespace {
constexpr int kIndent = 2;
constexpr int kPageElementCount = 3;
// Element names for page elements a user file lacks (the shipped file's names).
const char* const kPageElementNames[kPageElementCount] = {"size", "margin", "security"};

enum PageElement { kSize = 0, kMargin = 1, kSecurity = 2 };

// The leading base-10 integer of the text; 0 when there is none.
float ReadNumber(const wxString& text) {
  return static_cast<float>(std::strtol(text.utf8_str().data(), nullptr, 10));
}

// "1" means not allowed; anything else, or nothing, allowed.
int ReadPermission(const wxString& text) { return text == "1" ? 0 : 1; }
wxString WritePermission(int flag) { return flag != 0 ? "0" : "1"; }

// Always with a decimal point, whatever the language.
wxString WriteNumber(float value) { return StringUtil::FormatFixed(value, 2); }

wxString Attribute(const wxXmlNode* element, const char* name) {
  return element ? element->GetAttribute(name, wxString()) : wxString();
}

void SetAttribute(wxXmlNode* element, const char* name, const wxString& value) {
  for (wxXmlAttribute* attribute = element->GetAttributes(); attribute;
       attribute = attribute->GetNext()) {
    if (attribute->GetName() == name) {
      attribute->SetValue(value);
      return;
    }
  }
  element->AddAttribute(name, value);
}
}  // namespace

DomainOption* TheDomainOption = nullptr;

DomainOption::DomainOption(const wxString& option_path)
    : option_path_(option_path),
      default_page_path_(GetPageFilePath(false)),
      user_page_path_(GetPageFilePath(true)) {
  SetDefaultSize(page_setting_);
  SetDefaultMargins(page_setting_);
  page_setting_.allow_copy_ = 1;
  page_setting_.allow_print_ = 1;
  page_setting_.allow_edit_ = 1;
}

void DomainOption::Load() {
  if (!LoadOptionFile()) return;
  wxXmlNode* values = XmlUtil::ChildElement(option_document_.GetRoot(), 0);
  if (!values) return;
  ReadOptionValues(values);
  if (!LoadPageFile()) return;
  wxXmlNode* page = XmlUtil::ChildElement(page_document_.GetRoot(), 0);
  if (!page) return;
  ReadPageSetting(page);
  page_loaded_ = true;
}

bool DomainOption::LoadOptionFile() { return XmlUtil::Load(option_document_, option_path_); }

void DomainOption::ReadOptionValues(wxXmlNode* element) {
  wxXmlNode* values[6] = {};
  for (int i = 0; i < 6; ++i) {
    values[i] = XmlUtil::ChildElement(element, i);
    if (!values[i]) break;
  }
  if (values[0]) help_url_ = values[0]->GetNodeContent();
  if (values[2]) support_url_ = values[2]->GetNodeContent();
  if (values[4]) update_url_ = values[4]->GetNodeContent() + "-update.xml";
  if (values[5]) product_url_ = values[5]->GetNodeContent();
}

bool DomainOption::LoadPageFile() {
  if (!FileUtil::FileExists(default_page_path_)) return false;
  if (!FileUtil::FileExists(user_page_path_) && !CopyDefaultPageFile()) return false;
  if (LoadUsablePageFile(page_document_, user_page_path_)) return true;
  // A user copy that cannot be used is kept aside, never overwritten unseen, and the
  // default takes its place; with an unusable default too, nothing is touched.
  wxXmlDocument default_document;
  if (!LoadUsablePageFile(default_document, default_page_path_)) return false;
  if (!FileUtil::KeepAside(user_page_path_, "page settings")) return false;
  return CopyDefaultPageFile() && LoadUsablePageFile(page_document_, user_page_path_);
}

bool DomainOption::LoadUsablePageFile(wxXmlDocument& document, const wxString& path) {
  // Without a first element there is nowhere to keep the values: no save could ever
  // succeed, so such a file is as damaged as one that cannot be parsed.
  return XmlUtil::Load(document, path) && XmlUtil::ChildElement(document.GetRoot(), 0);
}

bool DomainOption::CopyDefaultPageFile() {
  std::string bytes;
  return FileUtil::ReadFile(default_page_path_, bytes) &&
         FileUtil::WriteFileAtomic(user_page_path_, bytes);
}

void DomainOption::ReadPageSetting(wxXmlNode* element) {
  for (int i = 0; i < kPageElementCount; ++i) page_elements_[i] = XmlUtil::ChildElement(element, i);
  const wxXmlNode* size = page_elements_[kSize];
  const wxXmlNode* margin = page_elements_[kMargin];
  const wxXmlNode* security = page_elements_[kSecurity];
  if (size) {
    page_setting_.width_ = ReadNumber(Attribute(size, "width"));
    page_setting_.height_ = ReadNumber(Attribute(size, "height"));
  }
  if (margin) {
    page_setting_.top_ = ReadNumber(Attribute(margin, "up"));
    page_setting_.bottom_ = ReadNumber(Attribute(margin, "down"));
    page_setting_.left_ = ReadNumber(Attribute(margin, "left"));
    page_setting_.right_ = ReadNumber(Attribute(margin, "right"));
  }
  if (security) {
    page_setting_.author_ = Attribute(security, "author");
    page_setting_.owner_password_ = SecretText::Reveal(Attribute(security, "owner"));
    page_setting_.user_password_ = SecretText::Reveal(Attribute(security, "user"));
    page_setting_.allow_copy_ = ReadPermission(Attribute(security, "copy"));
    page_setting_.allow_print_ = ReadPermission(Attribute(security, "print"));
    page_setting_.allow_edit_ = ReadPermission(Attribute(security, "edit"));
  }
  KeepPrintable();
}

void DomainOption::SetDefaultSize(PageSetting& page) {
  page.width_ = 595;
  page.height_ = 842;
}

void DomainOption::SetDefaultMargins(PageSetting& page) {
  page.top_ = 40;
  page.bottom_ = 40;
  page.left_ = 40;
  page.right_ = 40;
}

void DomainOption::KeepPrintable() {
  // A hand-edited file must not hand the renderer a page it cannot print on: values
  // out of range give the defaults of their element.
  if (!PageSettingCheck::SizeIsUsable(page_setting_)) {
    FileUtil::WriteLog("page.xml: unusable page size, A4 used\n");
    SetDefaultSize(page_setting_);
  }
  if (!PageSettingCheck::MarginsAreUsable(page_setting_)) {
    FileUtil::WriteLog("page.xml: unusable margins, 40 used\n");
    SetDefaultMargins(page_setting_);
    // A page too small even for those margins goes back to A4 as well.
    if (!PageSettingCheck::MarginsAreUsable(page_setting_)) SetDefaultSize(page_setting_);
  }
}

wxXmlNode* DomainOption::EnsurePageElement(int index) {
  if (page_elements_[index]) return page_elements_[index];
  wxXmlNode* parent = XmlUtil::ChildElement(page_document_.GetRoot(), 0);
  // Elements before it are made first, so the new one lands at its position.
  for (int i = 0; i <= index; ++i) {
    if (!page_elements_[i]) {
      page_elements_[i] = new wxXmlNode(wxXML_ELEMENT_NODE, kPageElementNames[i]);
      parent->AddChild(page_elements_[i]);
    }
  }
  return page_elements_[index];
}

void DomainOption::SetPageSetting(const PageSetting& setting) {
  page_setting_ = setting;
  if (!page_loaded_) return;
  wxXmlNode* size = EnsurePageElement(kSize);
  SetAttribute(size, "width", WriteNumber(setting.width_));
  SetAttribute(size, "height", WriteNumber(setting.height_));
  wxXmlNode* margin = EnsurePageElement(kMargin);
  SetAttribute(margin, "up", WriteNumber(setting.top_));
  SetAttribute(margin, "down", WriteNumber(setting.bottom_));
  SetAttribute(margin, "left", WriteNumber(setting.left_));
  SetAttribute(margin, "right", WriteNumber(setting.right_));
  wxXmlNode* security = EnsurePageElement(kSecurity);
  SetAttribute(security, "author", setting.author_);
  wxString owner;
  wxString user;
  // A password that cannot be protected is stored empty, never in clear.
  protect_failed_ = !SecretText::Protect(setting.owner_password_, owner);
  protect_failed_ = !SecretText::Protect(setting.user_password_, user) || protect_failed_;
  SetAttribute(security, "owner", owner);
  SetAttribute(security, "user", user);
  SetAttribute(security, "copy", WritePermission(setting.allow_copy_));
  SetAttribute(security, "print", WritePermission(setting.allow_print_));
  SetAttribute(security, "edit", WritePermission(setting.allow_edit_));
}

bool DomainOption::SavePageSetting() {
  if (!page_loaded_) return false;
  const bool saved = XmlUtil::SaveAtomic(page_document_, user_page_path_, kIndent);
  return saved && !protect_failed_;
}
