#include <domain/output_claims.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <string>

#include <platform/path_util.h>

namespace {
std::string ToFsPath(const wxString& path) { return std::string(path.fn_str()); }

wxString NameOf(const wxString& path) { return path.Mid(path.rfind('/') + 1); }

bool Stat(const wxString& path, struct stat* info) {
  return stat(ToFsPath(path).c_str(), info) == 0;
}

std::pair<dev_t, ino_t> IdOf(const struct stat& info) { return {info.st_dev, info.st_ino}; }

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
  LookAtLastClaimAgain();
  struct stat found {};
  const bool exists = Stat(output, &found);
  const wxString folder = PathUtil::FolderOf(output);
  const wxString folded = folder + "/" + NameOf(output).Lower();
  // Only another book counts: the same book twice writes the same file and may.
  const wxString* other = nullptr;
  const auto path = by_path_.find(output);
  if (path != by_path_.end() && path->second.source != source) other = &path->second.source;
  const auto file = exists ? by_file_.find(IdOf(found)) : by_file_.end();
  if (other == nullptr && file != by_file_.end() && file->second != source) other = &file->second;
  // Inode numbers alone do not tell on every case-blind file system (FUSE gives each
  // spelling its own), nor before the earlier book's file exists.
  const auto name = by_folded_name_.find(folded);
  if (other == nullptr && name != by_folded_name_.end()) {
    const wxString* named = OtherThan(name->second, source);
    if (named != nullptr && IsCaseBlindOnce(folder)) other = named;
  }
  if (other != nullptr) {
    *owner = *other;
    return false;
  }
  PathClaim& claim = by_path_[output];
  claim.source = source;
  SetFile(claim, exists ? &found : nullptr);
  std::vector<wxString>& sources = by_folded_name_[folded];
  if (sources.size() < 2 && std::find(sources.begin(), sources.end(), source) == sources.end())
    sources.push_back(source);
  last_path_ = output;
  return true;
}

void OutputClaims::LookAtLastClaimAgain() {
  // Converting the previous book made or replaced its file (a new inode). No other book
  // writes there, and the same book listed again claims the path anew: once looked at
  // after its book, a claim's file stays as it is.
  if (last_path_.empty()) return;
  const auto claim = by_path_.find(last_path_);
  last_path_.clear();
  if (claim == by_path_.end()) return;
  struct stat found {};
  SetFile(claim->second, Stat(claim->first, &found) ? &found : nullptr);
}

void OutputClaims::SetFile(PathClaim& claim, const struct stat* found) {
  const bool has_file = found != nullptr;
  const FileId file = has_file ? IdOf(*found) : FileId();
  if (claim.has_file == has_file && claim.file == file) return;
  // The file the path named before is gone from it: its inode is another file's now,
  // or no file's.
  if (claim.has_file) {
    const auto former = by_file_.find(claim.file);
    if (former != by_file_.end() && former->second == claim.source) by_file_.erase(former);
  }
  claim.has_file = has_file;
  claim.file = file;
  if (has_file) by_file_.emplace(file, claim.source);
}

const wxString* OutputClaims::OtherThan(const std::vector<wxString>& sources,
                                        const wxString& source) {
  for (const wxString& claimed : sources) {
    if (claimed != source) return &claimed;
  }
  return nullptr;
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
