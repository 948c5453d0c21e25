// Unpacks a zip archive (an EPUB) into a folder. Archives are untrusted input.
#pragma once

// Extracts every entry of zipPath into destFolder (ending with "/"), keeping the
// entries' relative paths. 0 on success, non-zero on any failure.
int KV_UnzipFileFromDir(const char* zipPath, const char* destFolder);
