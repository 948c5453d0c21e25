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
  // Removes every entry of the observer. During a Notify (from inside an Update) the
  // entries are only emptied, so the walk goes on safely and never calls it again.
  void Detach(GvuObserver* observer);

  void SetCode(int code) { code_ = code; }
  int GetCode() const { return code_; }

  // Calls every observer's Update(this, argument); observers attached meanwhile are
  // called in the same walk, observers detached meanwhile are not called after it.
  virtual void Notify(void* argument);

 private:
  int code_ = 0;
  std::list<GvuObserver*> observers_;
  // Walks of Notify under way (an Update may notify this subject again).
  int walks_ = 0;
};
