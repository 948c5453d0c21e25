// An integer spin control that keeps what the user typed. GTK rewrites the text of a
// spin button whenever it commits it (focus leaving, Enter, a step): text that is not a
// number becomes the old value and numbers outside the range are clamped, so a reader of
// the text would store something nobody typed. Here such text stays in the field, and
// the value stays what it was, until the user corrects it.
#pragma once

#include <wx/spinctrl.h>

class TypedSpinCtrl : public wxSpinCtrl {
 public:
  TypedSpinCtrl(wxWindow* parent, wxWindowID id, int minimum, int maximum, int initial);

  using wxSpinCtrl::SetValue;
  // Also lets GTK show the number again when the field held text it kept.
  void SetValue(int value);

  GTKInputResult GTKInput(double* value) const override;
  bool GTKOutput(wxString* text) const override;

 private:
  // Set when the text being committed is kept; the next output leaves it as it is.
  mutable bool keep_text_ = false;
};
