// FileUtil's daily log. It lives in the user folder, so it stands above the folder
// functions of product_info, which themselves create folders through FileUtil::MakeDir.
#include <common/file_util.h>

#include <cstdio>
#include <memory>

#include <wx/datetime.h>
#include <wx/dir.h>

#include <common/product_info.h>

namespace {
constexpr int kFolderMode = 0777;

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

// Log texts carry strings taken from books: a control character in them could start a
// forged record or drive the terminal the log is read in, so each is written as a
// visible escape. The text's own final "\n" ends the record and stays.
wxString EscapeControls(const wxString& text) {
  const bool ends_line = text.EndsWith("\n");
  const wxString body = ends_line ? text.Left(text.length() - 1) : text;
  wxString escaped;
  escaped.reserve(text.length());
  for (const wxUniChar c : body) {
    const wxUint32 code = c.GetValue();
    if (code >= 0x20 && code != 0x7F) escaped += c;
    else if (code == '\n') escaped += "\\n";
    else if (code == '\r') escaped += "\\r";
    else if (code == '\t') escaped += "\\t";
    else escaped += wxString::Format("\\x%02x", code);
  }
  if (ends_line) escaped += "\n";
  return escaped;
}
}  // namespace

wxString FileUtil::GetLogFilePath() {
  wxString date = wxDateTime::Now().Format("%Y-%m-%d");
  date.Replace("-", "");
  const wxString folder = GetUserDir() + "/Log";
  if (!wxDir::Exists(folder)) MakeDir(folder, kFolderMode);
  return folder + "/" + date + ".log";
}

void FileUtil::WriteLog(const wxString& text) {
  const wxString path = GetLogFilePath();
  wxString record = "# ";
  if (text.empty()) record += wxString('.', 45) + "\n";
  else record += wxDateTime::Now().Format("%H:%M:%S") + " " + EscapeControls(text);
  const wxScopedCharBuffer utf8 = record.utf8_str();
  // Appended in one write; a record that cannot be written is dropped.
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.fn_str(), "ae"));
  if (!file) return;
  std::fwrite(utf8.data(), 1, utf8.length(), file.get());
}
