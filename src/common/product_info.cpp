/*
 * Gives the product facts and builds every program path afresh on each call. Per-user paths pass
 * through GetUserDir, which calls MakeUserDirUnder and so tries to create its two folders every
 * time; installation paths start from AppUtil::GetAppRoot.
 */
#include <common/product_info.h>

#include <common/app_util.h>
#include <common/file_util.h>
#include <common/product_facts.h>

namespace {
constexpr int kFolderMode = 0777;
}

wxString GetProductCode() { return ProductFacts::kProductCode; }
wxString GetMakerName() { return ProductFacts::kMakerName; }
wxString GetProductName() { return ProductFacts::kProductName; }
wxString GetVersion() { return ProductFacts::kVersion; }

wxString GetDocumentsDir() { return AppUtil::GetShellFolder(kDocumentsFolderId); }

wxString MakeUserDirUnder(const wxString& documents_dir, const wxString& suffix) {
  wxString path = documents_dir + "/" + GetMakerName() + suffix;
  // MakeDir also fails on a folder that exists, so its result is ignored. With suffix " files" and
  // Documents "/home/u/Documents" the result is "/home/u/Documents/<maker> files/<product name>".
  FileUtil::MakeDir(path, kFolderMode);
  path += "/" + GetProductName();
  FileUtil::MakeDir(path, kFolderMode);
  return path;
}

wxString MakeUserDir(const wxString& suffix) { return MakeUserDirUnder(GetDocumentsDir(), suffix); }

wxString GetUserDir() { return MakeUserDir(" files"); }
wxString GetDefaultOutputDir() { return MakeUserDir(wxString()); }

wxString GetWorkDir() { return GetUserDir() + "/qbx_temp_dir"; }

wxString GetLanguageFilePath() { return GetUserDir() + "/language.txt"; }
wxString GetSettingsFilePath() { return GetUserDir() + "/" + GetProductCode() + ".cfg"; }
wxString GetProductOptionPath() { return AppUtil::GetAppRoot() + "/option.cfg"; }

wxString GetPageFilePath(bool user_copy) {
  return (user_copy ? GetUserDir() : AppUtil::GetAppRoot()) + "/page.xml";
}

wxString GetSkinLayoutFilePath() { return AppUtil::GetAppRoot() + "/Themes/face.xml"; }
wxString GetThemesDir() { return AppUtil::GetAppRoot() + "/Themes/"; }
wxString GetTemplateDir() { return AppUtil::GetAppRoot() + "/Template/"; }
