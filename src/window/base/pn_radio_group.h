// Makes a set of radio buttons mutually exclusive. Not a window; the buttons are not
// owned (they are child windows of their panel).
#pragma once

#include <vector>

class PnRadioButton;

class PnRadioGroup {
 public:
  PnRadioGroup() = default;

  // Appends the button with the next index; checks and unchecks nothing.
  PnRadioGroup* Add(PnRadioButton* button);
  // Unchecks the previous selection and checks the button at index; sends no event.
  void Select(int index);
  // Adopts the first checked button as the selection; unchecks nothing.
  void SyncSelection();

  // Plain look-ups without range checks.
  PnRadioButton* GetAt(int index) const { return buttons_[index]; }
  PnRadioButton* GetFirst() const { return buttons_[0]; }
  PnRadioButton* GetLast() const { return buttons_[count_ - 1]; }
  PnRadioButton* GetSelectedButton() const { return buttons_[current_]; }

 private:
  int current_ = -1;
  int last_ = -1;
  std::vector<PnRadioButton*> buttons_;
  int count_ = 0;
};
