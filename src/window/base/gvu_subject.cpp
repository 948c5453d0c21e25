#include <window/base/gvu_subject.h>

#include <algorithm>

#include <window/base/gvu_observer.h>

GvuSubject::~GvuSubject() = default;

void GvuSubject::Attach(GvuObserver* observer) { observers_.push_back(observer); }

void GvuSubject::Detach(GvuObserver* observer) {
  GvuObserver* const emptied = nullptr;
  // Erasing an entry would invalidate the iterator of a walk standing on it.
  if (walks_ > 0) std::replace(observers_.begin(), observers_.end(), observer, emptied);
  else observers_.remove(observer);
}

void GvuSubject::Notify(void* argument) {
  ++walks_;
  // A list iterator stays valid while entries are appended, and end() is read again on
  // every step, so an observer attached from inside Update is reached in this walk.
  for (auto it = observers_.begin(); it != observers_.end(); ++it) {
    if (*it != nullptr) (*it)->Update(this, argument);
  }
  // The last walk out drops the entries Detach emptied meanwhile.
  if (--walks_ == 0) observers_.remove(nullptr);
}
