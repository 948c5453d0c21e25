/*
 * Empty constructor and destructor; the fields keep their in-class defaults.
 */
#include <window/file_cell_info.h>

FileCellInfo::FileCellInfo() {}

FileCellInfo::~FileCellInfo() {}
