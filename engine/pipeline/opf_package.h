// The parsed package of one book: metadata, manifest, spine and guide in document order.
#pragma once

#include <string>
#include <vector>

struct OpfMetadata {
  std::string title;
  std::string creator;
  std::string identifier;
};

struct OpfManifestItem {
  std::string id;
  std::string href;
  std::string media_type;
};

struct OpfSpineItemRef {
  std::string idref;
  std::string linear;
};

struct OpfGuideReference {
  std::string href;
  std::string type;
  std::string title;
};

class OpfPackage {
 public:
  // While container.xml is read: the full-path of the last rootfile. Afterwards: the
  // unzip folder plus the folder part of that path, ending with "/".
  std::string base_path;
  OpfMetadata metadata;
  std::vector<OpfManifestItem> manifest;
  std::vector<OpfSpineItemRef> spine;
  std::vector<OpfGuideReference> guide;
};
