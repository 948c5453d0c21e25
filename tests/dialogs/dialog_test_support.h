// Helpers for the dialog tests: the shipped installation tree as the program's root,
// children of a window by type, typing and clicking as a user would, and reading the
// screen.
#pragma once

#include <functional>
#include <vector>

#include <wx/image.h>
#include <wx/spinctrl.h>
#include <wx/window.h>

#include "screen_grab.h"
#include "test_installation.h"

// The window's children of type T, in creation order.
template <typename T>
std::vector<T*> ChildrenOf(wxWindow* window) {
  std::vector<T*> found;
  for (wxWindow* child : window->GetChildren()) {
    if (T* typed = dynamic_cast<T*>(child)) found.push_back(typed);
  }
  return found;
}

// Replaces the text of a spin control as typing does, then lets GTK commit it as it does
// when the field loses the focus.
void TypeInto(wxSpinCtrl* spin, const wxString& text);

// A click on the child button with this id, as the button sends it.
void ClickButton(wxWindow* parent, wxWindowID id);

// Handles events until the condition holds or the time is up; returns the condition.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 3000);

// What ShowAndPressEscape returns when Escape left the dialog open.
constexpr int kStillOpen = -7;
// Calls show, which shows a modal dialog, and once the dialog is up presses Escape on
// the real keyboard with the dialog focused; show's result (the dialog's return code),
// or kStillOpen when the key did not end the dialog within a few seconds.
int ShowAndPressEscape(const std::function<int()>& show);
