#include <window/base/window_position_gtk.h>

#include <gtk/gtk.h>
#include <wx/toplevel.h>

namespace {
gboolean OnMapped(GtkWidget* widget, GdkEvent*, gpointer window) {
  GdkWindow* gdk = gtk_widget_get_window(widget);
  if (gdk == nullptr) return FALSE;
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gdk, &x, &y);
  // Handled as a configure event that tells where the window is now.
  static_cast<wxTopLevelWindow*>(window)->GTKConfigureEvent(x, y);
  return FALSE;
}
}  // namespace

void WindowPositionGtk::ReadWhenMapped(wxTopLevelWindow* window) {
  g_signal_connect_after(window->GetHandle(), "map-event", G_CALLBACK(OnMapped), window);
}
