// The PDF files the books of one batch are written to, so that no two books end in one
// file: the later one would replace the earlier PDF.
#pragma once

#include <sys/stat.h>

#include <map>
#include <utility>
#include <vector>

#include <wx/string.h>

class OutputClaims {
 public:
  // Claims output for the book at source. False, claiming nothing, when a book of
  // another source already claimed a path that names the same file; *owner is then that
  // source. The file system decides what one file is: the same path text, one file found
  // under both paths (links, a case-blind folder), or names in one case-blind folder
  // that differ in letter case only (also before either file exists). Books claim in
  // turn, each once the previous one's conversion ended. A claim costs a few lookups
  // whatever the number of earlier claims.
  bool Claim(const wxString& output, const wxString& source, wxString* owner);

  // Whether the file system finds the names of folder whatever their letter case;
  // decided from a name in it, false while it holds none to decide by.
  static bool IsCaseBlind(const wxString& folder);

 private:
  // A file as the file system tells it: device and inode.
  using FileId = std::pair<dev_t, ino_t>;
  struct PathClaim {
    wxString source;
    bool has_file = false;  // whether a file stood at the path when last looked at
    FileId file;
  };

  // The file the previous claim's book wrote or replaced meanwhile, looked at once.
  void LookAtLastClaimAgain();
  // Records the file that stands at a claimed path now (none: found is null).
  void SetFile(PathClaim& claim, const struct stat* found);
  // A source among sources other than source, or null.
  static const wxString* OtherThan(const std::vector<wxString>& sources, const wxString& source);
  // IsCaseBlind, asked of the file system once per folder and batch.
  bool IsCaseBlindOnce(const wxString& folder);
  // False while the folder holds no name with a letter to decide by.
  static bool ProbeCaseBlind(const wxString& folder, bool* blind);

  std::map<wxString, PathClaim> by_path_;
  std::map<FileId, wxString> by_file_;  // the source that claimed each file
  // Sources by folder + "/" + the name in lower case; two at most, enough to tell
  // whether one other than a given source is among them.
  std::map<wxString, std::vector<wxString>> by_folded_name_;
  wxString last_path_;                   // the previous claim, looked at again at the next
  std::map<wxString, bool> case_blind_;  // by folder, once decided
};
