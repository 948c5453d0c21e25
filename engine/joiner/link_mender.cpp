/*
 * Rewrites the file: link annotations of the merged PDF into GoTo actions aimed at pages placed
 * from the book's own page files. The constructor indexes each page file under a path key, and
 * AddInput records, per input, its placed pages, the source's named destinations and the engine's
 * mark annotations. Mend walks the merged pages after every input is added and asks Target for
 * each file: link. Target parses the URI, finds the input by file key and picks a named
 * destination, then a mark, else the file's first kept page.
 */
#include <engine/joiner/link_mender.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <engine/protocol/render_protocol.h>

namespace {

// The file a path names, the same however it is written (links and "." or ".." resolved).
std::string FileKey(const std::string& path) {
  // weakly_canonical resolves the part of the path that exists and normalises the rest; on an
  // error the lexical form still folds "a/./b" and "a/x/../b" together, though not links.
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? std::filesystem::path(path).lexically_normal().string() : canonical.string();
}

bool HasFileScheme(const std::string& uri) {
  // The scheme is compared without regard to case, so "FILE:" and "File:" count too.
  return uri.size() >= 5 && strncasecmp(uri.c_str(), "file:", 5) == 0;
}

// The URI of a link annotation that opens a file: URI; false for every other annotation.
bool FileLinkUri(QPDFObjectHandle annotation, std::string* uri) {
  if (!annotation.isDictionary() || !annotation.getKey("/Subtype").isNameAndEquals("/Link"))
    return false;
  QPDFObjectHandle action = annotation.getKey("/A");
  if (!action.isDictionary() || !action.getKey("/S").isNameAndEquals("/URI")) return false;
  QPDFObjectHandle target = action.getKey("/URI");
  if (!target.isString() || !HasFileScheme(target.getStringValue())) return false;
  *uri = target.getStringValue();
  return true;
}

// The id a mark of the engine names (see render_protocol::kLinkTargetMark); false for any
// other link.
bool MarkedId(QPDFObjectHandle annotation, std::string* id) {
  // Every mark is a file: link whose URI begins with kLinkTargetMark; the rest of the URI,
  // percent-decoded, is the element's id.
  static const std::string kMark = render_protocol::kLinkTargetMark;
  std::string uri;
  if (!FileLinkUri(annotation, &uri) || uri.compare(0, kMark.size(), kMark) != 0) return false;
  *id = render_protocol::PercentDecoded(uri.substr(kMark.size()));
  return true;
}

// A fresh copy of a number, name or null of another document; null for anything else.
bool CopyScalar(QPDFObjectHandle item, QPDFObjectHandle* copy) {
  if (!item.isNumber() && !item.isName() && !item.isNull()) return false;
  *copy = QPDFObjectHandle::parse(item.unparse());
  return true;
}

}  // namespace

LinkMender::LinkMender(const std::vector<std::string>& page_files) : inputs_(page_files.size()) {
  // emplace keeps the first index when two paths name the same file.
  for (size_t i = 0; i < page_files.size(); ++i) input_of_file_.emplace(FileKey(page_files[i]), i);
}

void LinkMender::AddInput(size_t input, QPDF& source, const std::vector<QPDFObjectHandle>& placed) {
  // An input never added keeps no pages, so KeptPage finds none and Target drops every link to its
  // file.
  if (input >= inputs_.size()) return;
  inputs_[input].pages = placed;
  inputs_[input].destinations = NamedDestinations(source);
  inputs_[input].marks = Marks(source);
}

std::map<std::string, LinkMender::Mark> LinkMender::Marks(QPDF& source) {
  std::map<std::string, Mark> marks;
  std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(source).getAllPages();
  // Page indexes count the pages of source in order, matching the placed vector AddInput receives.
  for (size_t page = 0; page < pages.size(); ++page) {
    QPDFObjectHandle annotations = pages[page].getObjectHandle().getKey("/Annots");
    for (int i = 0; annotations.isArray() && i < annotations.getArrayNItems(); ++i) {
      QPDFObjectHandle annotation = annotations.getArrayItem(i);
      std::string id;
      QPDFObjectHandle rect = annotation.getKey("/Rect");
      if (!MarkedId(annotation, &id) || !rect.isRectangle()) continue;
      const QPDFObjectHandle::Rectangle box = rect.getArrayAsRectangle();
      // A rectangle's corners may come in either order, so the top is the larger of its two
      // heights.
      marks.emplace(id, Mark{page, std::max(box.lly, box.ury)});
    }
  }
  return marks;
}

