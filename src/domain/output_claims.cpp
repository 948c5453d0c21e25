#include <domain/output_claims.h>

#include <dirent.h>

#include <set>
#include <string>

#include <platform/path_util.h>

namespace {
std::string ToFsPath(const wxString& path) { return std::string(path.fn_str()); }

wxString NameOf(const wxString& path) { return path.Mid(path.rfind('/') + 1); }

bool Stat(const wxString& path, struct stat* info) {
  return stat(ToFsPath(path).c_str(), info) == 0;
}

// The name with the letter case of every ASCII letter turned round.
std::string SwapCase(const std::string& name) {
  std::string swapped = name;
  for (char& c : swapped) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return swapped;
}

std::set<std::string> EntryNames(const std::string& folder) {
  std::set<std::string> names;
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return names;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  closedir(listing);
  return names;
}
}  // namespace

bool OutputClaims::Claim(const wxString& output, const wxString& source, wxString* owner) {
  struct stat found {};
  const bool exists = Stat(output, &found);
  for (const auto& claim : claims_) {
    // The same book twice writes the same file and may.
    if (claim.second == source) continue;
    if (SameFile(claim.first, output, exists ? &found : nullptr)) {
      *owner = claim.second;
      return false;
    }
  }
  claims_.emplace_back(output, source);
  return true;
}

bool OutputClaims::SameFile(const wxString& claimed, const wxString& output,
                            const struct stat* found) {
  if (claimed == output) return true;
  struct stat info {};
  if (found != nullptr && Stat(claimed, &info) && info.st_dev == found->st_dev &&
      info.st_ino == found->st_ino)
    return true;
  // Inode numbers alone do not tell on every case-blind file system (FUSE gives each
  // spelling its own), nor before the earlier book's file exists.
  const wxString folder = PathUtil::FolderOf(output);
  return PathUtil::FolderOf(claimed) == folder &&
         NameOf(claimed).Lower() == NameOf(output).Lower() && IsCaseBlindOnce(folder);
}

bool OutputClaims::IsCaseBlindOnce(const wxString& folder) {
  const auto known = case_blind_.find(folder);
  if (known != case_blind_.end()) return known->second;
  bool blind = false;
  if (ProbeCaseBlind(folder, &blind)) case_blind_[folder] = blind;
  return blind;
}

bool OutputClaims::IsCaseBlind(const wxString& folder) {
  bool blind = false;
  return ProbeCaseBlind(folder, &blind) && blind;
}

bool OutputClaims::ProbeCaseBlind(const wxString& folder, bool* blind) {
  const std::string path = ToFsPath(folder);
  const std::set<std::string> names = EntryNames(path);
  for (const std::string& name : names) {
    const std::string swapped = SwapCase(name);
    if (swapped == name) continue;
    // Both spellings listed are two files: letter case counts. Otherwise the other
    // spelling finds the file only where it does not.
    struct stat info {};
    *blind = names.count(swapped) == 0 && stat((path + "/" + swapped).c_str(), &info) == 0;
    return true;
  }
  return false;
}
