#include <engine/pipeline/content_fixup.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>
#include <sys/stat.h>
#include <unistd.h>

#include <engine/pipeline/engine_util.h>
#include <engine/pipeline/page_recovery.h>
#include <engine/pipeline/right_to_left_words.h>
#include <platform/atomic_file.h>
#include <platform/kv_png.h>
#include <platform/kv_tool.h>

namespace fs = std::filesystem;

namespace {

constexpr size_t kReadPiece = 10240;
// The permissions of a saved file of the book, as the unpacker gives them.
constexpr mode_t kBookFileMode = 0644;

enum class BookRead { kRead, kLeftAlone, kFailed };

// Opening errors that mean there is no file for the fix-ups: none of that name, a symbolic
// link (O_NOFOLLOW), or a path the system cannot follow (a book's folders may nest beyond
// the longest path).
bool IsNoFileThere(int error) {
  return error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENAMETOOLONG;
}

BookRead ReadAll(int fd, std::string* text) {
  char piece[kReadPiece];
  for (;;) {
    const ssize_t got = read(fd, piece, sizeof piece);
    if (got == 0) return BookRead::kRead;
    if (got < 0) {
      if (errno == EINTR) continue;
      return BookRead::kFailed;
    }
    text->append(piece, static_cast<size_t>(got));
    if (text->size() > kMaxBookTextBytes) return BookRead::kLeftAlone;
  }
}

// Reads a file of the unpacked book whole into text. The fix-ups change files of the
// unpacked book only: a symbolic link could point anywhere, so it is never read, written
// or walked into. Anything but a plain file, and a file above the size limit, is left as
// it is, not read whole and not parsed. A file that is there but cannot be read fails.
BookRead ReadBookFile(const std::string& path, std::string* text) {
  text->clear();
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return IsNoFileThere(errno) ? BookRead::kLeftAlone : BookRead::kFailed;
  BookRead result = BookRead::kFailed;
  struct stat info {};
  if (fstat(fd, &info) == 0) {
    const bool fits =
        S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) <= kMaxBookTextBytes;
    if (fits) text->reserve(static_cast<size_t>(info.st_size));
    result = fits ? ReadAll(fd, text) : BookRead::kLeftAlone;
  }
  close(fd);
  return result;
}

int FixupResultOf(BookRead read) {
  return read == BookRead::kFailed ? kFixupFailed : kFixupLeftAlone;
}

// The index just after the comment that starts at from ("/*"): after its "*/", or the
// end of the text.
size_t SkipCssComment(const std::string& text, size_t from) {
  const size_t end = text.find("*/", from + 2);
  return end == std::string::npos ? text.size() : end + 2;
}

// The index just after the string that starts at from (a quote): after its closing
// quote, or at the line end that cuts an unclosed string short, or the end of the text.
size_t SkipCssString(const std::string& text, size_t from) {
  const char quote = text[from];
  for (size_t i = from + 1; i < text.size(); ++i) {
    if (text[i] == '\\') ++i;
    else if (text[i] == quote) return i + 1;
    else if (text[i] == '\n') return i;
  }
  return text.size();
}

bool IsCommentAt(const std::string& text, size_t i) { return text.compare(i, 2, "/*") == 0; }

// Where a declaration value starting at from ends: the index of the next ';' or '}'
// outside strings and comments, or npos.
size_t EndOfDeclarationValue(const std::string& text, size_t from) {
  for (size_t i = from; i < text.size();) {
    const char c = text[i];
    if (IsCommentAt(text, i)) i = SkipCssComment(text, i);
    else if (c == '"' || c == '\'') i = SkipCssString(text, i);
    else if (c == ';' || c == '}') return i;
    else ++i;
  }
  return std::string::npos;
}

bool IsCssNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

const std::string kFontFamily = "font-family";

