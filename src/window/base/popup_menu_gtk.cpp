/*
 * GTK-only helpers that reach into wxWidgets' native menu widgets. Cancel closes a shown menu
 * through its GtkMenuShell. DropAccelerators removes the accelerators found for each closure
 * listed on a menu item's widget.
 */
#include <window/base/popup_menu_gtk.h>

#include <gtk/gtk.h>
#include <wx/menu.h>

void PopupMenuGtk::Cancel(wxMenu* menu) {
  if (menu && menu->m_menu) gtk_menu_shell_cancel(GTK_MENU_SHELL(menu->m_menu));
}

namespace {
gboolean IsClosure(GtkAccelKey*, GClosure* closure, gpointer wanted) {
  return closure == static_cast<GClosure*>(wanted);
}
}  // namespace

void PopupMenuGtk::DropAccelerators(wxMenuItem* item) {
  GtkWidget* widget = item ? item->GetMenuItem() : nullptr;
  if (widget == nullptr) return;
  GList* closures = gtk_widget_list_accel_closures(widget);
  for (GList* node = closures; node != nullptr; node = node->next) {
    auto* closure = static_cast<GClosure*>(node->data);
    GtkAccelGroup* group = gtk_accel_group_from_accel_closure(closure);
    // Matching the closure pointer gives the key and modifiers that the removal needs.
    GtkAccelKey* key = group ? gtk_accel_group_find(group, IsClosure, closure) : nullptr;
    if (key != nullptr) {
      gtk_widget_remove_accelerator(widget, group, key->accel_key, key->accel_mods);
    }
  }
  // Only the list is freed; the closures in it belong to the widget.
  g_list_free(closures);
}
