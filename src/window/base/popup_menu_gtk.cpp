#include "window/base/popup_menu_gtk.h"

#include <gtk/gtk.h>
#include <wx/menu.h>

void PopupMenuGtk::Cancel(wxMenu* menu) {
  if (menu && menu->m_menu) gtk_menu_shell_cancel(GTK_MENU_SHELL(menu->m_menu));
}
