// Notices a page whose scripts hold the renderer too long. A script that never ends
// blocks the thread that renders, so nothing there can stop it: the watchdog calls back
// on a thread of its own once the armed page has run past its time.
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

  // seconds 0: never calls back.
  ScriptWatchdog(int seconds, Expired expired);
  virtual ~ScriptWatchdog();
  ScriptWatchdog(const ScriptWatchdog&) = delete;
  ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

  // The page starts rendering with its scripts.
  void Arm(size_t page);
  // The page is done.
  void Disarm();

 private:
  void Watch();

  std::chrono::seconds limit_;
  Expired expired_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool armed_ = false;
  bool stopping_ = false;
  size_t page_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  std::thread thread_;
};
