#include <domain/update_xml.h>

#include <expat.h>

#include <climits>
#include <cstring>
#include <memory>

#include <common/version_util.h>

namespace {
struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// The document has no use for entities: any declaration ends the parse, so an
// expanding entity never reaches the handler.
void OnEntityDeclaration(void* user_data, const XML_Char*, int, const XML_Char*, int,
                         const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
  auto* list = static_cast<UpdateProductList*>(user_data);
  XML_StopParser(static_cast<XML_Parser>(list->parser_), XML_FALSE);
}

// The server's text goes into the log only in part, cut between two UTF-8 characters
// (a cut one would make the whole line unreadable).
std::string Excerpt(const std::string& text) {
  constexpr size_t kMaxBytes = 40;
  if (text.size() <= kMaxBytes) return text;
  size_t end = kMaxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "...";
}

wxString Fail(std::string* fault, const std::string& reason) {
  if (fault != nullptr) *fault = reason;
  return wxString();
}

std::string ParseFault(XML_Parser parser) {
  const XML_Error error = XML_GetErrorCode(parser);
  if (error == XML_ERROR_ABORTED) return "the reply declares entities";
  return "the reply is no well-formed XML (line " +
         std::to_string(XML_GetCurrentLineNumber(parser)) + ": " + XML_ErrorString(error) + ")";
}
}  // namespace

void OnUpdateElementStart(void* user_data, const char* name, const char** attributes) {
  if (std::strcmp(name, "product") != 0) return;
  auto* list = static_cast<UpdateProductList*>(user_data);
  // attributes holds name, value, name, value ... and a null: two attributes a pair.
  for (const char** pair = attributes; pair[0] != nullptr && pair[2] != nullptr; pair += 4) {
    list->names_.push_back(pair[1]);
    list->versions_.push_back(pair[3]);
  }
}

wxString ParseUpdateXml(const std::string& body, const wxString& product_name, std::string* fault) {
  std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
  if (!parser) return Fail(fault, "no XML parser could be made");
  if (body.size() > static_cast<size_t>(INT_MAX)) return Fail(fault, "the reply is too large");
  UpdateProductList list;
  list.parser_ = parser.get();
  XML_SetUserData(parser.get(), &list);
  XML_SetStartElementHandler(parser.get(), OnUpdateElementStart);
  XML_SetEntityDeclHandler(parser.get(), OnEntityDeclaration);
  // One piece, never confirmed as the last: a body cut after the product elements
  // still yields them.
  if (XML_Parse(parser.get(), body.data(), static_cast<int>(body.size()), XML_FALSE) ==
      XML_STATUS_ERROR)
    return Fail(fault, ParseFault(parser.get()));
  const std::string wanted(product_name.utf8_str());
  for (size_t i = 0; i < list.names_.size(); ++i) {
    if (list.names_[i] != wanted) continue;
    const wxString version = wxString::FromUTF8(list.versions_[i]);
    if (VersionUtil::IsValid(version)) return version;
    return Fail(fault, "the version \"" + Excerpt(list.versions_[i]) + "\" listed for " + wanted +
                           " is no dotted decimal number");
  }
  return Fail(fault, "the reply lists no version for " + wanted);
}
