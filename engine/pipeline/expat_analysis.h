// Reads an unpacked book's META-INF/container.xml and its package file into an
// OpfPackage, with expat. Elements and attributes are recognised by their local name,
// whatever namespace or prefix the book gives them.
#pragma once

#include <expat.h>

#include <string>

#include <engine/pipeline/opf_package.h>

class ExpatAnalysis {
 public:
  // root_folder is the unzip folder, ending with "/". The package is not owned.
  ExpatAnalysis(const std::string& root_folder, OpfPackage* package);
  virtual ~ExpatAnalysis() = default;

  // QBX_STATUS_CONVERTED read (possibly empty), QBX_STATUS_ENCRYPTED an encrypted book,
  // QBX_STATUS_CONVERT_FAILED container or package file missing, not a file or larger
  // than 16 MiB, a package path that leaves the unzip folder, either file declaring an
  // entity or failing to read to its end (the package is then left empty).
  int Analyse();
  // Parses one XML file into the package; the byte count of its last read.
  int ParseFile(const std::string& path);
  // The kind of an element by its local name (the name after any prefix).
  static int ClassifyElement(const char* name);

  static void XMLCALL OnStartElement(void* user_data, const XML_Char* name,
                                     const XML_Char** attributes);
  static void XMLCALL OnEndElement(void* user_data, const XML_Char* name);
  static void XMLCALL OnCharacterData(void* user_data, const XML_Char* text, int length);
  // Neither file has any use for entities, and expanding them multiplies a small book
  // into gigabytes of text held in memory: a declaration ends the parse and fails the
  // book.
  static void XMLCALL OnEntityDeclaration(void* user_data, const XML_Char* entity_name,
                                          int is_parameter_entity, const XML_Char* value,
                                          int value_length, const XML_Char* base,
                                          const XML_Char* system_id, const XML_Char* public_id,
                                          const XML_Char* notation_name);

 private:
  // Empties the package of a refused book: its status.
  int Refuse();

  OpfPackage* package_;
  int current_kind_ = 0;
  std::string root_folder_;
  XML_Parser parser_ = nullptr;  // the parser of the file being read
  bool refused_ = false;         // a file declared an entity or could not be read
};
