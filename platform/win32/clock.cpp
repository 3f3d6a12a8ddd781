// The virtual clock and the stand-in's stepping of it through timer
// expiries.
#include "win32/clock.h"

#include "win32/internal/window_system.h"
#include "win32/message.h"

#include <chrono>

namespace {

struct Clock {
  std::uint64_t virtualNow = 0;
  bool followReal = false;
  std::chrono::steady_clock::time_point anchor{};
  std::uint64_t anchorValue = 0;
};

Clock& clock_state() {
  static Clock* c = new Clock();
  return *c;
}

std::uint64_t real_elapsed_ms(const Clock& c) {
  const auto elapsed = std::chrono::steady_clock::now() - c.anchor;
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace

namespace standin::internal {

std::uint64_t now_ms() {
  const Clock& c = clock_state();
  return c.followReal ? c.anchorValue + real_elapsed_ms(c) : c.virtualNow;
}

void set_now_ms(std::uint64_t ms) {
  Clock& c = clock_state();
  if (c.followReal) {
    c.anchorValue = ms;
    c.anchor = std::chrono::steady_clock::now();
  } else {
    c.virtualNow = ms;
  }
}

void reset_clock_mode() { standin::FollowRealTime(false); }

}  // namespace standin::internal

extern "C" DWORD GetTickCount() { return static_cast<DWORD>(standin::internal::now_ms()); }

extern "C" DWORD timeGetTime() { return GetTickCount(); }

namespace standin {

void AdvanceClock(DWORD ms) {
  using namespace internal;
  const std::uint64_t target = now_ms() + ms;
  RunPendingMessages();
  for (;;) {
    const auto next = next_timer_due();
    if (!next || *next > target || now_ms() >= target) break;
    if (*next > now_ms()) set_now_ms(*next);
    RunPendingMessages();
  }
  if (now_ms() < target) set_now_ms(target);
  RunPendingMessages();
}

void FollowRealTime(bool follow) {
  Clock& c = clock_state();
  if (follow == c.followReal) return;
  if (follow) {
    c.anchorValue = c.virtualNow;
    c.anchor = std::chrono::steady_clock::now();
    c.followReal = true;
  } else {
    c.virtualNow = internal::now_ms();
    c.followReal = false;
  }
}

bool IsFollowingRealTime() { return clock_state().followReal; }

}  // namespace standin
