// What the program remembers for the user between runs (last source folder, output
// folder) in "QUILLBOX.cfg", and the proxy settings of this run.
#pragma once

#include <wx/string.h>

#include <domain/proxy_setting.h>

class wxXmlNode;

class DomainConfig {
 public:
  // Reads nothing.
  DomainConfig() {}
  // Reads the file at once (replacing a missing or damaged one by the default) and
  // puts both folders into TheValueTable.
  explicit DomainConfig(const wxString& path);
  // Saves.
  virtual ~DomainConfig();

  // The file exists, parses as UTF-8 XML and its root has at least two children.
  bool IsValid() const;
  // Writes the default file when it is missing or force is 1.
  bool CreateDefault(int force);
  void Load();
  // Writes the two folders of TheValueTable into the file; false when nothing was
  // written.
  bool Save();
  static void SetNodeText(wxXmlNode* element, const wxString& text);

  wxString GetLastConvertDir() const { return last_convert_dir_; }
  void SetLastConvertDir(const wxString& dir);
  wxString GetLastOutputDir() const { return last_output_dir_; }
  void SetLastOutputDir(const wxString& dir) { last_output_dir_ = dir; }
  ProxySetting GetProxySetting() const { return proxy_setting_; }
  void SetProxySetting(const ProxySetting& setting) { proxy_setting_ = setting; }

 private:
  wxString path_;
  wxString last_convert_dir_;
  wxString last_output_dir_;
  ProxySetting proxy_setting_;
};

extern DomainConfig* TheDomainConfig;
