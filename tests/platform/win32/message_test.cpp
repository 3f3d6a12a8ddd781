// Messages: sending and posting, retrieval order and filters, waiting in
// virtual time, dispatching, registered messages and WM_COPYDATA.
#include "platform/win32/window_test_support.h"

#include <cstring>
#include <string>
#include <vector>

namespace standin::testing {
namespace {

// Each test drives one thread's message queue and checks what comes out, either through the
// recorder, which notes the messages that reach the test windows, or by retrieving messages by
// hand. A test can give the recorder an answer function, which supplies results for chosen
// messages and may itself send, post or peek. Time is virtual: it moves when a test advances the
// clock or when GetMessageA waits, so timer results are exact. Tests that compare recorded
// messages clear the recorder after creating their windows, just before the step they examine.
class MessageTest : public WindowTest {};

TEST_F(MessageTest, SentMessagesNestAndReturnTheProceduresResult) {
  HWND outer = Create("outer", WS_POPUP);
  HWND inner = Create("inner", WS_POPUP);
  // The outer window gets 1 and sends 2 to the inner one, which returns its wParam; the outer
  // multiplies that by 10, giving 20. Had the inner call not finished before the outer one
  // returned, the product would be wrong.
  recorder.SetAnswer([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_USER) return std::nullopt;
    if (hwnd == outer) return SendMessageA(inner, WM_USER, wParam + 1, 0) * 10;
    // Inside a message sent by this thread, as every message here.
    EXPECT_FALSE(InSendMessage());
    EXPECT_EQ(standin::CurrentMessageSource(), standin::MessageSource::kSent);
    return static_cast<LRESULT>(wParam);
  });
  constexpr ExpectedMessage kNested[] = {
      {"outer", WM_USER, kSent | kWParam, 1},
      {"inner", WM_USER, kSent | kWParam, 2},
  };
  // Clearing here keeps anything recorded while the windows were created out of the exact
  // comparison below.
  recorder.Clear();
  EXPECT_EQ(SendMessageA(outer, WM_USER, 1, 0), 20);
  EXPECT_MESSAGES(recorder, kNested);
  // The source applies only while a message is being handled, so it must be back to none once the
  // outermost send has returned.
  EXPECT_EQ(standin::CurrentMessageSource(), standin::MessageSource::kNone);
}

TEST_F(MessageTest, PostedMessagesArriveInOrderThroughTheLoop) {
  HWND hwnd = Create("w", WS_POPUP);
  ASSERT_TRUE(PostMessageA(hwnd, WM_USER, 1, 10));
  ASSERT_TRUE(PostMessageA(hwnd, WM_USER + 1, 2, 20));
  // This message is counted in the 3 below but is missing from the expected list, so the count is
  // what shows that it was retrieved.
  ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_USER + 2, 3, 30));
  recorder.Clear();
  EXPECT_TRUE(recorder.Messages().empty());  // nothing before the loop runs
  // The thread message has no window to be dispatched to.
  EXPECT_EQ(standin::RunPendingMessages(), 3u);
  constexpr ExpectedMessage kPostedInOrder[] = {
      {"w", WM_USER, kPosted | kWParam | kLParam, 1, 10},
      {"w", WM_USER + 1, kPosted | kWParam | kLParam, 2, 20},
  };
  EXPECT_MESSAGES(recorder, kPostedInOrder);
}

