// Changes the unpacked copy of a book so the renderer prints it well: stylesheets lose
// their font families, image markup in pages is simplified, GIF and JPEG images are
// re-encoded as PNG under their old names. None of them can fail a conversion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <libxml/tree.h>

#include <engine/qbx_service.h>

int StripFontFamilyInStylesheets(const std::vector<std::string>& stylesheets);
int StripFontFamilyInFile(const std::string& path);
int StripFontFamily(std::string& text);

// Rewrites every existing page and reports 10 + i * 10 / n (truncated) after each.
int RewriteXhtmlPages(const std::vector<std::string>& pages, void* context,
                      ProgressCallback progress);
int RewriteXhtmlFile(const std::string& path);
void WalkXhtmlTree(xmlDocPtr document, xmlNodePtr root);
int RewriteImageNode(xmlNodePtr node);

// A page of the unpacked book read to be changed further after RewriteXhtmlPages: null
// when the fix-ups leave it alone (no regular file, too large) or it is not well-formed.
xmlDocPtr ReadFixablePage(const std::string& path);
// Saves a page read by ReadFixablePage over its file, as RewriteXhtmlFile saves it.
void SaveFixedPage(xmlDocPtr document, const std::string& path);

// The pixels all re-encoded images of one book may have together: each costs time and
// memory in the program's own process, so a book of many huge images cannot hold it for
// hours. Images past the budget are left as they are.
constexpr std::uint64_t kBookImagePixelBudget = 500ull * 1000 * 1000;

// folder ends with "/" and is the unzip folder or a folder below it.
void ConvertImagesToPng(const std::string& folder,
                        std::uint64_t pixel_budget = kBookImagePixelBudget);