size_t LinkMender::KeptPage(const Input& input, size_t page) {
  // A page is kept when AddInput received a placed page for it rather than null.
  const auto is_kept = [&input](size_t i) { return !QPDFObjectHandle(input.pages[i]).isNull(); };
  for (size_t i = page; i < input.pages.size(); ++i) {
    if (is_kept(i)) return i;
  }
  // The backward search starts at min(page, size), so an index past the end still works; for pages
  // {null, P1, null} and page 2, the forward loop finds nothing and this returns 1.
  for (size_t i = std::min(page, input.pages.size()); i > 0; --i) {
    if (is_kept(i - 1)) return i - 1;
  }
  return std::string::npos;
}

QPDFObjectHandle LinkMender::TopOf(QPDFObjectHandle page) {
  QPDFObjectHandle box = QPDFPageObjectHelper(page).getMediaBox();
  // A media box of another shape gives a null top, which in an XYZ view leaves the vertical
  // position as it is.
  QPDFObjectHandle top =
      box.isArray() && box.getArrayNItems() == 4 && box.getArrayItem(3).isNumber()
          ? box.getArrayItem(3)
          : QPDFObjectHandle::newNull();
  return QPDFObjectHandle::newArray(
      {page, QPDFObjectHandle::newName("/XYZ"), QPDFObjectHandle::newNull(),
       QPDFObjectHandle::parse(top.unparse()), QPDFObjectHandle::newNull()});
}

std::map<std::string, LinkMender::Destination> LinkMender::NamedDestinations(QPDF& source) {
  // Both places a PDF keeps them: the catalogue's /Dests dictionary and its name tree.
  std::map<std::string, QPDFObjectHandle> named;
  QPDFObjectHandle root = source.getRoot();
  QPDFObjectHandle dests = root.getKey("/Dests");
  if (dests.isDictionary()) {
    // Keys of /Dests are PDF names, so their leading "/" is cut to compare with fragments; emplace
    // keeps this entry when the name tree repeats a name.
    for (const std::string& key : dests.getKeys()) named.emplace(key.substr(1), dests.getKey(key));
  }
  QPDFObjectHandle names = root.getKey("/Names");
  if (names.isDictionary() && names.getKey("/Dests").isDictionary()) {
    for (const auto& entry : QPDFNameTreeObjectHelper(names.getKey("/Dests"), source, false))
      named.emplace(entry.first, entry.second);
  }
  std::map<std::string, Destination> destinations;
  if (named.empty()) return destinations;
  // Destinations name their page as an object, so each page's object id and generation are mapped
  // to its position; a destination on any other object is dropped.
  std::map<QPDFObjGen, size_t> page_index;
  const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(source).getAllPages();
  for (size_t i = 0; i < pages.size(); ++i)
    page_index.emplace(pages[i].getObjectHandle().getObjGen(), i);
  for (const auto& entry : named) {
    QPDFObjectHandle destination = entry.second;
    // A destination may be a dictionary whose /D entry holds the array.
    if (destination.isDictionary()) destination = destination.getKey("/D");
    if (!destination.isArray() || destination.getArrayNItems() < 2) continue;
    const auto page = page_index.find(destination.getArrayItem(0).getObjGen());
    if (page == page_index.end()) continue;
    Destination found;
    found.page = page->second;
    bool usable = true;
    // For [page /XYZ 72 700 null] the view is /XYZ 72 700 null; an item that is no number, name or
    // null, such as an array, drops the whole destination.
    for (int i = 1; usable && i < destination.getArrayNItems(); ++i) {
      QPDFObjectHandle copy;
      usable = CopyScalar(destination.getArrayItem(i), &copy);
      found.view.push_back(copy);
    }
    if (usable) destinations.emplace(entry.first, found);
  }
  return destinations;
}

