// The installation tree a GUI test runs against: the staged one the build makes, or one a
// test made, plus the toolkit handlers every theme picture needs.
#pragma once

#include <wx/string.h>

// Image handlers and the archive file system (theme pictures are read out of the zip),
// installed once per process.
void InstallThemeHandlers();

// The program's root becomes root (its executable at root/bin/quillbox).
void UseInstallationAt(const wxString& root);

// The staged installation the build makes (option.cfg, page.xml, theme, catalogues).
void UseStagedInstallation();

// A fresh home lacks the Documents folder the per-user files and the daily log go under.
void CreateDocumentsFolder();
