// Reading the X screen through GDK, for GUI tests and the theme preview.
#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

// What the X server shows in the rectangle (screen coordinates).
wxImage GrabScreen(const wxRect& rect);
