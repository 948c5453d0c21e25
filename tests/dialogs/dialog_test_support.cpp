/*
 * Implements the helpers the dialog tests share: writing into a GTK spin entry directly, sending a
 * button's click as a command event, pumping the event loop until a condition holds, and pressing
 * a real Escape key on whatever modal dialog is up. ShowAndPressEscape depends on its 100 ms timer
 * firing inside the modal loop that `show` runs, so all the key work happens on timer ticks while
 * `show` is blocked. The tick counter only advances once ModalDialog finds a shown modal dialog,
 * which keeps slow start-up from eating into the delays.
 */
#include "dialog_test_support.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "x_input.h"

// The text goes straight into the GTK entry and bypasses wx, so the field holds exactly what was
// typed; gtk_spin_button_update then commits it, which is where GTK clamps an out-of-range value
// or turns an empty field into the minimum.
void TypeInto(wxSpinCtrl* spin, const wxString& text) {
  GtkWidget* widget = static_cast<GtkWidget*>(spin->GetHandle());
  gtk_entry_set_text(GTK_ENTRY(widget), text.utf8_str());
  gtk_spin_button_update(GTK_SPIN_BUTTON(widget));
}

// The event carries the button's id and the button as its object, and the button processes it
// itself, so it travels up to the parent's handlers as a real click would; a missing id stops the
// calling test through ASSERT_NE.
void ClickButton(wxWindow* parent, wxWindowID id) {
  wxWindow* button = parent->FindWindow(id);
  ASSERT_NE(button, nullptr) << "no button " << id;
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
}

// Polls in 10 ms steps, so the default 3000 ms gives about 300 checks. The condition is tested
// once more after the loop, so a condition that turns true during the last sleep still counts.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 10) {
    if (condition()) return true;
    wxYield();
    wxTheApp->ProcessIdle();
    wxMilliSleep(10);
  }
  return condition();
}

namespace {
// Returns the first top-level window that is a wxDialog, is modal and is shown; a dialog that is
// merely shown, or one not yet mapped, is passed over.
wxDialog* ModalDialog() {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = wxDynamicCast(window, wxDialog);
    if (dialog != nullptr && dialog->IsModal() && dialog->IsShown()) return dialog;
  }
  return nullptr;
}
}  // namespace

// The XInput handle must open before any key can be sent; if it fails, the tick that presses
// Escape is skipped and the dialog is later ended with kStillOpen.
int ShowAndPressEscape(const std::function<int()>& show) {
  XInput input;
  EXPECT_TRUE(input.ok());
  int ticks = 0;
  bool pressed = false;
  wxTimer timer;
  // Ticks are counted only while a modal dialog is up. Tick 1 raises it and puts the pointer 8
  // pixels below its top centre; tick 5, about 400 ms later, presses Escape; tick 40, about 3.9 s
  // after the first, ends the dialog with kStillOpen.
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxDialog* dialog = ModalDialog();
    if (dialog == nullptr) return;
    ++ticks;
    if (ticks == 1) {
      // Focused as a click would focus it, with the pointer resting on it.
      dialog->Raise();
      const wxRect rect = dialog->GetScreenRect();
      input.MoveTo(rect.x + rect.width / 2, rect.y + 8);
    } else if (ticks == 5 && input.ok()) {
      input.Key(XK_Escape);
      pressed = true;
    } else if (ticks == 40) {
      dialog->EndModal(kStillOpen);
    }
  });
  timer.Start(100);
  // `show` blocks in the modal loop; the timer fires from inside that loop, and it is stopped
  // before the lambda's captured locals go out of scope.
  const int result = show();
  timer.Stop();
  // pressed stays false if no modal dialog was ever found or if XInput failed, so either case is
  // reported here.
  EXPECT_TRUE(pressed) << "the dialog never came up";
  return result;
}
