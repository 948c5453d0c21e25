/*
 * Builds an EPUB from a folder of HTML pages. Pages starts at index.html and follows each page's
 * first rel="next" link, and that chain becomes the spine. Pack lists every file below the folder
 * in an OPF manifest, with a generated id for each. It then writes a zip holding the stored
 * mimetype entry first, the container file, the package, and every file under OEBPS/. Text entries
 * are buffers that libzip reads only when the archive is closed.
 */
#include "html_folder_book.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <set>

namespace {
namespace fs = std::filesystem;

// Points readers to OEBPS/content.opf, where Pack writes the package.
const char kContainer[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
    "<rootfiles><rootfile full-path=\"OEBPS/content.opf\" "
    "media-type=\"application/oebps-package+xml\"/></rootfiles></container>\n";

// The href of the page's first <link rel="next">, without its fragment; empty for none.
std::string NextPage(const std::string& page) {
  // Network access is off and parse messages are silenced, so pages with broken markup still give
  // a tree.
  htmlDocPtr document = htmlReadFile(page.c_str(), nullptr,
                                     HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
  if (document == nullptr) return {};
  std::string next;
  xmlNodePtr node = xmlDocGetRootElement(document);
  while (node != nullptr && next.empty()) {
    // Element names and the rel value are compared without regard to case.
    if (node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, BAD_CAST "link") == 0) {
      xmlChar* rel = xmlGetProp(node, BAD_CAST "rel");
      xmlChar* href = xmlGetProp(node, BAD_CAST "href");
      if (rel != nullptr && href != nullptr && xmlStrcasecmp(rel, BAD_CAST "next") == 0) {
        next = reinterpret_cast<const char*>(href);
        // Example: "ch02.html#s1" becomes "ch02.html"; an href of "#top" alone becomes empty,
        // which ends the chain in Pages.
        next = next.substr(0, next.find('#'));
      }
      xmlFree(rel);
      xmlFree(href);
    }
    // Document order: first child, else the next sibling of the node or an ancestor.
    if (node->children != nullptr && node->type == XML_ELEMENT_NODE) {
      node = node->children;
      continue;
    }
    while (node != nullptr && node->next == nullptr) node = node->parent;
    if (node != nullptr) node = node->next;
  }
  xmlFreeDoc(document);
  return next;
}

// Escapes the characters that would break a double-quoted attribute value in the package.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '&') {
      escaped += "&amp;";
    } else if (c == '<') {
      escaped += "&lt;";
    } else if (c == '"') {
      escaped += "&quot;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string MediaType(const fs::path& file) {
  static const std::map<std::string, std::string> kTypes = {{".html", "application/xhtml+xml"},
                                                            {".xhtml", "application/xhtml+xml"},
                                                            {".css", "text/css"},
                                                            {".png", "image/png"},
                                                            {".jpg", "image/jpeg"},
                                                            {".jpeg", "image/jpeg"},
                                                            {".gif", "image/gif"},
                                                            {".svg", "image/svg+xml"}};
  // The extension is matched case-sensitively, so ".HTML" gets application/octet-stream.
  const auto found = kTypes.find(file.extension().string());
  return found == kTypes.end() ? "application/octet-stream" : found->second;
}

// Every file below the folder, following links, as paths relative to it.
std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code error;
  fs::recursive_directory_iterator it(folder, fs::directory_options::follow_directory_symlink,
                                      error);
  // The first error stops the walk, and the files found up to then are returned.
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error)) files.push_back(fs::relative(it->path(), folder).string());
  }
  return files;
}

std::string Package(const std::vector<std::string>& files, const std::vector<std::string>& spine) {
  std::string manifest, itemrefs;
  std::map<std::string, std::string> ids;
  for (size_t i = 0; i < files.size(); ++i) {
    // Ids are "f" plus the file's position, so each file gets a distinct id.
    ids[files[i]] = "f" + std::to_string(i);
    manifest += "<item id=\"" + ids[files[i]] + "\" href=\"" + Escaped(files[i]) +
                "\" media-type=\"" + MediaType(files[i]) + "\"/>";
  }
  // Spine pages are relative paths, the same form as FilesBelow gives, so they name manifest ids.
  for (const std::string& page : spine) itemrefs += "<itemref idref=\"" + ids[page] + "\"/>";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\" "
         "unique-identifier=\"id\"><metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
         "<dc:title>Pages</dc:title><dc:identifier id=\"id\">pages</dc:identifier>"
         "</metadata><manifest>" +
         manifest + "</manifest><spine>" + itemrefs + "</spine></package>\n";
}

// The text is read when the archive is closed: it must live until then.
bool AddText(zip_t* archive, const char* name, const std::string& text) {
  // With freep 0, libzip neither copies nor frees the buffer, which is why Pack keeps its strings
  // as locals until zip_close.
  zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
  if (source == nullptr) return false;
  const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
  // A source that was not added still belongs to the caller and is freed here. An added one
  // belongs to the archive.
  if (index < 0) zip_source_free(source);
  return index >= 0;
}
}  // namespace

std::vector<std::string> HtmlFolderBook::Pages(const std::string& folder) {
  std::vector<std::string> pages;
  std::set<std::string> seen;
  // The seen set ends a chain of next links that loops back. An empty name, meaning no next link,
  // also ends it.
  for (std::string name = "index.html"; !name.empty() && seen.insert(name).second;) {
    // Next hrefs are joined to the folder itself, not to the folder of the page that names them.
    const std::string page = (fs::path(folder) / name).string();
    if (!fs::is_regular_file(page)) break;
    pages.push_back(page);
    name = NextPage(page);
  }
  return pages;
}

bool HtmlFolderBook::Pack(const std::string& folder, const std::string& epub) {
  std::vector<std::string> spine;
  for (const std::string& page : Pages(folder))
    spine.push_back(fs::relative(page, folder).string());
  if (spine.empty()) return false;
  const std::vector<std::string> files = FilesBelow(folder);
  const std::string package = Package(files, spine);
  const std::string mimetype = "application/epub+zip";
  const std::string container = kContainer;
  int error = 0;
  zip_t* archive = zip_open(epub.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // ZIP_TRUNCATE starts from an empty archive, so mimetype gets index 0 for the compression call
  // below.
  if (archive == nullptr) return false;
  // The mimetype entry comes first and is stored, as EPUB readers expect.
  bool ok = AddText(archive, "mimetype", mimetype) &&
            zip_set_file_compression(archive, 0, ZIP_CM_STORE, 0) == 0 &&
            AddText(archive, "META-INF/container.xml", container) &&
            AddText(archive, "OEBPS/content.opf", package);
  for (const std::string& file : files) {
    if (!ok) break;
    zip_source_t* source =
        zip_source_file(archive, (fs::path(folder) / file).string().c_str(), 0, -1);
    ok = source != nullptr &&
         zip_file_add(archive, ("OEBPS/" + file).c_str(), source, ZIP_FL_ENC_UTF_8) >= 0;
    if (source != nullptr && !ok) zip_source_free(source);
  }
  if (!ok) {
    // On failure the archive is dropped without writing its entries.
    zip_discard(archive);
    return false;
  }
  return zip_close(archive) == 0;
}
