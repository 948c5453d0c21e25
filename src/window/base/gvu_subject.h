// The sending half of the panel-to-panel notifications: a list of observers called in
// attach order. Observers are not owned.
#pragma once

#include <list>

class GvuObserver;

class GvuSubject {
 public:
  GvuSubject() = default;
  virtual ~GvuSubject();

  // Appends without a duplicate test: an observer attached twice is called twice.
  void Attach(GvuObserver* observer);
  // Removes every entry of the observer.
  void Detach(GvuObserver* observer);

  void SetCode(int code) { code_ = code; }
  int GetCode() const { return code_; }

  // Calls every observer's Update(this, argument); observers attached meanwhile are
  // called in the same walk.
  virtual void Notify(void* argument);

 private:
  int code_ = 0;
  std::list<GvuObserver*> observers_;
};
