/*
 * Keeps the last source folder and output folder in a small XML file and mirrors them in
 * TheValueTable. The two values are taken by position: the first and second children of the root.
 * Element names are not checked. Load moves an unreadable file aside, writes the default, then
 * fills the members and the table, falling back to the default output folder. Save works the other
 * way round. It takes both values from the table, recreates a missing file, parses it again and
 * rewrites the two children atomically. The destructor saves whenever a path was given.
 */
#include <domain/domain_config.h>

#include <wx/xml/xml.h>

#include <common/file_util.h>
#include <common/product_info.h>
#include <domain/value_table.h>
#include <domain/xml_util.h>

namespace {
constexpr int kIndent = 2;

// Holds the two settings in the order Load and Save take them: source folder first, output folder
// second.
const char kDefaultFile[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<setting>\r\n"
    "   <last-convert-dir></last-convert-dir>\r\n"
    "   <last-output-dir></last-output-dir>\r\n"
    "</setting>\r\n";

int CountChildren(const wxXmlNode* node) {
  int count = 0;
  for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) ++count;
  return count;
}

// Loads the file when its root has at least two children; they are returned.
bool LoadSettings(wxXmlDocument& document, const wxString& path, wxXmlNode** first,
                  wxXmlNode** second) {
  // Fewer than two root children counts as unreadable, the same as a parse failure.
  if (!XmlUtil::Load(document, path) || CountChildren(document.GetRoot()) < 2) return false;
  *first = document.GetRoot()->GetChildren();
  *second = (*first)->GetNext();
  return true;
}
}  // namespace

DomainConfig* TheDomainConfig = nullptr;

DomainConfig::DomainConfig(const wxString& path) : path_(path) {
  Load();
  // The proxy setting is never read from or written to the file. Each construction starts it fresh
  // with type "HTTP".
  proxy_setting_ = ProxySetting();
  proxy_setting_.type_ = "HTTP";
}

DomainConfig::~DomainConfig() {
  // The default constructor leaves path_ empty, so such an object never writes a file.
  if (!path_.empty()) Save();
}

bool DomainConfig::IsValid() const {
  wxXmlDocument document;
  wxXmlNode* first;
  wxXmlNode* second;
  return LoadSettings(document, path_, &first, &second);
}

bool DomainConfig::CreateDefault(int force) {
  // Only force == 1 overwrites; any other value writes only when the file is missing.
  if (FileUtil::FileExists(path_) && force != 1) return false;
  return FileUtil::WriteFileAtomic(path_, kDefaultFile);
}

void DomainConfig::Load() {
  // What cannot be read as settings is moved aside before the default is written: the
  // default must not replace it, nor, through a link, the file the link leads to.
  if (!IsValid() && FileUtil::KeepAside(path_, "settings")) CreateDefault(1);
  wxXmlDocument document;
  wxXmlNode* first;
  wxXmlNode* second;
  if (LoadSettings(document, path_, &first, &second)) {
    last_convert_dir_ = first->GetNodeContent();
    last_output_dir_ = second->GetNodeContent();
    // A remembered output folder that no longer exists is replaced by the default one.
    if (!FileUtil::PathExists(last_output_dir_)) last_output_dir_ = GetDefaultOutputDir();
  } else {
    last_convert_dir_.clear();
    last_output_dir_ = GetDefaultOutputDir();
  }
  TheValueTable[VALUE_LAST_CONVERT_DIR] = last_convert_dir_;
  TheValueTable[VALUE_OUTPUT_DIR] = last_output_dir_;
}

bool DomainConfig::Save() {
  // The file gets the table's values, not the members'. A setter that changes only the member does
  // not reach the file.
  last_convert_dir_ = TheValueTable[VALUE_LAST_CONVERT_DIR];
  last_output_dir_ = TheValueTable[VALUE_OUTPUT_DIR];
  // Recreates a deleted file so that the two nodes exist; an existing file is left alone.
  CreateDefault(0);
  wxXmlDocument document;
  wxXmlNode* first;
  wxXmlNode* second;
  // A file that does not parse is not overwritten; false is returned.
  if (!LoadSettings(document, path_, &first, &second)) return false;
  SetNodeText(first, last_convert_dir_);
  SetNodeText(second, last_output_dir_);
  return XmlUtil::SaveAtomic(document, path_, kIndent);
}

void DomainConfig::SetNodeText(wxXmlNode* element, const wxString& text) {
  // An empty element such as the default's has no text child, so one is added before the content
  // is set.
  if (!element->GetChildren()) element->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString()));
  element->GetChildren()->SetContent(text);
}

void DomainConfig::SetLastConvertDir(const wxString& dir) {
  last_convert_dir_ = dir;
  TheValueTable[VALUE_LAST_CONVERT_DIR] = dir;
}
