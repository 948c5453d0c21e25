#include <engine/renderer/script_watchdog.h>

#include <utility>

ScriptWatchdog::ScriptWatchdog(std::chrono::milliseconds limit, Expired expired)
    : limit_(limit), expired_(std::move(expired)) {
  if (limit.count() > 0) thread_ = std::thread(&ScriptWatchdog::Watch, this);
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
      // Under the lock: a Disarm that comes now waits, so a page that finished at its
      // deadline is never reported and then rendered again.
      armed_ = false;
      expired_(page_);
    }
  }
}
