/*
 * Streams the layout file through expat in 1024-byte pieces and stores a rectangle under the
 * slash-joined path of every element that carries attributes. A chain of SkinLayoutNode objects,
 * one per open element and linked child to parent, holds the current path. The start handler
 * pushes a node that extends its parent's path, and the end handler pops and deletes it. Load
 * frees whatever chain an unfinished document leaves open.
 */
#include <domain/skin_layout_reader.h>

#include <expat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <domain/skin_layout.h>

namespace {
constexpr size_t kChunkSize = 1024;

struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};
struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

void FreeNodes(SkinLayoutNode* node) {
  while (node) {
    SkinLayoutNode* parent = node->parent_;
    delete node;
    node = parent;
  }
}
}  // namespace

int SkinLayoutReader::Load(const wxString& path) {
  const wxScopedCharBuffer utf8_path = path.utf8_str();
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.fn_str(), "re"));
  if (!file) return -1;
  std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
  // A parser that cannot be made still gives 0, with nothing read.
  if (!parser) return 0;
  SkinLayoutNode* current = nullptr;
  XML_SetUserData(parser.get(), &current);
  XML_SetElementHandler(parser.get(), OnStartElement, OnEndElement);
  std::unique_ptr<char[]> buffer(new char[kChunkSize]);
  while (!feof(file.get())) {
    const size_t read = fread(buffer.get(), 1, kChunkSize, file.get());
    if (ferror(file.get())) break;
    if (XML_Parse(parser.get(), buffer.get(), static_cast<int>(read), 0) == XML_STATUS_ERROR) {
      fprintf(stderr, "%s at line %lu ->%s\n", XML_ErrorString(XML_GetErrorCode(parser.get())),
              static_cast<unsigned long>(XML_GetCurrentLineNumber(parser.get())), utf8_path.data());
      break;
    }
  }
  // The final empty piece tells expat that the document is complete.
  XML_Parse(parser.get(), nullptr, 0, 1);
  FreeNodes(current);  // elements an unfinished document left open
  return 0;
}

void SkinLayoutReader::OnStartElement(void* user_data, const char* name, const char** attributes) {
  SkinLayoutNode*& current = *static_cast<SkinLayoutNode**>(user_data);
  SkinLayoutNode* node = new SkinLayoutNode;
  if (current) {
    node->parent_ = current;
    node->path_ = current->path_;
  }
  node->path_ += "/" + wxString::FromUTF8(name);
  current = node;
  // An element without attributes only extends the path: its children's paths include its name,
  // but nothing is stored under its own.
  if (!attributes || !attributes[0]) return;
  std::unique_ptr<wxRect> rect(new wxRect(0, 0, 0, 0));
  for (const char** attribute = attributes; attribute[0]; attribute += 2) {
    const int value = std::atoi(attribute[1]);
    if (std::strcmp(attribute[0], "x") == 0) rect->x = value;
    else if (std::strcmp(attribute[0], "y") == 0) rect->y = value;
    else if (std::strcmp(attribute[0], "width") == 0) rect->width = value;
    else rect->height = value;
  }
  (*TheSkinLayout)[node->path_] = std::move(rect);
}

void SkinLayoutReader::OnEndElement(void* user_data, const char* name) {
  SkinLayoutNode*& current = *static_cast<SkinLayoutNode**>(user_data);
  if (!current) return;
  SkinLayoutNode* node = current;
  current = node->parent_;
  delete node;
}
