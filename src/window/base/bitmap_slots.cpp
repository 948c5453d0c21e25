/*
 * Keeps owned picture pointers in slots and deletes a replaced picture only when no other slot
 * still points at it; the destructor empties every slot by the same rule.
 */
#include <window/base/bitmap_slots.h>

#include <wx/bitmap.h>

#include <common/qbx_assert.h>

BitmapSlots::~BitmapSlots() {
  for (int i = 0; i < GetCount(); ++i) Set(i, nullptr);
}

wxBitmap* BitmapSlots::Get(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return slots_[index];
}

void BitmapSlots::Set(int index, wxBitmap* bitmap) {
  QBX_ASSERT(index >= 0 && index < GetCount());
  wxBitmap* previous = slots_[index];
  slots_[index] = bitmap;
  // Example: slots 0 and 1 hold P; Set(0, Q) keeps P for slot 1, and a later Set(1, nullptr)
  // deletes it.
  if (previous && previous != bitmap && !HeldElsewhere(previous, index)) delete previous;
}

bool BitmapSlots::HeldElsewhere(const wxBitmap* bitmap, int index) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (i != index && slots_[i] == bitmap) return true;
  }
  return false;
}
