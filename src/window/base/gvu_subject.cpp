#include <window/base/gvu_subject.h>

#include <window/base/gvu_observer.h>

GvuSubject::~GvuSubject() = default;

void GvuSubject::Attach(GvuObserver* observer) { observers_.push_back(observer); }

void GvuSubject::Detach(GvuObserver* observer) { observers_.remove(observer); }

void GvuSubject::Notify(void* argument) {
  // A list iterator stays valid while entries are appended, and end() is read again on
  // every step, so an observer attached from inside Update is reached in this walk.
  for (auto it = observers_.begin(); it != observers_.end(); ++it) {
    (*it)->Update(this, argument);
  }
}
