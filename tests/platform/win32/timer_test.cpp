// Timers on the virtual clock: due times, order, replacement, one-shot use,
// thread timers, coalescing and the clock itself.
#include "platform/win32/window_test_support.h"

#include <utility>
#include <vector>

namespace standin::testing {
namespace {

class TimerTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    m_start = GetTickCount();
    // Every WM_TIMER is noted with its identifier and virtual time.
    recorder.SetAnswer([this](HWND hwnd, UINT message, WPARAM wParam,
                              LPARAM) -> std::optional<LRESULT> {
      if (message != WM_TIMER) return std::nullopt;
      m_fired.emplace_back(wParam, GetTickCount() - m_start);
      if (m_onTimer) m_onTimer(hwnd, wParam);
      return 0;
    });
  }

  using Firing = std::pair<WPARAM, DWORD>;  // timer id, ms since the start
  DWORD m_start = 0;
  std::vector<Firing> m_fired;
  std::function<void(HWND, WPARAM)> m_onTimer;
};

TEST_F(TimerTest, TimersFireAtTheirVirtualTimesInDueOrder) {
  HWND hwnd = Create("w", WS_POPUP);
  SetTimer(hwnd, 1, 100, nullptr);
  SetTimer(hwnd, 2, 150, nullptr);
  standin::AdvanceClock(99);
  EXPECT_TRUE(m_fired.empty());
  standin::AdvanceClock(201);
  // At 300 both are due; the earlier-created timer comes first.
  EXPECT_EQ(m_fired, (std::vector<Firing>{{1, 100}, {2, 150}, {1, 200}, {1, 300}, {2, 300}}));
  EXPECT_EQ(GetTickCount() - m_start, 300u);
}

