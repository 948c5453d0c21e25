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