// Whether a "font-family" declaration starts at i: the whole property name, then a
// colon (blanks and comments may come between).
bool IsFontFamilyDeclarationAt(const std::string& text, size_t i) {
  if (text.compare(i, kFontFamily.size(), kFontFamily) != 0) return false;
  size_t at = i + kFontFamily.size();
  if (at < text.size() && IsCssNameChar(text[at])) return false;
  while (at < text.size()) {
    if (IsCommentAt(text, at)) at = SkipCssComment(text, at);
    else if (std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    else break;
  }
  return at < text.size() && text[at] == ':';
}

// libxml2 is set up once per process and never cleaned up: the GUI toolkit of the
// program shares it, possibly from another thread.
void EnsureXmlParserReady() {
  static const bool ready = (xmlInitParser(), true);
  (void)ready;
}

// The page read as XML; null when it is not well-formed. Books are untrusted: no network
// access and no external entities or DTDs loaded. The engine is a library in a desktop
// program: the parser's complaints about a page are not the host's business.
xmlDocPtr ParsePage(const std::string& text, const std::string& path) {
  EnsureXmlParserReady();
  return xmlReadMemory(text.data(), static_cast<int>(text.size()), path.c_str(), nullptr,
                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

// Reads the page at path into *document: null when it is not well-formed XML and, with
// recover, cannot be read as HTML either. Its bytes are let go once it is parsed.
BookRead ReadPage(const std::string& path, bool recover, xmlDocPtr* document) {
  *document = nullptr;
  std::string text;
  const BookRead read = ReadBookFile(path, &text);
  if (read != BookRead::kRead) return read;
  *document = ParsePage(text, path);
  // A page that is not well-formed would print as the renderer's error box and the text
  // before its first error: read as a browser reads HTML, it is saved as XHTML.
  if (*document == nullptr && recover) *document = ReadPageAsHtml(text);
  return read;
}

bool IsElementNamed(xmlNodePtr node, const char* name) {
  return node != nullptr && node->type == XML_ELEMENT_NODE &&
         xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// An img element made from an SVG image element: href (with or without a namespace)
// becomes src, every other attribute keeps its local name.
xmlNodePtr MakeImgFromSvgImage(xmlNodePtr image) {
  xmlNodePtr img = xmlNewNode(nullptr, BAD_CAST "img");
  if (img == nullptr) return nullptr;
  for (xmlAttrPtr attribute = image->properties; attribute != nullptr;
       attribute = attribute->next) {
    xmlChar* value = xmlGetProp(image, attribute->name);
    const bool is_href = xmlStrcmp(attribute->name, BAD_CAST "href") == 0;
    // Set, not added: an image holding both href and xlink:href must not give two src.
    xmlSetProp(img, is_href ? BAD_CAST "src" : attribute->name,
               value != nullptr ? value : BAD_CAST "");
    if (value != nullptr) xmlFree(value);
  }
  return img;
}

// The encoding the page is saved in: the one its XML declaration names (its meta
// element, if any, names the same), else UTF-8, the XML default.
const char* SaveEncoding(xmlDocPtr document) {
  const char* declared = reinterpret_cast<const char*>(document->encoding);
  if (declared == nullptr) return "UTF-8";
  xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(declared);
  if (handler == nullptr) return "UTF-8";
  xmlCharEncCloseFunc(handler);
  return declared;
}

int WriteToStream(void* stream, const char* buffer, int length) {
  const size_t size = static_cast<size_t>(length);
  return std::fwrite(buffer, 1, size, static_cast<FILE*>(stream)) == size ? length : -1;
}

// Writes the page, indented, in libxml2's XHTML form: an empty element that HTML does not
// know as void keeps its end tag ("<title></title>", not "<title/>"), and a head without a
// content-type meta element gets one naming the encoding. The renderer reads a page named
// ".html" as HTML, which must see the same document.
bool WritePage(xmlDocPtr document, FILE* stream) {
  // XML_SAVE_NO_XHTML only keeps a doctype from overruling XML_SAVE_XHTML: libxml2
  // otherwise decides by the doctype alone and writes plain XML for XHTML 1.1 or a page
  // with an internal subset.
  xmlSaveCtxtPtr save = xmlSaveToIO(WriteToStream, nullptr, stream, SaveEncoding(document),
                                    XML_SAVE_FORMAT | XML_SAVE_XHTML | XML_SAVE_NO_XHTML);
  if (save == nullptr) return false;
  const bool dumped = xmlSaveDoc(save, document) >= 0;
  return xmlSaveClose(save) >= 0 && dumped;
}

// Saves a file of the unpacked book through a new file renamed over it, so a failed
// write (a full disk) never leaves it cut short. Not synced to the disk: that costs
// milliseconds a file and buys nothing for a work folder that goes with its conversion.
bool SaveBookFile(const std::string& path, const AtomicFile::Writer& write) {
  return AtomicFile::Write(path, write, kBookFileMode, AtomicFile::Existing::kReplace,
                           AtomicFile::Link::kReplace, AtomicFile::Sync::kNone);
}

// Saves the page over exactly the file at path. libxml2's own saving by file name takes
// the name for a URI and percent-decodes it first: a page named "x%2F..%2F..%2Fname"
// would be written outside the book.
bool SavePage(xmlDocPtr document, const std::string& path) {
  return SaveBookFile(path, [document](FILE* stream) { return WritePage(document, stream); });
}

struct FolderEntry {
  std::string name;
  bool isFolder;
};

// Lists the plain files and folders of one folder, in listing order, before anything in
// it is changed (renames must not disturb the listing). False when the folder is there
// but cannot be read whole.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>* entries) {
  std::error_code ec;
  fs::directory_iterator it(fs::u8path(folder), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code type_error;
    const fs::file_type type = it->symlink_status(type_error).type();
    const std::string name = it->path().filename().u8string();
    if (type == fs::file_type::directory) entries->push_back({name, true});
    else if (type == fs::file_type::regular) entries->push_back({name, false});
  }
  return !ec || IsNoFileThere(ec.value());
}

bool IsConvertibleImageName(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string extension = name.substr(dot);
  return extension == ".gif" || extension == ".jpg";
}

// Replaces the image with its PNG rendition under the same name, when it fits what is
// left of the book's pixel budget; an image it cannot convert stays as it was. False when
// the image could not be read or its rendition written.
bool ConvertImageInPlace(const std::string& folder, const std::string& name,
                         std::uint64_t& pixels_left) {
  if (pixels_left == 0) return true;
  // The rendition replaces the image only once it is complete.
  const std::string source = folder + name;
  std::uint64_t pixels = 0;
  const int result = jpg2pngWithin(source.c_str(), source.c_str(), pixels_left, &pixels);
  if (result == kPngWritten) pixels_left -= std::min(pixels, pixels_left);
  return result != kPngFileFailed;
}

bool ConvertImagesIn(const std::string& folder, std::uint64_t& pixels_left) {
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, &entries)) return false;
  for (const FolderEntry& entry : entries) {
    const bool converted = entry.isFolder
                               ? ConvertImagesIn(folder + entry.name + "/", pixels_left)
                               : !IsConvertibleImageName(entry.name) ||
                                     ConvertImageInPlace(folder, entry.name, pixels_left);
    if (!converted) return false;
  }
  return true;
}

}  // namespace