TEST_F(MessageTest, PostingFailsWithTheReason) {
  HWND hwnd = Create("w", WS_POPUP);
  // The structure is valid and carries zero bytes, so the refusal of WM_COPYDATA comes from the
  // message itself and not from a bad payload.
  COPYDATASTRUCT data{1, 0, nullptr};
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas cannot capture; the window and the data pointer are
    // passed in as arguments instead.
    BOOL (*post)(HWND, LPARAM);
    DWORD error;
  };
  const Case kCases[] = {
      {"a stale window",
       [](HWND, LPARAM) { return PostMessageA(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0); },
       ERROR_INVALID_WINDOW_HANDLE},
      {"WM_COPYDATA can only be sent",
       [](HWND h, LPARAM p) { return PostMessageA(h, WM_COPYDATA, 0, p); },
       ERROR_MESSAGE_SYNC_ONLY},
      {"WM_SETTEXT can only be sent",
       [](HWND h, LPARAM) {
         return PostMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x"));
       },
       ERROR_MESSAGE_SYNC_ONLY},
      {"another thread",
       [](HWND, LPARAM) { return PostThreadMessageA(GetCurrentThreadId() + 1, WM_USER, 0, 0); },
       ERROR_INVALID_THREAD_ID},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Setting a known value before each call shows that the error read afterwards was set by that
    // call and not left by an earlier row.
    SetLastError(kSentinel);
    EXPECT_FALSE(c.post(hwnd, reinterpret_cast<LPARAM>(&data)));
    EXPECT_EQ(GetLastError(), c.error);
  }
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));  // nothing was queued
}

TEST_F(MessageTest, AFullQueueRefusesMorePosts) {
  // The queue holds 10000 posted messages: post number 10000 still succeeds and number 10001 is
  // refused. The assertion inside the loop stops the test at the first early refusal.
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0));
  SetLastError(kSentinel);
  EXPECT_FALSE(PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
  // Draining the queue makes room again, so the refusal is a passing state and not a lasting one.
  standin::RunPendingMessages();
  EXPECT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0));
}

TEST_F(MessageTest, RetrievalFollowsWin32Order) {
  HWND hwnd = Create("w", WS_POPUP | WS_VISIBLE);  // active, with the focus
  // Emptying the queue first keeps messages from creating and showing the window out of the order
  // being measured.
  standin::RunPendingMessages();
  // Keyboard input goes to the window with the focus, so the simulated key press below depends on
  // this.
  ASSERT_EQ(GetFocus(), hwnd);
  std::vector<UINT> order;
  // Timers 1 and 2 expire together; while timer 1 is handled, timer 2 is
  // pending and everything else is queued behind it, then retrieved by hand.
  recorder.SetAnswer([&](HWND h, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_TIMER || wParam != 1) return std::nullopt;
    // Win32 timers repeat until killed. With timer 1 gone, the WM_TIMER retrieved last belongs to
    // timer 2.
    KillTimer(h, 1);
    // The four sources are raised as paint, key, quit, post, but are expected back as post, key,
    // quit, paint. The result therefore reflects their priority and not the order in which they
    // were raised.
    InvalidateRect(h, nullptr, TRUE);
    standin::KeyDown('A');
    PostQuitMessage(3);
    PostMessageA(h, WM_USER, 0, 0);
    MSG msg;
    // The size is tested before peeking, so the loop ends after five messages without removing a
    // sixth.
    while (order.size() < 5 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      order.push_back(msg.message);
      if (msg.message == WM_PAINT) ValidateRect(h, nullptr);  // else it stays first
    }
    return 0;
  });
  SetTimer(hwnd, 1, 10, nullptr);
  SetTimer(hwnd, 2, 10, nullptr);
  // The handler runs inside this call, so the order is complete when it returns.
  standin::AdvanceClock(10);
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_KEYDOWN, WM_QUIT, WM_PAINT, WM_TIMER}));
}

