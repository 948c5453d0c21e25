#include "script_watchdog.h"

#include <utility>

ScriptWatchdog::ScriptWatchdog(int seconds, Expired expired)
    : limit_(seconds), expired_(std::move(expired)) {
  if (seconds > 0) thread_ = std::thread(&ScriptWatchdog::Watch, this);
}

ScriptWatchdog::~ScriptWatchdog() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ScriptWatchdog::Arm(size_t page) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = true;
    page_ = page;
    deadline_ = std::chrono::steady_clock::now() + limit_;
  }
  changed_.notify_all();
}

void ScriptWatchdog::Disarm() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    armed_ = false;
  }
  changed_.notify_all();
}

void ScriptWatchdog::Watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (!armed_) {
      changed_.wait(lock);
    } else if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ &&
               !stopping_ && std::chrono::steady_clock::now() >= deadline_) {
      armed_ = false;
      const size_t page = page_;
      lock.unlock();
      expired_(page);
      lock.lock();
    }
  }
}
