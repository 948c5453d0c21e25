// The receiving half of the panel-to-panel notifications.
#pragma once

class GvuSubject;

class GvuObserver {
 public:
  virtual ~GvuObserver();
  // Called synchronously by the subject's Notify; the subject's GetCode tells which
  // notification this is.
  virtual void Update(GvuSubject* subject, void* argument) = 0;
};