TEST_F(MessageTest, PeekMessageFiltersByWindowRangeAndRemoval) {
  HWND parent = Create("parent", WS_POPUP);
  HWND child = Create("child", WS_CHILD, parent);
  HWND other = Create("other", WS_POPUP);
  // The wParam values 1, 2 and 3 identify the three queued messages, so a row can name the one it
  // expects by number alone.
  PostMessageA(other, WM_USER, 1, 0);
  PostMessageA(child, WM_USER + 5, 2, 0);
  PostThreadMessageA(GetCurrentThreadId(), WM_USER, 3, 0);
  struct Case {
    const char* name;
    HWND filter;
    UINT first;
    UINT last;
    WPARAM expected;  // 0: nothing
  };
  // Each row peeks without removing.
  const Case kCases[] = {
      {"any window", nullptr, 0, 0, 1},
      {"a parent takes its children's messages", parent, 0, 0, 2},
      {"thread messages only", reinterpret_cast<HWND>(-1), 0, 0, 3},
      {"a range", nullptr, WM_USER + 1, WM_USER + 9, 2},
      {"a range with nothing in it", nullptr, WM_APP, WM_APP + 1, 0},
      {"a window with nothing queued", Create("idle", WS_POPUP), 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MSG msg;
    // Filling the structure with a pattern makes a write visible: four bytes of 0xde read back as
    // 0xdededede in the message field.
    std::memset(&msg, 0xde, sizeof(msg));
    const BOOL found = PeekMessageA(&msg, c.filter, c.first, c.last, PM_NOREMOVE);
    EXPECT_EQ(found != FALSE, c.expected != 0);
    if (c.expected != 0) {
      EXPECT_EQ(msg.wParam, c.expected);
    } else {
      EXPECT_EQ(msg.message, 0xdededede);  // untouched
    }
  }
  MSG msg;
  // The child's message is removed through its parent. The second peek then finds nothing,
  // although messages 1 and 3 are still queued for other targets.
  ASSERT_TRUE(PeekMessageA(&msg, parent, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(&msg, parent, 0, 0, PM_REMOVE));
  SetLastError(kSentinel);
  EXPECT_FALSE(PeekMessageA(&msg, reinterpret_cast<HWND>(0x1234), 0, 0, PM_REMOVE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MessageTest, GetMessageWaitsInVirtualTime) {
  HWND hwnd = Create("w", WS_POPUP);
  const DWORD start = GetTickCount();
  SetTimer(hwnd, 7, 250, nullptr);
  MSG msg;
  // Nothing is queued, so the wait moves the clock to the next timer, 250 ms ahead, and returns
  // its message.
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(GetTickCount() - start, 250u);
  EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), start + 250);

  PostQuitMessage(5);
  // A running timer would always give the last GetMessageA below something to wait for, so it has
  // to go before that case.
  KillTimer(hwnd, 7);
  // The return value 0 stands for WM_QUIT, and the exit code travels in wParam.
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.wParam, 5u);

  // Nothing queued, no timer, no idle handler: the wait could never end.
  msg.message = kSentinel;
  SetLastError(kSentinel);
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  EXPECT_EQ(msg.message, kSentinel);
}

TEST_F(MessageTest, TheIdleHandlerFeedsAWaitingLoop) {
  HWND hwnd = Create("w", WS_POPUP);
  int calls = 0;
  // Returning true asks the loop to look again, even when nothing was posted. Calls 1 and 2 only
  // do that, call 3 posts the message, and call 4 returns false, which ends the second wait.
  standin::SetIdleHandler([&] {
    ++calls;
    if (calls == 3) {
      PostMessageA(hwnd, WM_USER, 42, 0);
      return true;
    }
    return calls < 3;
  });
  MSG msg;
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), 1);
  EXPECT_EQ(msg.wParam, 42u);
  EXPECT_EQ(calls, 3);
  // Once it has nothing more to give, the wait ends.
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), -1);
}

TEST_F(MessageTest, DispatchCallsOnlyRealTimerProcedures) {
  static int s_calls = 0;
  // The counter is static because the timer procedures cannot capture locals; resetting it keeps
  // repeated runs in one process independent.
  s_calls = 0;
  struct Procs {
    static void CALLBACK Real(HWND, UINT, UINT_PTR, DWORD) { ++s_calls; }
    // Adding 100 makes a wrong call distinguishable from a second run of the real procedure.
    static void CALLBACK Forged(HWND, UINT, UINT_PTR, DWORD) { s_calls += 100; }
  };
  // With no window, the requested identifier is ignored and the system chooses one, so the
  // returned value must be used.
  const UINT_PTR id = SetTimer(nullptr, 0, 50, Procs::Real);
  ASSERT_NE(id, 0u);
  // A WM_TIMER made up by someone else does not run arbitrary code.
  MSG forged{nullptr, WM_TIMER, id, reinterpret_cast<LPARAM>(&Procs::Forged), 0, {0, 0}};
  EXPECT_EQ(DispatchMessageA(&forged), 0);
  EXPECT_EQ(s_calls, 0);
  standin::AdvanceClock(50);
  EXPECT_EQ(s_calls, 1);
}

