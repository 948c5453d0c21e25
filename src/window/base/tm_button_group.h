// Keeps exactly one of its toggle buttons selected once one is. Not a window; the
// buttons are not owned (they are child windows of their panel).
#pragma once

#include <vector>

class TmButton;

class TmButtonGroup {
 public:
  TmButtonGroup() = default;

  // Appends the button with the next index; selects nothing. Returns the group.
  TmButtonGroup* Add(TmButton* button);
  // Unselects the selected button and selects the one at index, repainting both; sends
  // no event. An index outside the group changes nothing.
  void Select(int index);
  // Adopts the first button whose flag is set; keeps the selection when none is.
  void SyncFromButtons();

  // Null for an index outside the group (and for an empty group or no selection).
  TmButton* GetAt(int index) const;
  TmButton* GetFirst() const { return GetAt(0); }
  TmButton* GetLast() const { return GetAt(count_ - 1); }
  TmButton* GetSelectedButton() const { return GetAt(selected_); }
  int GetSelection() const { return selected_; }
  int GetCount() const { return count_; }

 private:
  int selected_ = -1;
  std::vector<TmButton*> buttons_;
  int count_ = 0;
};
