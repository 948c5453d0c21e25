// Reading the update document: "product" elements at any depth, each carrying
// attribute pairs (product name, then its version) whatever the attributes are called.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

// The products of one document in document order; entry i of the versions belongs
// to entry i of the names. Each parse has its own, so parses never see each other.
struct UpdateProductList {
  std::vector<std::string> names_;     // UTF-8
  std::vector<std::string> versions_;  // UTF-8
  void* parser_ = nullptr;             // the expat parser filling it
};

// The version listed for the first product whose name equals product_name exactly,
// or the empty text: also when that version is no dotted decimal number, the body is
// no well-formed XML as far as it goes, or it declares entities (an entity bomb).
// A body that stops after the elements of interest still answers. With the empty
// answer, `fault` (when given) gets the reason in a few words, for the log.
wxString ParseUpdateXml(const std::string& body, const wxString& product_name,
                        std::string* fault = nullptr);

// expat's start-element handler; user_data is the UpdateProductList. An unpaired
// last attribute is ignored.
void OnUpdateElementStart(void* user_data, const char* name, const char** attributes);
