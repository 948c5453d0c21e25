// File helpers used by the engine and the program. Paths are UTF-8, "/" separated.
#pragma once

#include <cstdio>

// Opens a file like fopen.
FILE* KVfopen(const char* path, const char* mode);
// Creates one folder (its parent exists). 0 on success or when it already exists.
int KVMkdir(const char* path);
// Deletes a folder with everything inside it. 0 on success or when it did not exist.
int KVDeleteDir(const char* path);
// Non-zero when a regular file exists at path.
int KVIsFileExists(const char* path);
// Non-zero when a file or a folder exists at path.
int KVIsFileOrDirExists(const char* path);
