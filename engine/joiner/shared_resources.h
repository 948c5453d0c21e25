// Stores once what the page PDFs of a book repeat. Each page file is printed on its own,
// so it embeds its own copies of the fonts and pictures it uses, and Qt draws the
// rounded corners and shadows of every box as small masked images, one set per box: a
// book of a few hundred page files carries thousands of equal objects. In the joined
// document, a page's resources that equal those of a page before (same dictionary, same
// stream data, same objects below them) are replaced by the earlier ones; the copies are
// then referenced nowhere and never written.
//
// The stream data is digested where each page PDF is read (Label, on the reading
// threads, while its file is open); joining then compares digests only.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

class QPDF;

class SharedResources {
 public:
  // Marks every stream of the pages' resources of a page PDF with the digest of its
  // data, carried into the joined document with it.
  static void Label(QPDF& source);

  // Shares the resources of a page of the joined document with those of the pages
  // shared before it.
  void Share(QPDFObjectHandle page);

  // Takes the marks of Label off every stream met, before the document is written.
  void RemoveLabels();

  // How many objects were found equal to one met before.
  size_t shared() const { return shared_; }

 private:
  // The object to use for object: the first equal one met, else object itself, whose
  // references below have been shared in turn.
  QPDFObjectHandle Shared(QPDFObjectHandle object, int depth);
  // Shares the indirect objects that a direct dictionary or array refers to.
  void ShareWithin(QPDFObjectHandle object, int depth);
  // What an object is, its indirect objects named by the object standing for them: equal
  // texts for equal objects.
  static std::string Describe(QPDFObjectHandle object);

  // Every indirect object met, to the object standing for it.
  std::map<QPDFObjGen, QPDFObjectHandle> met_;
  // A digest of each description met, to the first object described so.
  std::unordered_map<std::string, QPDFObjectHandle> first_;
  // Every stream met, kept or not: none may be written with its mark.
  std::vector<QPDFObjectHandle> streams_;
  size_t shared_ = 0;
};
