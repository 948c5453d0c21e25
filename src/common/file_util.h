// File-system helpers and the daily log (file_util_log.cpp: the log needs the user
// folder of product_info, whose folders are made with MakeDir).
#pragma once

#include <cstdint>
#include <string>

#include <wx/arrstr.h>
#include <wx/string.h>

class FileUtil {
 public:
  virtual ~FileUtil() = default;

  // Creates one folder (no parents). 0 on success, -1 otherwise (also when it exists).
  static int MakeDir(const wxString& path, int mode);
  static bool RemoveDir(const wxString& path, int flags);
  // Length of the file in bytes, -1 when it cannot be opened.
  static int64_t GetFileSize(const wxString& path);
  // File name with its extension.
  static wxString GetFullName(const wxString& path);
  static bool FileExists(const wxString& path);
  // True for an existing file or folder; false for the empty text.
  static bool PathExists(const wxString& path);
  // True when path is folder or lies inside it, as the file system resolves both
  // (links, "..", doubled "/"); false when either does not exist.
  static bool IsSameOrInside(const wxString& path, const wxString& folder);
  // "1.5KB" and the like: one decimal, always with a decimal point.
  static wxString FormatSize(uint64_t bytes);
  // Appends folder + "/" + name of every plain, visible file whose lower-cased
  // extension equals the wildcard's (the part after its last ".").
  static void ListFilesByExt(const wxString& folder, wxArrayString& list, const wxString& wildcard);

  // User folder/Log/YYYYMMDD.log for today; creates the log folder when missing.
  static wxString GetLogFilePath();
  // Appends "# HH:MM:SS " + text (the caller's text carries the line end; any other
  // control character in it is written as an escape such as \n or \x1b); the empty text
  // appends "# " and 45 dots and a line end. A failed write is dropped.
  static void WriteLog(const wxString& text);

  // Replaces the file's content at once (AtomicFile, readable by the user alone): the
  // old content stays whole when anything fails. A symbolic link at path is written
  // through: its target gets the content and the link stays.
  static bool WriteFileAtomic(const wxString& path, const std::string& bytes);

  // Moves whatever stands at path (a damaged file, a link to another file, a FIFO) to
  // path + ".bad", replacing an earlier one, and logs that it cannot be read as what it
  // should hold (holds: "settings"); a default written to path next then reaches
  // neither it nor a file a link leads to. True when nothing stands at path afterwards,
  // also when nothing stood there; false when it could not be moved.
  static bool KeepAside(const wxString& path, const wxString& holds);

  // The cap of the per-user files read whole (settings, page settings, user-dirs.dirs).
  static constexpr size_t kMaxUserFileBytes = 1 << 20;
  // Whole content of a regular file of at most max_bytes; false for anything else (no
  // file, a FIFO or device, a larger file, a read error), which is never waited for.
  static bool ReadFile(const wxString& path, std::string& bytes,
                       size_t max_bytes = kMaxUserFileBytes);
  // The first count bytes of a regular file (all of a shorter one); false when it is
  // none or cannot be read.
  static bool ReadFileStart(const wxString& path, std::string& bytes, size_t count);
};
