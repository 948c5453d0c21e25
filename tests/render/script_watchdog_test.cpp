// The script watchdog on its own: it calls back once for a page that runs past its time,
// never for a page disarmed in time, and a Disarm that meets an expiry on its way waits
// for it, so a page finished at its deadline is never both reported and started over.
#include <engine/renderer/script_watchdog.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {
using namespace std::chrono_literals;

// Waits up to a few seconds for the flag.
bool Eventually(const std::atomic<bool>& flag) {
  for (int i = 0; i < 500 && !flag; ++i) std::this_thread::sleep_for(10ms);
  return flag;
}
}  // namespace

TEST(ScriptWatchdog, ExpiresOnceForTheArmedPageAndNeverForADisarmedOne) {
  std::mutex mutex;
  std::vector<size_t> expired;
  std::atomic<bool> any{false};
  ScriptWatchdog watchdog(200ms, [&](size_t page) {
    std::lock_guard<std::mutex> lock(mutex);
    expired.push_back(page);
    any = true;
  });
  watchdog.Arm(3);
  watchdog.Disarm();
  std::this_thread::sleep_for(300ms);
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(expired.empty());
  }
  watchdog.Arm(7);
  ASSERT_TRUE(Eventually(any));
  std::this_thread::sleep_for(300ms);
  watchdog.Disarm();
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(expired, std::vector<size_t>{7});
}

TEST(ScriptWatchdog, NoLimitNeverExpires) {
  std::atomic<bool> any{false};
  ScriptWatchdog watchdog(0ms, [&](size_t) { any = true; });
  watchdog.Arm(1);
  std::this_thread::sleep_for(200ms);
  watchdog.Disarm();
  EXPECT_FALSE(any);
}

// The page finishes just as its deadline passes: the expiry has begun (in the renderer,
// the start-over) when the rendering thread disarms. Disarm must not return before the
// expiry is through, or the page would be reported and then rendered again.
TEST(ScriptWatchdog, DisarmWaitsForAnExpiryOnItsWay) {
  std::atomic<bool> entered{false};
  std::atomic<bool> through{false};
  ScriptWatchdog watchdog(50ms, [&](size_t) {
    entered = true;
    std::this_thread::sleep_for(300ms);
    through = true;
  });
  watchdog.Arm(0);
  ASSERT_TRUE(Eventually(entered));
  watchdog.Disarm();
  EXPECT_TRUE(through);
}

// Pages finishing around their deadline, many times over: an expiry either comes before
// Disarm returns or not at all.
TEST(ScriptWatchdog, NoExpiryAfterDisarmAtTheDeadline) {
  std::atomic<bool> disarmed{false};
  std::atomic<int> late{0};
  std::atomic<int> expiries{0};
  ScriptWatchdog watchdog(2ms, [&](size_t) {
    ++expiries;
    std::this_thread::sleep_for(100us);
    if (disarmed) ++late;
  });
  for (int i = 0; i < 300; ++i) {
    disarmed = false;
    watchdog.Arm(static_cast<size_t>(i));
    std::this_thread::sleep_for(std::chrono::microseconds(1500 + (i % 10) * 100));
    watchdog.Disarm();
    disarmed = true;
    std::this_thread::sleep_for(200us);
  }
  EXPECT_EQ(late, 0) << "of " << expiries << " expiries";
}
