#include "dialog_test_support.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/utils.h>

#include "common/app_util.h"

void UseStagedInstallation() { AppUtil::SetExePathForTesting(wxString(QBX_STAGE_DIR) + "/bin/quillbox"); }

void TypeInto(wxSpinCtrl* spin, const wxString& text) {
  GtkWidget* widget = static_cast<GtkWidget*>(spin->GetHandle());
  gtk_entry_set_text(GTK_ENTRY(widget), text.utf8_str());
  gtk_spin_button_update(GTK_SPIN_BUTTON(widget));
}

void ClickButton(wxWindow* parent, wxWindowID id) {
  wxWindow* button = parent->FindWindow(id);
  ASSERT_NE(button, nullptr) << "no button " << id;
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 10) {
    if (condition()) return true;
    wxYield();
    wxTheApp->ProcessIdle();
    wxMilliSleep(10);
  }
  return condition();
}

wxImage GrabScreen(const wxRect& rect) {
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rect.x, rect.y,
                                                 rect.width, rect.height);
  wxImage image(rect.width, rect.height);
  if (!pixbuf) return image;
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x) {
      const guchar* p = pixels + y * stride + x * channels;
      image.SetRGB(x, y, p[0], p[1], p[2]);
    }
  }
  g_object_unref(pixbuf);
  return image;
}
