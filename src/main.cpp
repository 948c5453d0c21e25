// The process entry point: selects X11, then hands control to the toolkit, which makes
// the one MainApp.
#include <gdk/gdk.h>

#include <main_app.h>

wxIMPLEMENT_APP_NO_MAIN(MainApp);

int main(int argc, char** argv) {
  // Window shapes, moving the captionless window and pointer tracking need X11; under a
  // Wayland desktop the program runs on XWayland.
  gdk_set_allowed_backends("x11");
  return wxEntry(argc, argv);
}
