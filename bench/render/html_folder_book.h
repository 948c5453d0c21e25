// Packs a folder of HTML pages, as documentation packages install them (Publican's HTML
// of the Debian Administrator's Handbook), into an EPUB book the engine converts: every
// file below the folder, its pages read from index.html along each page's
// <link rel="next">.
#pragma once

#include <string>
#include <vector>

class HtmlFolderBook {
 public:
  // The pages of the folder in reading order, as paths; empty without an index.html.
  static std::vector<std::string> Pages(const std::string& folder);
  // Writes the book to epub: the pages as its spine, the other files (style sheets,
  // pictures) in its manifest. False when the folder has no pages or the book cannot be
  // written.
  static bool Pack(const std::string& folder, const std::string& epub);
};
