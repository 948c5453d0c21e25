/*
 * Keeps the buttons in the order they were added and tracks the selected index. Each button is
 * told its index and its group, so that it can reach the group again.
 */
#include <window/base/tm_button_group.h>

#include <window/base/tm_button.h>

TmButtonGroup* TmButtonGroup::Add(TmButton* button) {
  buttons_.push_back(button);
  // Indexes start at 0 and match the buttons' positions in buttons_.
  button->SetIndex(count_++);
  button->SetGroup(this);
  return this;
}

void TmButtonGroup::Select(int index) {
  TmButton* chosen = GetAt(index);
  if (!chosen) return;
  if (TmButton* previous = GetSelectedButton()) {
    previous->SetSelectedFlag(false);
    previous->Refresh(true);
  }
  chosen->SetSelectedFlag(true);
  selected_ = index;
  chosen->Refresh(true);
}

void TmButtonGroup::SyncFromButtons() {
  for (int i = 0; i < count_; ++i) {
    if (buttons_[i]->IsSelected()) {
      selected_ = i;
      return;
    }
  }
}

TmButton* TmButtonGroup::GetAt(int index) const {
  if (index < 0 || index >= count_) return nullptr;
  return buttons_[index];
}
