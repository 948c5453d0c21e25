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
  // pageFiles: the page file each input of the merge was printed from, in input order.
  explicit LinkMender(const std::vector<std::string>& pageFiles);

  // The pages of input (read from source) as placed in the merged document, in order.
  // Called for every input once its pages are added.
  void AddInput(size_t input, QPDF& source, const std::vector<QPDFObjectHandle>& placed);

  // Mends the link annotations of every page of the merged document: a file: link to a
  // page file of the book goes to that file's first page, or to the named destination of
  // its fragment where the file's PDF has one; any other file: link is removed. Links
  // with other schemes (http, https, mailto) stay as they are.
  void Mend(QPDF& merged) const;

  // The file and the fragment (both percent-decoded) a local file: URI names; false for
  // any other URI, a file: URI with a host, or a relative path.
  static bool ParseFileUri(const std::string& uri, std::string* path, std::string* fragment);

 private:
  // Where a named destination of an input leads: one of its pages, and the view there
  // (fit mode and its numbers) as written.
  struct Destination {
    size_t page = 0;
    std::vector<QPDFObjectHandle> view;
  };
  struct Input {
    std::vector<QPDFObjectHandle> pages;
    std::map<std::string, Destination> destinations;
  };

  // The merged document's destination for a file: URI; null when it leads nowhere in it.
  QPDFObjectHandle Target(const std::string& uri) const;
  // The named destinations of source, as pages of source and views.
  static std::map<std::string, Destination> NamedDestinations(QPDF& source);

  std::map<std::string, size_t> input_of_file_;
  std::vector<Input> inputs_;
};
