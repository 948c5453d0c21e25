/*
 * Implements EventLog as a mutex-guarded vector: every Add wakes the waiters on one condition
 * variable, and each waiter rechecks its predicate. RunDriven runs the script on a second thread
 * while the calling thread runs a GUI event loop. A 5 ms timer on the GUI thread calls the probe,
 * and it ends the loop once the script has finished.
 */
#include "driven_input.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <wx/evtloop.h>
#include <wx/timer.h>

void EventLog::Add(const std::string& entry) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.push_back(entry);
  }
  // The notify comes after unlocking, so woken waiters can take the mutex at once.
  changed_.notify_all();
}

std::vector<std::string> EventLog::Entries() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_;
}

size_t EventLog::Size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.size();
}

bool EventLog::WaitFor(const std::string& entry, size_t from, int timeout_ms) const {
  return WaitUntil(
      [&](const std::vector<std::string>& entries) {
        for (size_t i = from; i < entries.size(); ++i) {
          if (entries[i] == entry) return true;
        }
        return false;
      },
      timeout_ms);
}

bool EventLog::WaitUntil(const std::function<bool(const std::vector<std::string>&)>& holds,
                         int timeout_ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // With a predicate, wait_for checks it before waiting, so an entry already present returns true
  // at once.
  return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                           [&] { return holds(entries_); });
}

std::string EventLog::Since(size_t from) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string joined;
  for (size_t i = from; i < entries_.size(); ++i) {
    if (!joined.empty()) joined += ' ';
    joined += entries_[i];
  }
  return joined;
}

void RunDriven(const std::function<void()>& script, const std::function<void()>& probe) {
  std::atomic<bool> done{false};
  wxGUIEventLoop loop;
  wxTimer ticker;
  ticker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (probe) probe();
    // Only this loop's own level may end it (a nested popup or dialog must have closed).
    if (done && wxEventLoopBase::GetActive() == &loop && loop.IsRunning()) loop.ScheduleExit();
  });
  std::thread driver([&] {
    script();
    done = true;
  });
  ticker.Start(5);
  loop.Run();
  ticker.Stop();
  // The join comes after the loop, so the script thread has finished before done, loop and the
  // script go out of scope.
  driver.join();
}
