#include <engine/pipeline/expat_analysis.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <engine/pipeline/engine_util.h>
#include <engine/qbx_service.h>
#include <platform/kv_tool.h>
#include <platform/path_util.h>

namespace {

enum ElementKind {
  kNone = 0,
  kTitle = 1,
  kCreator = 2,
  kIdentifier = 3,
  kItem = 8,
  kItemRef = 9,
  kReference = 10,
  kRootFile = 11,
};

constexpr size_t kReadPiece = 5242880;

// Names are matched as written, by their local name: books give the package elements
// every namespace (OPF 2.0, OEB 1.0, the OPF namespace with a trailing slash, none) and
// prefixes they never declare, so namespaces are not processed at all.
const char* LocalName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon == nullptr ? name : colon + 1;
}

// The value of the attribute of that local name, or null. An unprefixed attribute wins
// over a prefixed one; namespace declarations ("xmlns:href") are no attributes here.
const XML_Char* FindAttribute(const XML_Char** attributes, const char* name) {
  const XML_Char* prefixed = nullptr;
  for (const XML_Char** each = attributes; each != nullptr && *each != nullptr; each += 2) {
    if (std::strcmp(each[0], name) == 0) return each[1];
    if (prefixed == nullptr && std::strncmp(each[0], "xmlns:", 6) != 0 &&
        std::strcmp(LocalName(each[0]), name) == 0)
      prefixed = each[1];
  }
  return prefixed;
}

std::string Attribute(const XML_Char** attributes, const char* name) {
  const XML_Char* value = FindAttribute(attributes, name);
  return value == nullptr ? std::string() : std::string(value);
}

bool Exists(const std::string& path) { return KVIsFileOrDirExists(path.c_str()) == 1; }

// A container or package file above the limit is not read: the reader keeps every
// manifest, spine and guide entry in memory (about 16 bytes for each byte of a file of
// empty items).
bool SmallEnoughToRead(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(std::filesystem::u8path(path), error);
  return !error && size <= kMaxBookTextBytes;
}

struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
struct FileClose {
  void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

ExpatAnalysis::ExpatAnalysis(const std::string& root_folder, OpfPackage* package)
    : package_(package), root_folder_(root_folder) {}

int ExpatAnalysis::Analyse() {
  if (Exists(root_folder_ + "META-INF/" + "encryption.xml")) return QBX_STATUS_ENCRYPTED;
  const std::string container = root_folder_ + "META-INF/" + "container.xml";
  if (!Exists(container) || !SmallEnoughToRead(container)) return QBX_STATUS_CONVERT_FAILED;
  ParseFile(container);
  if (refused_) return Refuse();
  if (package_->base_path.empty()) return QBX_STATUS_CONVERTED;

  // The package path comes from the book: it must name a file below the unzip folder.
  std::string full_path;
  if (!NormalizeRelativePath(package_->base_path, full_path) || full_path.empty()) {
    package_->base_path.clear();
    return QBX_STATUS_CONVERT_FAILED;
  }
  const std::string package_file = root_folder_ + full_path;
  // The unzip folder itself when the path has no folder part.
  package_->base_path = PathUtil::FolderOf(package_file) + "/";
  if (!Exists(package_file) || !SmallEnoughToRead(package_file)) return QBX_STATUS_CONVERT_FAILED;
  ParseFile(package_file);
  return refused_ ? Refuse() : QBX_STATUS_CONVERTED;
}

int ExpatAnalysis::Refuse() {
  *package_ = OpfPackage();
  return QBX_STATUS_CONVERT_FAILED;
}

int ExpatAnalysis::ParseFile(const std::string& path) {
  std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
  if (!parser) return 0;
  XML_SetUserData(parser.get(), this);
  XML_SetElementHandler(parser.get(), &ExpatAnalysis::OnStartElement, &ExpatAnalysis::OnEndElement);
  XML_SetCharacterDataHandler(parser.get(), &ExpatAnalysis::OnCharacterData);
  XML_SetEntityDeclHandler(parser.get(), &ExpatAnalysis::OnEntityDeclaration);
  parser_ = parser.get();

  std::unique_ptr<FILE, FileClose> file(KVfopen(path.c_str(), "r"));
  if (!file) return 0;
  std::vector<char> buffer(kReadPiece);
  size_t last_read = 0;
  for (;;) {
    last_read = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (last_read == 0) break;
    if (XML_Parse(parser.get(), buffer.data(), static_cast<int>(last_read), 0) ==
        XML_STATUS_ERROR) {
      std::fprintf(stderr, "%s at line %lu ->%s\n", XML_ErrorString(XML_GetErrorCode(parser.get())),
                   static_cast<unsigned long>(XML_GetCurrentLineNumber(parser.get())),
                   path.c_str());
      break;
    }
  }
  XML_Parse(parser.get(), buffer.data(), 0, 1);
  parser_ = nullptr;
  // A read error is no end of the file: half a spine would print half the book as if whole.
  if (std::ferror(file.get())) refused_ = true;
  return static_cast<int>(last_read);
}

int ExpatAnalysis::ClassifyElement(const char* name) {
  static const struct {
    const char* local_name;
    int kind;
  } kKinds[] = {{"title", kTitle},      {"creator", kCreator}, {"identifier", kIdentifier},
                {"item", kItem},        {"itemref", kItemRef}, {"reference", kReference},
                {"rootfile", kRootFile}};
  if (name == nullptr) return kNone;
  const char* local_name = LocalName(name);
  for (const auto& each : kKinds) {
    if (std::strcmp(local_name, each.local_name) == 0) return each.kind;
  }
  return kNone;
}

void XMLCALL ExpatAnalysis::OnStartElement(void* user_data, const XML_Char* name,
                                           const XML_Char** attributes) {
  auto* reader = static_cast<ExpatAnalysis*>(user_data);
  OpfPackage& package = *reader->package_;
  switch (ClassifyElement(name)) {
    case kTitle:
    case kCreator:
    case kIdentifier: reader->current_kind_ = ClassifyElement(name); break;
    case kItem:
      package.manifest.push_back({Attribute(attributes, "id"), Attribute(attributes, "href"),
                                  Attribute(attributes, "media-type")});
      break;
    case kItemRef:
      package.spine.push_back({Attribute(attributes, "idref"), Attribute(attributes, "linear")});
      break;
    case kReference:
      package.guide.push_back({Attribute(attributes, "href"), Attribute(attributes, "type"),
                               Attribute(attributes, "title")});
      break;
    case kRootFile: {
      // The last rootfile with a full-path names the package.
      const XML_Char* full_path = FindAttribute(attributes, "full-path");
      if (full_path != nullptr) package.base_path = full_path;
      break;
    }
    default: break;
  }
}

void XMLCALL ExpatAnalysis::OnEntityDeclaration(void* user_data, const XML_Char*, int,
                                                const XML_Char*, int, const XML_Char*,
                                                const XML_Char*, const XML_Char*, const XML_Char*) {
  auto* reader = static_cast<ExpatAnalysis*>(user_data);
  reader->refused_ = true;
  XML_StopParser(reader->parser_, XML_FALSE);
}

void XMLCALL ExpatAnalysis::OnEndElement(void* user_data, const XML_Char* name) {
  auto* reader = static_cast<ExpatAnalysis*>(user_data);
  if (ClassifyElement(name) != kNone) reader->current_kind_ = kNone;
}

void XMLCALL ExpatAnalysis::OnCharacterData(void* user_data, const XML_Char* text, int length) {
  auto* reader = static_cast<ExpatAnalysis*>(user_data);
  if (reader->current_kind_ == kNone || text == nullptr || length < 0) return;
  // Pieces are not joined: the last piece of an element's text is what remains.
  const std::string piece(text, static_cast<size_t>(length));
  OpfMetadata& metadata = reader->package_->metadata;
  switch (reader->current_kind_) {
    case kTitle: metadata.title = piece; break;
    case kCreator: metadata.creator = piece; break;
    case kIdentifier: metadata.identifier = piece; break;
    default: break;
  }
}
