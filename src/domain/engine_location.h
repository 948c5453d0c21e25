// Where the program finds the conversion engine: by its full path in the program's own
// folder (never through the library search path), so no other library of that name can
// be slipped in. QboxEngineLoader (beside the engine's public header) loads it.
#pragma once

#include <wx/string.h>

// The engine's file name, beside the program.
extern const wxString EngineLibraryName;

// The program's folder + "/" + EngineLibraryName, unless another path was set.
wxString GetEngineLibraryPath();
// Lets tests use an engine anywhere; the empty text restores the default. Set it
// only while no conversion runs.
void SetEngineLibraryPath(const wxString& path);
