// Changes the unpacked copy of a book so the renderer prints it well: stylesheets lose
// their font families, image markup in pages is simplified, GIF and JPEG images are
// re-encoded as PNG under their old names. None of them can fail a conversion.
#pragma once

#include <string>
#include <vector>

#include <libxml/tree.h>

#include "qbx_service.h"

int StripFontFamilyInStylesheets(const std::vector<std::string>& stylesheets);
int StripFontFamilyInFile(const std::string& path);
int StripFontFamily(std::string& text);

// Rewrites every existing page and reports 10 + i * 10 / n (truncated) after each.
int RewriteXhtmlPages(const std::vector<std::string>& pages, void* context,
                      ProgressCallback progress);
int RewriteXhtmlFile(const std::string& path);
void WalkXhtmlTree(xmlDocPtr document, xmlNodePtr root);
int RewriteImageNode(xmlNodePtr node);

// folder ends with "/" and is the unzip folder or a folder below it.
void ConvertImagesToPng(const std::string& folder);
