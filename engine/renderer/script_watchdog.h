// Notices a page whose scripts hold the renderer too long. A script that never ends
// blocks the thread that renders, so nothing there can stop it: the watchdog calls back
// on a thread of its own once the armed page has run past its time. Disarming and
// expiring exclude each other: the call back runs under the watchdog's lock, so a page
// disarmed in time never expires, and Disarm waits for an expiry already on its way (in
// the renderer that expiry starts the process over, so Disarm never returns then).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

class ScriptWatchdog {
 public:
  using Expired = std::function<void(size_t page)>;

  // limit 0: never calls back. expired must not arm or disarm this watchdog.
  ScriptWatchdog(std::chrono::milliseconds limit, Expired expired);
  virtual ~ScriptWatchdog();
  ScriptWatchdog(const ScriptWatchdog&) = delete;
  ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

  // The page starts rendering with its scripts.
  void Arm(size_t page);
  // The page is done. Once this returns, the page's expiry has either run already or
  // never will.
  void Disarm();

 private:
  void Watch();

  std::chrono::milliseconds limit_;
  Expired expired_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool armed_ = false;
  bool stopping_ = false;
  size_t page_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  std::thread thread_;
};