TEST_F(TimerTest, SettingAnExistingTimerReplacesAndRestartsIt) {
  HWND hwnd = Create("w", WS_POPUP);
  EXPECT_EQ(SetTimer(hwnd, 1141, 500, nullptr), 1141u);
  standin::AdvanceClock(400);
  // Re-armed at 400 with the full interval: no expiry at 500.
  EXPECT_EQ(SetTimer(hwnd, 1141, 500, nullptr), 1141u);
  standin::AdvanceClock(499);
  EXPECT_TRUE(m_fired.empty());
  standin::AdvanceClock(1);
  EXPECT_EQ(m_fired, (std::vector<Firing>{{1141, 900}}));
  // Only one timer exists: killing it once is enough.
  EXPECT_TRUE(KillTimer(hwnd, 1141));
  SetLastError(kSentinel);
  EXPECT_FALSE(KillTimer(hwnd, 1141));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(TimerTest, KillingTheTimerInsideWmTimerMakesItOneShot) {
  HWND hwnd = Create("w", WS_POPUP);
  m_onTimer = [](HWND h, WPARAM id) { KillTimer(h, id); };
  SetTimer(hwnd, 1141, 500, nullptr);
  SetTimer(hwnd, 7, 300, nullptr);
  standin::AdvanceClock(2000);
  EXPECT_EQ(m_fired, (std::vector<Firing>{{7, 300}, {1141, 500}}));
}

TEST_F(TimerTest, AReplacedTimerThatWasPendingIsNotDelivered) {
  HWND hwnd = Create("w", WS_POPUP);
  SetTimer(hwnd, 1, 100, nullptr);
  SetTimer(hwnd, 2, 100, nullptr);
  // Timer 1's handler re-arms timer 2, which expired at the same moment.
  m_onTimer = [](HWND h, WPARAM id) {
    if (id == 1) {
      KillTimer(h, 1);
      SetTimer(h, 2, 100, nullptr);
    } else {
      KillTimer(h, 2);
    }
  };
  standin::AdvanceClock(300);
  EXPECT_EQ(m_fired, (std::vector<Firing>{{1, 100}, {2, 200}}));
}

TEST_F(TimerTest, ThreadTimersGetTheirOwnIdentifiersAndProcedures) {
  static std::vector<std::pair<UINT_PTR, DWORD>> s_calls;
  s_calls.clear();
  struct Proc {
    static void CALLBACK OnTimer(HWND hwnd, UINT message, UINT_PTR id, DWORD time) {
      EXPECT_EQ(hwnd, nullptr);
      EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
      s_calls.emplace_back(id, time);
    }
  };
  const UINT_PTR first = SetTimer(nullptr, 0, 100, Proc::OnTimer);
  const UINT_PTR second = SetTimer(nullptr, 0, 100, Proc::OnTimer);
  ASSERT_NE(first, 0u);
  EXPECT_NE(second, first);
  // Naming an existing thread timer replaces it.
  EXPECT_EQ(SetTimer(nullptr, second, 250, Proc::OnTimer), second);
  // An unknown identifier is ignored: a new timer is made.
  const UINT_PTR third = SetTimer(nullptr, 12345, 1000, Proc::OnTimer);
  EXPECT_NE(third, 12345u);
  standin::AdvanceClock(250);
  EXPECT_EQ(s_calls, (std::vector<std::pair<UINT_PTR, DWORD>>{
                         {first, m_start + 100}, {first, m_start + 200}, {second, m_start + 250}}));
  EXPECT_TRUE(KillTimer(nullptr, first));
  EXPECT_TRUE(KillTimer(nullptr, second));
  EXPECT_TRUE(KillTimer(nullptr, third));
}

TEST_F(TimerTest, PeriodsThatPassWhilePendingCoalesce) {
  HWND busy = Create("busy", WS_POPUP);
  HWND waiter = Create("waiter", WS_POPUP);
  SetTimer(busy, 1, 10, nullptr);
  SetTimer(waiter, 2, 35, nullptr);
  // Waiting for the waiter's message alone lets the busy timer expire three
  // times without being retrieved.
  MSG msg;
  ASSERT_EQ(GetMessageA(&msg, waiter, 0, 0), 1);
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_EQ(GetTickCount() - m_start, 35u);
  int pending = 0;
  while (PeekMessageA(&msg, busy, WM_TIMER, WM_TIMER, PM_REMOVE)) ++pending;
  EXPECT_EQ(pending, 1);
  // Its period kept running from its expiries: next at 40.
  KillTimer(waiter, 2);
  standin::AdvanceClock(5);
  EXPECT_EQ(m_fired, (std::vector<Firing>{{1, 40}}));
}

TEST_F(TimerTest, IntervalsAreClampedAndBadWindowsRefused) {
  HWND hwnd = Create("w", WS_POPUP);
  SetTimer(hwnd, 1, 1, nullptr);  // below USER_TIMER_MINIMUM
  standin::AdvanceClock(10);
  EXPECT_EQ(m_fired, (std::vector<Firing>{{1, 10}}));
  SetLastError(kSentinel);
  EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x1234), 1, 100, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(TimerTest, ADestroyedWindowTakesItsTimersAlong) {
  HWND hwnd = Create("w", WS_POPUP);
  SetTimer(hwnd, 1, 100, nullptr);
  DestroyWindow(hwnd);
  standin::AdvanceClock(500);
  EXPECT_TRUE(m_fired.empty());
  EXPECT_FALSE(KillTimer(hwnd, 1));
}

TEST_F(TimerTest, MessagesPostedByATimerRunAtItsTime) {
  HWND hwnd = Create("w", WS_POPUP);
  std::vector<DWORD> userTimes;
  recorder.SetAnswer([&](HWND h, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_TIMER) {
      KillTimer(h, wParam);
      PostMessageA(h, WM_USER, 0, 0);
      return 0;
    }
    if (message == WM_USER) userTimes.push_back(GetTickCount() - m_start);
    return std::nullopt;
  });
  SetTimer(hwnd, 1, 120, nullptr);
  standin::AdvanceClock(1000);
  EXPECT_EQ(userTimes, (std::vector<DWORD>{120}));
}

TEST_F(TimerTest, TheClockCanFollowRealTimeAndStopAgain) {
  EXPECT_FALSE(standin::IsFollowingRealTime());
  const DWORD before = GetTickCount();
  standin::FollowRealTime(true);
  EXPECT_TRUE(standin::IsFollowingRealTime());
  EXPECT_GE(GetTickCount(), before);  // never backwards
  standin::FollowRealTime(false);
  const DWORD frozen = GetTickCount();
  EXPECT_EQ(GetTickCount(), frozen);
  EXPECT_EQ(timeGetTime(), frozen);
}

}  // namespace
}  // namespace standin::testing
