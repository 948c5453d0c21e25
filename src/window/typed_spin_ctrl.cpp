/*
 * Keeps typed text in a GTK spin control when it is not a whole number within range. GTKInput
 * flags such text and leaves GTK's current value in place, and the next GTKOutput shows the
 * flagged text unchanged.
 */
#include <window/typed_spin_ctrl.h>

#include <gtk/gtk.h>

#include <common/string_util.h>

TypedSpinCtrl::TypedSpinCtrl(wxWindow* parent, wxWindowID id, int minimum, int maximum, int initial)
    : wxSpinCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                 minimum, maximum, initial) {}

void TypedSpinCtrl::SetValue(int value) {
  keep_text_ = false;
  wxSpinCtrl::SetValue(value);
}

wxSpinCtrl::GTKInputResult TypedSpinCtrl::GTKInput(double* value) const {
  int number = 0;
  if (StringUtil::ParseWholeNumber(GetTextValue(), &number) && number >= GetMin() &&
      number <= GetMax()) {
    keep_text_ = false;
    *value = number;
    return GTKInput_Converted;
  }
  // The value GTK holds, read without asking for input again.
  *value = gtk_spin_button_get_value(GTK_SPIN_BUTTON(GetHandle()));
  // Example: typing 150 with a maximum of 100 keeps the old value, and the field goes on showing
  // 150.
  keep_text_ = true;
  return GTKInput_Converted;
}

bool TypedSpinCtrl::GTKOutput(wxString* text) const {
  if (!keep_text_) return wxSpinCtrl::GTKOutput(text);
  keep_text_ = false;
  *text = GetTextValue();
  return true;
}
