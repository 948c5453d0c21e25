/*
 * Defines the storage of the owning FileRowInfoArray its header declares.
 */
#include <domain/file_row_info.h>

#include <wx/arrimpl.cpp>

WX_DEFINE_OBJARRAY(FileRowInfoArray);
