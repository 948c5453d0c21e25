// Builds small EPUB (zip) files for tests, so no binary fixture is committed.
#pragma once

#include <string>
#include <vector>

class EpubBuilder {
 public:
  // Adds (or replaces) an entry; names are written exactly as given.
  EpubBuilder& Add(const std::string& name, const std::string& data);
  // Adds (or replaces) an entry marked as a Unix symbolic link pointing at target.
  EpubBuilder& AddSymlink(const std::string& name, const std::string& target);
  // Adds the standard "mimetype", META-INF/container.xml naming OEBPS/content.opf.
  EpubBuilder& AddContainer(const std::string& opf_path = "OEBPS/content.opf");
  // Writes the archive ("mimetype" first, stored). True on success.
  bool Write(const std::string& path) const;

  // A complete book: OEBPS/content.opf with one manifest item and spine entry per page
  // (OEBPS/page<N>.xhtml holding the given body text as a paragraph), plus a stylesheet.
  static EpubBuilder SimpleBook(const std::vector<std::string>& page_texts,
                                const std::string& title = "Test Book");
  // The XHTML text of one page with the given body markup.
  static std::string Page(const std::string& body_markup, const std::string& title = "Page");

 private:
  struct Entry {
    std::string name;
    std::string data;
    bool symlink = false;
  };
  EpubBuilder& Put(const std::string& name, const std::string& data, bool symlink);

  std::vector<Entry> entries_;
};