bool LinkMender::ParseFileUri(const std::string& uri, std::string* path, std::string* fragment) {
  if (!HasFileScheme(uri)) return false;
  std::string rest = uri.substr(5);
  const size_t hash = rest.find('#');
  const std::string fragment_part =
      hash == std::string::npos ? std::string() : rest.substr(hash + 1);
  rest = rest.substr(0, std::min(hash, rest.find('?')));
  if (rest.compare(0, 2, "//") == 0) {
    const size_t slash = rest.find('/', 2);
    const std::string host =
        rest.substr(2, slash == std::string::npos ? std::string::npos : slash - 2);
    if (!host.empty() && strcasecmp(host.c_str(), "localhost") != 0) return false;
    rest = slash == std::string::npos ? std::string() : rest.substr(slash);
  }
  // Relative paths and an authority with no path are refused.
  if (rest.empty() || rest[0] != '/') return false;
  *path = render_protocol::PercentDecoded(rest);
  *fragment = render_protocol::PercentDecoded(fragment_part);
  // No file's name holds a NUL byte, and the system would read the name only up to it.
  return path->find('\0') == std::string::npos;
}

QPDFObjectHandle LinkMender::Target(const std::string& uri) const {
  std::string path, fragment;
  if (!ParseFileUri(uri, &path, &fragment)) return QPDFObjectHandle::newNull();
  const auto file = input_of_file_.find(FileKey(path));
  if (file == input_of_file_.end()) return QPDFObjectHandle::newNull();
  const Input& input = inputs_[file->second];
  // A file with no kept page cannot be linked to, whatever its fragment.
  const size_t first = KeptPage(input, 0);
  if (first == std::string::npos) return QPDFObjectHandle::newNull();
  // An empty fragment skips both lookups; named destinations are tried before marks.
  const auto named =
      fragment.empty() ? input.destinations.end() : input.destinations.find(fragment);
  if (named != input.destinations.end()) {
    const size_t page = KeptPage(input, named->second.page);
    // The view was written for a page left out, so it does not apply on the page chosen instead.
    if (page != named->second.page) return TopOf(input.pages[page]);
    std::vector<QPDFObjectHandle> items{input.pages[page]};
    items.insert(items.end(), named->second.view.begin(), named->second.view.end());
    return QPDFObjectHandle::newArray(items);
  }
  const auto mark = fragment.empty() ? input.marks.end() : input.marks.find(fragment);
  if (mark != input.marks.end()) {
    const size_t page = KeptPage(input, mark->second.page);
    if (page != mark->second.page) return TopOf(input.pages[page]);
    // The mark's top becomes the XYZ top, written with two decimals; left and zoom stay null,
    // keeping the reader's values.
    return QPDFObjectHandle::newArray(
        {input.pages[page], QPDFObjectHandle::newName("/XYZ"), QPDFObjectHandle::newNull(),
         QPDFObjectHandle::newReal(mark->second.top, 2), QPDFObjectHandle::newNull()});
  }
  // The top of the file's first page, the view left as it is.
  return TopOf(input.pages[first]);
}

void LinkMender::Mend(QPDF& merged) const {
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(merged).getAllPages()) {
    QPDFObjectHandle page_object = page.getObjectHandle();
    QPDFObjectHandle annotations = page_object.getKey("/Annots");
    if (!annotations.isArray()) continue;
    // /Annots is rebuilt only when an annotation is dropped or retargeted, so pages with no file:
    // links keep their array as it was.
    std::vector<QPDFObjectHandle> kept;
    bool changed = false;
    for (int i = 0; i < annotations.getArrayNItems(); ++i) {
      QPDFObjectHandle annotation = annotations.getArrayItem(i);
      std::string uri, id;
      // Marks are checked before ordinary file: links, since every mark is also a file: link.
      if (MarkedId(annotation, &id)) {
        changed = true;  // served its purpose: the links to its fragment are mended
        continue;
      }
      if (!FileLinkUri(annotation, &uri)) {
        kept.push_back(annotation);
        continue;
      }
      changed = true;
      QPDFObjectHandle target = Target(uri);
      if (target.isNull()) continue;  // leads outside the book: the link goes
      // Only the action is replaced, so the annotation keeps its rectangle and its other keys.
      QPDFObjectHandle action = QPDFObjectHandle::newDictionary();
      action.replaceKey("/S", QPDFObjectHandle::newName("/GoTo"));
      action.replaceKey("/D", target);
      annotation.replaceKey("/A", action);
      kept.push_back(annotation);
    }
    if (changed) page_object.replaceKey("/Annots", QPDFObjectHandle::newArray(kept));
  }
}