TEST_F(MessageTest, RegisteredMessagesShareOneIdentifierPerName) {
  const UINT hide = RegisterWindowMessageA("Quorvane/Vistamere/HideScope");
  EXPECT_GE(hide, 0xC000u);
  EXPECT_LE(hide, 0xFFFFu);
  // Names are compared without regard to case, so this spelling yields the same identifier.
  EXPECT_EQ(RegisterWindowMessageA("quorvane/vistamere/hidescope"), hide);
  const UINT refresh = RegisterWindowMessageA("AcadStatusBarButtonRefreshLayout");
  EXPECT_NE(refresh, hide);
  EXPECT_EQ(RegisterWindowMessageA("AcadStatusBarButtonRefreshLayout"), refresh);
  // Reset keeps them: a loaded module holds on to its identifiers.
  standin::ResetWindowSystem();
  EXPECT_EQ(RegisterWindowMessageA("Quorvane/Vistamere/HideScope"), hide);

  // These strings must outlive the table below, which keeps only their character pointers. 255
  // characters is the longest name accepted.
  const std::string longest(255, 'x');
  const std::string tooLong(256, 'x');
  struct Case {
    const char* name;
    const char* text;
    bool valid;
  };
  const Case kCases[] = {
      {"null", nullptr, false},
      {"empty", "", false},
      {"255 characters", longest.c_str(), true},
      {"256 characters", tooLong.c_str(), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    const UINT id = RegisterWindowMessageA(c.text);
    EXPECT_EQ(id != 0, c.valid);
    // Success leaves the last error alone, so the sentinel must survive.
    EXPECT_EQ(GetLastError(), c.valid ? kSentinel : static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST_F(MessageTest, CopyDataReachesTheReceiverWhileSent) {
  HWND host = Create("host", WS_POPUP);
  std::string received;
  ULONG_PTR kind = 0;
  recorder.SetAnswer([&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_COPYDATA) return std::nullopt;
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    kind = data->dwData;
    // The bytes are copied during the call because the receiver may rely on the sender's buffer
    // only while the message is being handled.
    received.assign(static_cast<const char*>(data->lpData), data->cbData);
    return 1;
  });
  char command[] = "'_-Vistamere\n\n";
  // The size counts the terminator: 14 characters plus one make 15 bytes.
  COPYDATASTRUCT data{1, static_cast<DWORD>(sizeof(command)), command};
  EXPECT_EQ(SendMessageA(host, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 1);
  EXPECT_EQ(kind, 1u);
  // Both sides use an explicit length; comparing with the bare array would stop at the terminator
  // and miss the last byte.
  EXPECT_EQ(received, std::string(command, sizeof(command)));  // terminator included
}

TEST_F(MessageTest, MessagePositionAndTimeAreThoseOfTheLastRetrieval) {
  HWND hwnd = Create("w", WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 200, 200});
  standin::RunPendingMessages();
  standin::MoveMouse(-5, 70);  // clamped to the screen
  standin::AdvanceClock(30);
  MSG msg;
  PostMessageA(hwnd, WM_USER, 0, 0);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.pt, (POINT{0, 70}));
  // The position is packed with x in the low word and y in the high word.
  EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(0, 70)));
  // The clock does not move between posting and retrieving, so the message time equals the current
  // tick count.
  EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), GetTickCount());
}

}  // namespace
}  // namespace standin::testing