int StripFontFamilyInStylesheets(const std::vector<std::string>& stylesheets) {
  for (const std::string& path : stylesheets) {
    if (StripFontFamilyInFile(path) == kFixupFailed) return kFixupFailed;
  }
  return kFixupDone;
}

int StripFontFamilyInFile(const std::string& path) {
  std::string text;
  const BookRead read = ReadBookFile(path, &text);
  if (read != BookRead::kRead) return FixupResultOf(read);
  StripFontFamily(text);
  const bool saved = SaveBookFile(path, [&text](FILE* stream) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  });
  return saved ? kFixupDone : kFixupFailed;
}

int StripFontFamily(std::string& text) {
  // One pass into a new text: erasing in place moves the rest of the text once per
  // declaration, which a stylesheet of many declarations turns into hours. Selectors,
  // strings and comments are passed over: a declaration starts only after "{" or ";".
  std::string kept;
  size_t copied = 0;
  bool declaration_may_start = false;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (IsCommentAt(text, i)) {
      i = SkipCssComment(text, i);
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '{' || c == ';') {
      declaration_may_start = true;
      ++i;
    } else if (declaration_may_start && IsFontFamilyDeclarationAt(text, i)) {
      kept.append(text, copied, i - copied);
      const size_t end = EndOfDeclarationValue(text, i + kFontFamily.size());
      // Through its ';', or up to the '}' that closes the rule.
      i = copied = end == std::string::npos ? text.size() : end + (text[end] == ';' ? 1 : 0);
    } else {
      declaration_may_start = false;
      i = c == '"' || c == '\'' ? SkipCssString(text, i) : i + 1;
    }
  }
  kept.append(text, copied, std::string::npos);
  text.swap(kept);
  return 0;
}

