// Driving GUI tests from a thread of their own: the GUI thread runs an event loop (and
// whatever nested loops the windows start: popup menus, modal dialogs) while a script
// thread sends real input and waits for what the GUI thread reports in an EventLog.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// What the GUI thread saw, in order; read by the script thread.
class EventLog {
 public:
  void Add(const std::string& entry);
  std::vector<std::string> Entries() const;
  size_t Size() const;
  // Waits until the entry appears at an index of at least `from`; false after the
  // timeout.
  bool WaitFor(const std::string& entry, size_t from = 0, int timeout_ms = 5000) const;
  // Waits until the predicate holds for the entries; false after the timeout.
  bool WaitUntil(const std::function<bool(const std::vector<std::string>&)>& holds,
                 int timeout_ms = 5000) const;
  // The entries from index `from` on, joined by blanks (for failure messages and
  // comparisons).
  std::string Since(size_t from) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::string> entries_;
};

// Runs the script on a thread while the GUI thread runs an event loop, and calls the
// probe on the GUI thread every few milliseconds (also inside nested loops). Returns
// once the script has returned and the GUI thread is back in this loop.
void RunDriven(const std::function<void()>& script, const std::function<void()>& probe);
