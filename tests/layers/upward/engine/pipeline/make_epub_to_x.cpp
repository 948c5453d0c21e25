// A fixture of the layer test: read by its scan, never compiled.
#include <engine/pipeline/make_epub_to_x.h>

#include <engine/../pipeline/engine_util.h>
#include <engine/host/html_to_pdf.h>
