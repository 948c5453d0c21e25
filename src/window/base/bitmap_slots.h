// A fixed number of owned picture slots. One picture may fill several slots: it is
// deleted once, when no slot holds it any more.
#pragma once

#include <vector>

class wxBitmap;

class BitmapSlots {
 public:
  explicit BitmapSlots(int count) : slots_(count, nullptr) {}
  ~BitmapSlots();
  BitmapSlots(const BitmapSlots&) = delete;
  BitmapSlots& operator=(const BitmapSlots&) = delete;

  int GetCount() const { return static_cast<int>(slots_.size()); }
  // Null for an empty slot or an index outside the slots.
  wxBitmap* Get(int index) const;
  // Takes the picture over; the one it replaces is deleted unless another slot still
  // holds it. The index must lie inside the slots.
  void Set(int index, wxBitmap* bitmap);

 private:
  bool HeldElsewhere(const wxBitmap* bitmap, int index) const;

  std::vector<wxBitmap*> slots_;
};