int RewriteXhtmlPages(const std::vector<std::string>& pages, void* context,
                      ProgressCallback progress) {
  const double step = pages.empty() ? 0.0 : 10.0 / static_cast<double>(pages.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    if (KVIsFileExists(pages[i].c_str()) == 0) continue;
    if (RewriteXhtmlFile(pages[i]) == kFixupFailed) return kFixupFailed;
    if (progress != nullptr) progress(context, std::trunc(10 + i * step), 100.0);
  }
  return kFixupDone;
}

int RewriteXhtmlFile(const std::string& path) {
  xmlDocPtr document = nullptr;
  const BookRead read = ReadPage(path, true, &document);
  if (read != BookRead::kRead) return FixupResultOf(read);
  if (document == nullptr) return kFixupLeftAlone;
  xmlNodePtr root = xmlDocGetRootElement(document);
  if (root == nullptr) {
    xmlFreeDoc(document);
    return kFixupLeftAlone;
  }
  WalkXhtmlTree(document, root);
  RightToLeftWords::Isolate(document);
  const bool saved = SavePage(document, path);
  xmlFreeDoc(document);
  return saved ? kFixupDone : kFixupFailed;
}

bool ReadFixablePage(const std::string& path, xmlDocPtr* page) {
  return ReadPage(path, false, page) != BookRead::kFailed;
}

bool SaveFixedPage(xmlDocPtr document, const std::string& path) { return SavePage(document, path); }

void WalkXhtmlTree(xmlDocPtr document, xmlNodePtr root) {
  int depth = 0;
  xmlNodePtr node = root;
  while (node != nullptr) {
    xmlNodePtr parent = node->parent;
    xmlNodePtr previous = node->prev;
    if (RewriteImageNode(node) == 1) {
      // Go on after the siblings already visited: visiting them again would change
      // nothing, and starting over at the first child makes a page of many svg elements
      // cost their number squared.
      node = previous != nullptr ? previous->next : parent->children;
      continue;
    }
    // An entity reference's children are the entity's declaration in the DTD, shared by
    // every reference: descending there would walk out of the page.
    if (node->children != nullptr && node->type != XML_ENTITY_REF_NODE) {
      ++depth;
      node = node->children;
    } else if (node->next != nullptr) {
      node = node->next;
    } else {
      xmlNodePtr sibling = nullptr;
      while (depth > 0 && sibling == nullptr) {
        node = node->parent;
        --depth;
        sibling = node->next;
      }
      node = sibling;
    }
  }
}

int RewriteImageNode(xmlNodePtr node) {
  if (IsElementNamed(node, "img")) {
    xmlChar* style = xmlGetProp(node, BAD_CAST "style");
    if (style != nullptr) {
      if (xmlStrlen(style) > 0) xmlSetProp(node, BAD_CAST "style", BAD_CAST "");
      xmlFree(style);
    }
    return 0;
  }
  // An svg that is the root element has no element parent to take its images; it stays.
  if (!IsElementNamed(node, "svg") || node->parent == nullptr ||
      node->parent->type != XML_ELEMENT_NODE)
    return 0;
  bool replaced = false;
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (!IsElementNamed(child, "image")) continue;
    xmlNodePtr img = MakeImgFromSvgImage(child);
    if (img == nullptr) continue;
    xmlAddChild(node->parent, img);
    replaced = true;
  }
  if (!replaced) return 0;
  xmlUnlinkNode(node);
  xmlFreeNode(node);
  return 1;
}

int ConvertImagesToPng(const std::string& folder, std::uint64_t pixel_budget) {
  return ConvertImagesIn(folder, pixel_budget) ? kFixupDone : kFixupFailed;
}
