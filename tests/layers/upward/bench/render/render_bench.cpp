// A fixture of the layer test: read by its scan, never compiled.
#include <engine/renderer/../host/html_to_pdf.h>

#include "book_figures.h"
