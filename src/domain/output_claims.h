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
  // that differ in letter case only (also before either file exists).
  bool Claim(const wxString& output, const wxString& source, wxString* owner);

  // Whether the file system finds the names of folder whatever their letter case;
  // decided from a name in it, false while it holds none to decide by.
  static bool IsCaseBlind(const wxString& folder);

 private:
  bool SameFile(const wxString& claimed, const wxString& output, const struct stat* found);
  // IsCaseBlind, asked of the file system once per folder and batch.
  bool IsCaseBlindOnce(const wxString& folder);
  // False while the folder holds no name with a letter to decide by.
  static bool ProbeCaseBlind(const wxString& folder, bool* blind);

  std::vector<std::pair<wxString, wxString>> claims_;  // output, source
  std::map<wxString, bool> case_blind_;                // by folder, once decided
};
