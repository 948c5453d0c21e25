// Turns the links between the pages of a book into links inside its PDF. Each page file
// is printed by a converter of its own, so the renderer cannot see the other pages and
// writes a link to one of them as a file: URI holding the book's temporary folder: dead
// once that folder is gone, and a local path inside a document users share.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

class QPDF;

class LinkMender {
 public:
  // page_files: the page file each input of the merge was printed from, in input order.
  explicit LinkMender(const std::vector<std::string>& page_files);

  // The pages of input (read from source) as placed in the merged document, one for each
  // page of source in order, null for a page left out. Called for every input once its
  // pages are added.
  void AddInput(size_t input, QPDF& source, const std::vector<QPDFObjectHandle>& placed);

  // Mends the link annotations of every page of the merged document: a file: link to a
  // page file of the book goes to that file's first page, or, for a fragment, to the
  // named destination the file's PDF has for it, else to where the element the fragment
  // names is printed (the engine marks it, see render_protocol::kLinkTargetMark). A
  // destination on a page left out moves to the top of the file's next page kept (its
  // last one kept when none follows). Any other file: link is removed, the marks too.
  // Links with other schemes (http, https, mailto) stay as they are.
  void Mend(QPDF& merged) const;

  // The file and the fragment (both percent-decoded) a local file: URI names; false for
  // any other URI, a file: URI with a host, a relative path, or a path holding a NUL byte.
  static bool ParseFileUri(const std::string& uri, std::string* path, std::string* fragment);

 private:
  // Where a named destination of an input leads: one of its pages, and the view there
  // (fit mode and its numbers) as written.
  struct Destination {
    size_t page = 0;
    std::vector<QPDFObjectHandle> view;
  };
  // Where an element a fragment names is printed: a page of the input, and the height of
  // the element's top on it.
  struct Mark {
    size_t page = 0;
    double top = 0;
  };
  struct Input {
    // The pages as placed, null where left out.
    std::vector<QPDFObjectHandle> pages;
    std::map<std::string, Destination> destinations;
    std::map<std::string, Mark> marks;
  };

  // The merged document's destination for a file: URI; null when it leads nowhere in it.
  QPDFObjectHandle Target(const std::string& uri) const;
  // The named destinations of source, as pages of source and views.
  static std::map<std::string, Destination> NamedDestinations(QPDF& source);
  // The marks of the elements that fragments name, by id (the first of an id counts).
  static std::map<std::string, Mark> Marks(QPDF& source);
  // The page kept at or after page, else the last kept before it; npos when none is.
  static size_t KeptPage(const Input& input, size_t page);
  // The top of a placed page, the view left as it is.
  static QPDFObjectHandle TopOf(QPDFObjectHandle page);

  std::map<std::string, size_t> input_of_file_;
  std::vector<Input> inputs_;
};
