// Changes the unpacked copy of a book so the renderer prints it well: stylesheets lose
// their font families, image markup in pages is simplified, GIF and JPEG images are
// re-encoded as PNG under their old names. A file the fix-ups cannot take (missing, not
// a plain file, too large, not a page or image they can read) is left as it is; a file
// that cannot be read or saved whole (an I/O error, a full disk) fails the book, which
// would otherwise print with that file cut short or unchanged as if it were whole. Every
// file is saved through a new one renamed over it, so it is never cut short.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <libxml/tree.h>

#include <engine/qbx_service.h>

// Results of the fix-ups: a file done (changed and saved, or nothing to change), a file
// left as it is, and a file that could not be read or saved (the book fails). The
// functions of a list of files give kFixupDone or, at the first failure, kFixupFailed.
constexpr int kFixupDone = 0;
constexpr int kFixupLeftAlone = -1;
constexpr int kFixupFailed = -2;

int StripFontFamilyInStylesheets(const std::vector<std::string>& stylesheets);
int StripFontFamilyInFile(const std::string& path);
int StripFontFamily(std::string& text);

// Rewrites every existing page and reports 10 + i * 10 / n (truncated) after each.
int RewriteXhtmlPages(const std::vector<std::string>& pages, void* context,
                      ProgressCallback progress);
int RewriteXhtmlFile(const std::string& path);
void WalkXhtmlTree(xmlDocPtr document, xmlNodePtr root);
int RewriteImageNode(xmlNodePtr node);

// Reads a page of the unpacked book to be changed further after RewriteXhtmlPages into
// *page: null when the fix-ups leave it alone (missing, no regular file, too large) or it
// is not well-formed. False when it could not be read (*page null).
[[nodiscard]] bool ReadFixablePage(const std::string& path, xmlDocPtr* page);
// Saves a page read by ReadFixablePage over its file, as RewriteXhtmlFile saves it. False
// when it could not be saved whole; the file then holds what it held.
[[nodiscard]] bool SaveFixedPage(xmlDocPtr document, const std::string& path);

// The pixels all re-encoded images of one book may have together: each costs time and
// memory in the program's own process, so a book of many huge images cannot hold it for
// hours. Images past the budget are left as they are.
constexpr std::uint64_t kBookImagePixelBudget = 500ull * 1000 * 1000;

// folder ends with "/" and is the unzip folder or a folder below it. kFixupFailed when a
// folder could not be listed or an image could not be read or its rendition written.
int ConvertImagesToPng(const std::string& folder,
                       std::uint64_t pixel_budget = kBookImagePixelBudget);
