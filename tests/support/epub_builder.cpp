/*
 * Collects named archive entries in memory and writes them to one zip file with libzip. SimpleBook
 * uses Add to assemble a container, one XHTML page per text, a stylesheet and a package document
 * that lists them. Titles and texts are pasted into the markup exactly as given.
 */
#include "epub_builder.h"

#include <sys/stat.h>
#include <zip.h>

EpubBuilder& EpubBuilder::Add(const std::string& name, const std::string& data) {
  return Put(name, data, false);
}

EpubBuilder& EpubBuilder::AddSymlink(const std::string& name, const std::string& target) {
  return Put(name, target, true);
}

// Replacing a name in place keeps its original position. This matters because Write keeps the
// order in which entries were added, apart from "mimetype".
EpubBuilder& EpubBuilder::Put(const std::string& name, const std::string& data, bool symlink) {
  for (auto& entry : entries_) {
    if (entry.name == name) {
      entry.data = data;
      entry.symlink = symlink;
      return *this;
    }
  }
  entries_.push_back({name, data, symlink});
  return *this;
}

EpubBuilder& EpubBuilder::AddContainer(const std::string& opf_path) {
  Add("mimetype", "application/epub+zip");
  return Add(
      "META-INF/container.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
      "  <rootfiles>\n"
      "    <rootfile full-path=\"" +
          opf_path +
          "\" media-type=\"application/oebps-package+xml\"/>\n"
          "  </rootfiles>\n"
          "</container>\n");
}

bool EpubBuilder::Write(const std::string& path) const {
  int error = 0;
  // ZIP_TRUNCATE makes the archive start empty even if a file already exists at path.
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) return false;
  auto add_entry = [&](const Entry& entry) {
    // With freep set to 0, the source only refers to entry.data. libzip reads the data at
    // zip_close, so the entries must not change before then.
    zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
    if (source == nullptr) return false;
    zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    // A source that zip_file_add rejected still belongs to the caller and must be freed here. Once
    // accepted, the archive owns it.
    if (index < 0) {
      zip_source_free(source);
      return false;
    }
    // EPUB readers expect "mimetype" to be stored uncompressed. The result of this call is not
    // checked.
    if (entry.name == "mimetype") zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
    // Zip stores the Unix mode in the upper 16 bits of the external attributes: S_IFLNK | 0777 is
    // octal 0120777, shifted left by 16.
    if (entry.symlink &&
        zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16) != 0)
      return false;
    return true;
  };
  // Because && short-circuits, no further entries are added once one has failed.
  bool ok = true;
  // Two passes put "mimetype" first in the archive, whatever order Add was called in.
  for (const auto& entry : entries_)
    if (entry.name == "mimetype") ok = ok && add_entry(entry);
  for (const auto& entry : entries_)
    if (entry.name != "mimetype") ok = ok && add_entry(entry);
  if (!ok) {
    // zip_discard closes the archive without writing it, so a failed build produces no archive.
    zip_discard(archive);
    return false;
  }
  // libzip writes the archive during zip_close, so this result decides success.
  return zip_close(archive) == 0;
}

// The stylesheet link is relative to the page, and SimpleBook places style.css beside the pages in
// OEBPS.
std::string EpubBuilder::Page(const std::string& body_markup, const std::string& title) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
         "<head><title>" +
         title +
         "</title>"
         "<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"/></head>\n"
         "<body>" +
         body_markup + "</body>\n</html>\n";
}

EpubBuilder EpubBuilder::SimpleBook(const std::vector<std::string>& page_texts,
                                    const std::string& title) {
  EpubBuilder book;
  book.AddContainer();
  std::string manifest, spine;
  // Pages are numbered from 1, giving ids page1, page2 and so on. An empty list yields a book with
  // an empty spine.
  for (size_t i = 0; i < page_texts.size(); ++i) {
    const std::string id = "page" + std::to_string(i + 1);
    manifest += "    <item id=\"" + id + "\" href=\"" + id +
                ".xhtml\" media-type=\"application/xhtml+xml\"/>\n";
    spine += "    <itemref idref=\"" + id + "\"/>\n";
    book.Add("OEBPS/" + id + ".xhtml", Page("<p>" + page_texts[i] + "</p>", id));
  }
  // The stylesheet appears in the manifest only, not in the spine.
  manifest += "    <item id=\"css\" href=\"style.css\" media-type=\"text/css\"/>\n";
  book.Add("OEBPS/style.css", "body { margin: 0; }\np { font-size: 12pt; }\n");
  book.Add(
      "OEBPS/content.opf",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\" unique-identifier=\"id\">\n"
      "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
      "    <dc:title>" +
          title +
          "</dc:title>\n"
          "    <dc:identifier id=\"id\">test</dc:identifier>\n"
          "  </metadata>\n"
          "  <manifest>\n" +
          manifest +
          "  </manifest>\n"
          "  <spine>\n" +
          spine +
          "  </spine>\n"
          "</package>\n");
  return book;
}
