/*
 * Holds one group's buttons in index order and the index of the selected one. Select writes the
 * buttons' checked_ directly and refreshes the previous and the new one.
 */
#include <window/base/pn_radio_group.h>

#include <window/base/pn_radio_button.h>

PnRadioGroup* PnRadioGroup::Add(PnRadioButton* button) {
  buttons_.push_back(button);
  button->SetIndex(count_++);
  button->SetGroup(this);
  return this;
}

void PnRadioGroup::Select(int index) {
  if (last_ >= 0) {
    buttons_[last_]->checked_ = false;
    buttons_[last_]->Refresh();
  }
  buttons_[index]->checked_ = true;
  buttons_[index]->Refresh();
  current_ = last_ = index;
}

void PnRadioGroup::SyncSelection() {
  for (int i = 0; i < count_; ++i) {
    if (buttons_[i]->IsChecked()) {
      current_ = last_ = i;
      // With no checked button, current_ and last_ keep their earlier values.
      return;
    }
  }
}
