#include <engine/joiner/shared_resources.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFCryptoProvider.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <exception>
#include <memory>
#include <set>

namespace {
// Resources nest a few levels (font, descendant font, descriptor, font file); a deeper
// chain is no resource of a printed page and stays as it is.
constexpr int kMaxDepth = 32;

// SHA-256: equal digests stand for equal objects, so a book cannot make two different
// pictures pass for one.
std::string Digest(const unsigned char* data, size_t size) {
  std::shared_ptr<QPDFCryptoImpl> sha = QPDFCryptoProvider::getImpl();
  sha->SHA2_init(256);
  sha->SHA2_update(data, size);
  sha->SHA2_finalize();
  return sha->SHA2_digest();
}

std::string Digest(const std::string& text) {
  return Digest(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// A page's own link back into the page tree: never part of what a resource is.
bool IsBackLink(const std::string& key) { return key == "/Parent" || key == "/P"; }

bool MayReferToObjects(QPDFObjectHandle object) {
  return object.isIndirect() || object.isArray() || object.isDictionary();
}

// The key under which Label keeps a stream's digest until the joining has compared it.
const char kLabel[] = "/QbxDataDigest";

// Labels the streams at and below object that have not been met yet.
void LabelFrom(QPDFObjectHandle object, int depth, std::set<QPDFObjGen>& met) {
  if (depth >= kMaxDepth) return;
  if (object.isIndirect() && !met.insert(object.getObjGen()).second) return;
  if (object.isStream()) {
    const std::shared_ptr<Buffer> data = object.getRawStreamData();
    object.getDict().replaceKey(
        kLabel, QPDFObjectHandle::newString(Digest(data->getBuffer(), data->getSize())));
    object = object.getDict();
  }
  if (object.isArray()) {
    for (int i = 0; i < object.getArrayNItems(); ++i) {
      QPDFObjectHandle item = object.getArrayItem(i);
      if (MayReferToObjects(item)) LabelFrom(item, depth + 1, met);
    }
  } else if (object.isDictionary()) {
    for (const std::string& key : object.getKeys()) {
      QPDFObjectHandle value = object.getKey(key);
      if (!IsBackLink(key) && MayReferToObjects(value)) LabelFrom(value, depth + 1, met);
    }
  }
}
}  // namespace

void SharedResources::Label(QPDF& source) {
  std::set<QPDFObjGen> met;
  try {
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(source).getAllPages()) {
      QPDFObjectHandle resources = page.getObjectHandle().getKey("/Resources");
      if (MayReferToObjects(resources)) LabelFrom(resources, 0, met);
    }
  } catch (const std::exception&) {
    // Streams left without a label are read while joining.
  }
}

void SharedResources::RemoveLabels() {
  for (QPDFObjectHandle& stream : streams_) stream.getDict().removeKey(kLabel);
}

void SharedResources::Share(QPDFObjectHandle page) {
  QPDFObjectHandle resources = page.getKey("/Resources");
  if (resources.isIndirect()) {
    page.replaceKey("/Resources", Shared(resources, 0));
  } else if (resources.isDictionary()) {
    ShareWithin(resources, 0);
  }
}

QPDFObjectHandle SharedResources::Shared(QPDFObjectHandle object, int depth) {
  if (!object.isIndirect()) {
    ShareWithin(object, depth);
    return object;
  }
  const QPDFObjGen id = object.getObjGen();
  const auto met = met_.find(id);
  if (met != met_.end()) return met->second;
  // Until it is described, an object stands for itself: a loop back to it ends here.
  met_[id] = object;
  if (object.isStream()) streams_.push_back(object);
  if (depth >= kMaxDepth) return object;
  try {
    ShareWithin(object.isStream() ? object.getDict() : object, depth);
    const auto first = first_.emplace(Digest(Describe(object)), object);
    if (!first.second) ++shared_;
    met_[id] = first.first->second;
    return first.first->second;
  } catch (const std::exception&) {
    // Stream data that cannot be read stays unshared, for the writer to copy or fail on.
    return object;
  }
}

void SharedResources::ShareWithin(QPDFObjectHandle object, int depth) {
  if (object.isArray()) {
    for (int i = 0; i < object.getArrayNItems(); ++i) {
      QPDFObjectHandle item = object.getArrayItem(i);
      if (!MayReferToObjects(item)) continue;
      QPDFObjectHandle shared = Shared(item, depth + 1);
      if (item.isIndirect() && shared.getObjGen() != item.getObjGen())
        object.setArrayItem(i, shared);
    }
  } else if (object.isDictionary()) {
    for (const std::string& key : object.getKeys()) {
      QPDFObjectHandle value = object.getKey(key);
      if (IsBackLink(key) || !MayReferToObjects(value)) continue;
      QPDFObjectHandle shared = Shared(value, depth + 1);
      if (value.isIndirect() && shared.getObjGen() != value.getObjGen())
        object.replaceKey(key, shared);
    }
  }
}

std::string SharedResources::Describe(QPDFObjectHandle object) {
  if (object.isStream()) {
    QPDFObjectHandle dictionary = object.getDict().shallowCopy();
    dictionary.removeKey("/Length");  // the writer sets it anew
    if (dictionary.getKey(kLabel).isString()) return "stream " + Describe(dictionary);
    const std::shared_ptr<Buffer> data = object.getRawStreamData();
    return "stream " + Digest(data->getBuffer(), data->getSize()) + " " + Describe(dictionary);
  }
  std::string text;
  const auto describe_item = [&text](QPDFObjectHandle item) {
    if (item.isIndirect()) {
      text += item.getObjGen().unparse(' ') + " R ";
    } else {
      text += Describe(item) + " ";
    }
  };
  if (object.isArray()) {
    text = "[ ";
    for (int i = 0; i < object.getArrayNItems(); ++i) describe_item(object.getArrayItem(i));
    return text + "]";
  }
  if (object.isDictionary()) {
    text = "<< ";
    for (const std::string& key : object.getKeys()) {
      text += key + " ";
      describe_item(object.getKey(key));
    }
    return text + ">>";
  }
  return object.unparse();
}
