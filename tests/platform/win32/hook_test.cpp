// Hooks: what the mouse and keyboard hooks see and when, swallowing, chain
// order, removal from inside a chain, the keystroke flags, and the message,
// window-procedure and CBT hooks.
#include "platform/win32/window_test_support.h"

#include <string>
#include <vector>

namespace standin::testing {
namespace {

// Installs hooks on the current thread, drives them with injected input or posted and sent
// messages, and checks what the procedures were told and what still reached the window. A hook
// procedure is a plain function, so it reports through MessageRecorder::Current() or through
// globals such as g_chain and g_keyData, which a test clears before it injects. The input hooks
// run when a message is taken from the queue, not when input is injected, so a test injects, then
// pumps, then compares. The Hook helper installs for the calling thread and leaves removal to its
// caller.
class HookTest : public WindowTest {
 protected:
  HHOOK Hook(int type, HOOKPROC proc) {
    // A null module goes with a hook on a thread of this process. The thread id limits the hook to
    // this test's thread; 0 would ask for a global hook, which needs a module.
    HHOOK hook = SetWindowsHookExA(type, proc, nullptr, GetCurrentThreadId());
    // This is EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a
    // value. After a failure the test goes on with a null handle.
    EXPECT_NE(hook, nullptr);
    return hook;
  }
};

// Records what the mouse hook is told: the message, the hit test (as wParam)
// and the point (as lParam).
LRESULT CALLBACK RecordingMouseHook(int code, WPARAM wParam, LPARAM lParam) {
  // Peeking without removal calls a hook with HC_NOREMOVE. Recording only HC_ACTION keeps a
  // message that is peeked first and removed later from being recorded twice.
  if (code == HC_ACTION) {
    const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    MessageRecorder::Current()->RecordHook(static_cast<UINT>(wParam), info->wHitTestCode,
                                           MAKELPARAM(info->pt.x, info->pt.y),
                                           MessageRecorder::Current()->NameOf(info->hwnd).c_str());
  }
  // The handle argument is null because the place in the chain does not depend on it. The chain
  // tests below rely on this too.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(HookTest, TheMouseHookSeesEachMouseMessageAsItIsRetrieved) {
  Create("w", WS_POPUP | WS_BORDER | WS_VISIBLE, nullptr, RECT{0, 0, 200, 200});
  // Drains what creating the window left in the queue before the hook exists, so that the recorder
  // holds only the three injected steps.
  standin::RunPendingMessages();
  Hook(WH_MOUSE, RecordingMouseHook);
  recorder.Clear();
  standin::MoveMouse(10, 10);
  standin::Click(standin::MouseButton::kLeft);
  // x = 0 is in the left border, so the hit test gives HTBORDER. The move then arrives as
  // WM_NCMOUSEMOVE with the hit test in wParam and screen coordinates in lParam, so the point
  // stays (0, 50) instead of being shifted by the border.
  standin::MoveMouse(0, 50);  // the border
  standin::RunPendingMessages();
  // For each message: the hit test, the hook, the cursor shape, then the
  // message itself (client coordinates start inside the 1-pixel border).
  constexpr ExpectedMessage kMouse[] = {
      {"w", WM_NCHITTEST, kSent | kLParam, 0, MAKELPARAM(10, 10)},
      {"w", WM_MOUSEMOVE, kHook | kWParam | kLParam, HTCLIENT, MAKELPARAM(10, 10)},
      {"w", WM_SETCURSOR, kSent | kLParam, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)},
      {"w", WM_MOUSEMOVE, kPosted | kWParam | kLParam, 0, MAKELPARAM(9, 9)},
      {"w", WM_NCHITTEST, kSent},
      {"w", WM_LBUTTONDOWN, kHook | kWParam, HTCLIENT},
      {"w", WM_SETCURSOR, kSent | kLParam, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)},
      {"w", WM_LBUTTONDOWN, kPosted | kWParam | kLParam, MK_LBUTTON, MAKELPARAM(9, 9)},
      {"w", WM_NCHITTEST, kSent},
      {"w", WM_LBUTTONUP, kHook},
      {"w", WM_SETCURSOR, kSent},
      {"w", WM_LBUTTONUP, kPosted | kWParam, 0},
      {"w", WM_NCHITTEST, kSent},
      {"w", WM_NCMOUSEMOVE, kHook | kWParam | kLParam, HTBORDER, MAKELPARAM(0, 50)},
      {"w", WM_SETCURSOR, kSent | kLParam, 0, MAKELPARAM(HTBORDER, WM_MOUSEMOVE)},
      {"w", WM_NCMOUSEMOVE, kPosted | kWParam | kLParam, HTBORDER, MAKELPARAM(0, 50)},
  };
  // Order counts, but wParam and lParam are compared only where an entry carries kWParam or
  // kLParam. The zeros in the other entries are placeholders.
  EXPECT_MESSAGES(recorder, kMouse);
}

LRESULT CALLBACK RecordingKeyHook(int code, WPARAM wParam, LPARAM lParam) {
  // No window name is passed, so the record appears under the name "hook" in the expected table.
  if (code == HC_ACTION) MessageRecorder::Current()->RecordHook(static_cast<UINT>(wParam), 0, lParam);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(HookTest, TheKeyboardHookSeesEachKeyBeforeTheWindow) {
  Create("w", WS_POPUP | WS_VISIBLE);
  standin::RunPendingMessages();
  Hook(WH_KEYBOARD, RecordingKeyHook);
  recorder.Clear();
  standin::KeyDown(VK_CONTROL);
  standin::KeyDown(VK_CONTROL);  // auto-repeat
  standin::KeyUp(VK_CONTROL);
  standin::RunPendingMessages();
  // The hook is told the virtual key (recorded as the message here).
  constexpr LPARAM kPress = 1 | (0x1D << 16);
  // Bit 30 says the key was already down, so a repeat is 0x401D0001 where the first press was
  // 0x001D0001.
  constexpr LPARAM kRepeat = kPress | (1 << 30);
  // The 1 is widened to LPARAM before the shift because bit 31 is the sign bit of an int. With
  // both bits set a release is 0xC01D0001.
  constexpr LPARAM kRelease = kPress | (1 << 30) | (static_cast<LPARAM>(1) << 31);
  // Each hook entry comes directly before the window's message for the same stroke. Control alone
  // makes no character, so no WM_CHAR is listed.
  constexpr ExpectedMessage kKeys[] = {
      {"hook", VK_CONTROL, kHook | kLParam, 0, kPress},
      {"w", WM_KEYDOWN, kPosted | kWParam | kLParam, VK_CONTROL, kPress},
      {"hook", VK_CONTROL, kHook | kLParam, 0, kRepeat},
      {"w", WM_KEYDOWN, kPosted | kLParam, 0, kRepeat},
      {"hook", VK_CONTROL, kHook | kLParam, 0, kRelease},
      {"w", WM_KEYUP, kPosted | kLParam, 0, kRelease},
  };
  EXPECT_MESSAGES(recorder, kKeys);
}

LRESULT CALLBACK SwallowButtonDown(int code, WPARAM wParam, LPARAM lParam) {
  // Returning without CallNextHookEx drops the message and also keeps hooks installed earlier from
  // seeing it.
  if (code == HC_ACTION && wParam == WM_LBUTTONDOWN) return 1;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK SwallowKeyA(int code, WPARAM wParam, LPARAM lParam) {
  // wParam is the virtual key for presses and releases alike, so both WM_KEYDOWN and WM_KEYUP of A
  // are swallowed. It is 'A' for a typed lower-case "a" as well.
  if (code == HC_ACTION && wParam == 'A') return 1;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(HookTest, AHookThatReturnsNonZeroSwallowsTheMessage) {
  HWND w = Create("w", WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 200, 200});
  standin::RunPendingMessages();
  // Typed keys go to the focus window, so the expected list below holds only if w has the focus.
  ASSERT_EQ(GetFocus(), w);
  Hook(WH_MOUSE, SwallowButtonDown);
  Hook(WH_KEYBOARD, SwallowKeyA);
  recorder.Ignore(WM_NCHITTEST);
  recorder.Ignore(WM_SETCURSOR);
  // Moves the cursor over the window and drains that move first, so that the click below brings no
  // WM_MOUSEMOVE of its own.
  standin::MoveMouse(50, 50);
  standin::RunPendingMessages();
  recorder.Clear();
  standin::Click(standin::MouseButton::kLeft);
  standin::TypeText("ab");
  standin::RunPendingMessages();
  // Of the click only the release is left, as the mouse hook matches just WM_LBUTTONDOWN. Of "ab"
  // nothing is left of the A key, not even WM_CHAR, because the character is made from a retrieved
  // key press.
  constexpr ExpectedMessage kSurvivors[] = {
      {"w", WM_LBUTTONUP, kPosted},
      {"w", WM_KEYDOWN, kPosted | kWParam, 'B'},
      {"w", WM_CHAR, kPosted | kWParam, 'b'},
      {"w", WM_KEYUP, kPosted | kWParam, 'B'},
  };
  EXPECT_MESSAGES(recorder, kSurvivors);
  // A swallowed key press never reaches the thread's key state.
  EXPECT_EQ(GetKeyState('A') & 0x8000, 0);
}

// Names of the hook procedures in the order they were called. It outlives a single test, so tests
// clear it before use.
std::vector<std::string> g_chain;
// Decides whether SecondHook calls the next hook. A test that installs SecondHook sets it first,
// since the value of an earlier test persists.
bool g_secondPassesOn = true;
// Handles that hook procedures remove from inside a call. They must be assigned before input is
// pumped, because the procedures read them then.
HHOOK g_selfRemoving = nullptr;
HHOOK g_removedByOther = nullptr;

LRESULT CALLBACK FirstHook(int code, WPARAM wParam, LPARAM lParam) {
  g_chain.push_back("first");
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
LRESULT CALLBACK SecondHook(int code, WPARAM wParam, LPARAM lParam) {
  g_chain.push_back("second");
  // Returning 0 ends the chain here but does not swallow the message; a non-zero value would.
  return g_secondPassesOn ? CallNextHookEx(nullptr, code, wParam, lParam) : 0;
}
LRESULT CALLBACK ThirdHook(int code, WPARAM wParam, LPARAM lParam) {
  g_chain.push_back("third");
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(HookTest, ChainsRunNewestFirstAndStopWhereAHookDoesNotPassOn) {
  g_chain.clear();
  g_secondPassesOn = true;
  Hook(WH_KEYBOARD, FirstHook);
  Hook(WH_KEYBOARD, SecondHook);
  Hook(WH_KEYBOARD, ThirdHook);
  struct Case {
    const char* name;
    bool secondPassesOn;
    std::vector<std::string> expected;
  };
  const Case kCases[] = {
      {"every hook passes on", true, {"third", "second", "first"}},
      {"the second keeps the call", false, {"third", "second"}},
  };
  // The three hooks are installed once and serve both cases; only the flag changes between them.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_chain.clear();
    g_secondPassesOn = c.secondPassesOn;
    // Q is not released between the cases, so the second press is an auto-repeat. The keyboard
    // hooks are called for that too.
    standin::KeyDown('Q');
    standin::RunPendingMessages();
    EXPECT_EQ(g_chain, c.expected);
  }
}

LRESULT CALLBACK SelfRemovingHook(int code, WPARAM wParam, LPARAM lParam) {
  g_chain.push_back("self-removing");
  // Removes the hook whose procedure is running. CallNextHookEx after it must still find the rest
  // of the chain.
  UnhookWindowsHookEx(g_selfRemoving);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK RemovingTheNextHook(int code, WPARAM wParam, LPARAM lParam) {
  g_chain.push_back("remover");
  // On a later call the handle is already gone and this fails without effect on the chain.
  UnhookWindowsHookEx(g_removedByOther);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(HookTest, HooksCanBeRemovedWhileTheChainRuns) {
  g_chain.clear();
  Hook(WH_KEYBOARD, FirstHook);
  // Newest first, the chain is self-removing, remover, second, first. The remover therefore takes
  // out the very hook that its own CallNextHookEx would reach next.
  g_removedByOther = Hook(WH_KEYBOARD, SecondHook);
  Hook(WH_KEYBOARD, RemovingTheNextHook);
  g_selfRemoving = Hook(WH_KEYBOARD, SelfRemovingHook);
  g_secondPassesOn = true;
  standin::KeyDown('Q');
  standin::RunPendingMessages();
  // The removed second hook is skipped at once; the self-removing one ran.
  EXPECT_EQ(g_chain, (std::vector<std::string>{"self-removing", "remover", "first"}));
  g_chain.clear();
  // The release runs the chain a second time and shows that both removals lasted.
  standin::KeyUp('Q');
  standin::RunPendingMessages();
  EXPECT_EQ(g_chain, (std::vector<std::string>{"remover", "first"}));
  // Presets a value that the failing call must replace, so an old error code cannot pass for the
  // expected one.
  SetLastError(kSentinel);
  EXPECT_FALSE(UnhookWindowsHookEx(g_selfRemoving));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_HANDLE));
}

// g_keyData and g_keys are filled together, one entry in each per HC_ACTION call, so equal indexes
// belong to the same keystroke.
std::vector<LPARAM> g_keyData;
std::vector<WPARAM> g_keys;

LRESULT CALLBACK RecordingKeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    g_keys.push_back(wParam);
    g_keyData.push_back(lParam);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(HookTest, KeyboardHookFlagsFollowTheKeystrokeLayout) {
  g_keys.clear();
  g_keyData.clear();
  Hook(WH_KEYBOARD, RecordingKeyboardHook);
  struct Case {
    const char* name;
    UINT vk;
    bool down;
    WPARAM key;
    int scan;
    int extended;
    int context;   // bit 29: Alt is down
    int previous;  // bit 30: the key was down before
    int released;  // bit 31: transition
  };
  // The rows build on each other because key state carries over: the auto-repeat needs the press
  // before it, and the F5 rows need Alt still held. The right Ctrl key is reported as VK_CONTROL
  // and differs only in the extended bit. When Alt itself is released, the context bit is already
  // 0.
  constexpr Case kCases[] = {
      {"Ctrl pressed", VK_CONTROL, true, VK_CONTROL, 0x1D, 0, 0, 0, 0},
      {"Ctrl auto-repeat", VK_CONTROL, true, VK_CONTROL, 0x1D, 0, 0, 1, 0},
      {"Ctrl released", VK_CONTROL, false, VK_CONTROL, 0x1D, 0, 0, 1, 1},
      {"right Ctrl pressed", VK_RCONTROL, true, VK_CONTROL, 0x1D, 1, 0, 0, 0},
      {"right Ctrl released", VK_RCONTROL, false, VK_CONTROL, 0x1D, 1, 0, 1, 1},
      {"Alt pressed", VK_MENU, true, VK_MENU, 0x38, 0, 1, 0, 0},
      {"F5 with Alt", VK_F5, true, VK_F5, 0x3F, 0, 1, 0, 0},
      {"F5 released with Alt", VK_F5, false, VK_F5, 0x3F, 0, 1, 1, 1},
      {"Alt released", VK_MENU, false, VK_MENU, 0x38, 0, 0, 1, 1},
      {"an arrow key is extended", VK_LEFT, true, VK_LEFT, 0x4B, 1, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_keys.clear();
    g_keyData.clear();
    if (c.down) {
      standin::KeyDown(c.vk);
    } else {
      standin::KeyUp(c.vk);
    }
    standin::RunPendingMessages();
    // One stroke must give one hook call; the reads at index 0 below depend on it.
    ASSERT_EQ(g_keyData.size(), 1u);
    const LPARAM data = g_keyData[0];
    EXPECT_EQ(g_keys[0], c.key);
    EXPECT_EQ(data & 0xFFFF, 1);  // repeat count
    // Taken apart, a Ctrl auto-repeat of 0x401D0001 gives count 1 in the low word, scan code 0x1D
    // in bits 16 to 23, and bit 30 set.
    EXPECT_EQ((data >> 16) & 0xFF, c.scan);
    EXPECT_EQ((data >> 24) & 1, c.extended);
    EXPECT_EQ((data >> 29) & 1, c.context);
    EXPECT_EQ((data >> 30) & 1, c.previous);
    EXPECT_EQ((data >> 31) & 1, c.released);
  }
}

std::vector<int> g_codes;

LRESULT CALLBACK RecordingCodes(int code, WPARAM wParam, LPARAM lParam) {
  // Unlike the other recording hooks this one does not filter on the code, since the code is what
  // the test looks at.
  g_codes.push_back(code);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(HookTest, PeekingWithoutRemovingTellsTheHookHcNoRemove) {
  g_codes.clear();
  Hook(WH_KEYBOARD, RecordingCodes);
  standin::KeyDown('Z');
  MSG msg;
  // PM_NOREMOVE leaves the key press in the queue, so the second peek finds the same message again
  // and the hook is called once for each peek.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(g_codes, (std::vector<int>{HC_NOREMOVE, HC_ACTION}));
}

LRESULT CALLBACK AnyHook(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(HookTest, InstallingReportsWhatIsWrong) {
  struct Case {
    const char* name;
    int type;
    HOOKPROC proc;
    HINSTANCE module;
    DWORD thread;
    DWORD error;
  };
  const DWORD self = GetCurrentThreadId();
  const HINSTANCE module = TestInstance();
  // Each failing row is meant to trip one check. The journal row passes a module with thread 0, so
  // the missing-module error cannot hide the one for the type. An error of 0 marks the call that
  // must succeed.
  const Case kCases[] = {
      {"no such hook type", 99, AnyHook, nullptr, self, ERROR_INVALID_HOOK_FILTER},
      {"no procedure", WH_MOUSE, nullptr, nullptr, self, ERROR_INVALID_FILTER_PROC},
      {"a global hook without module", WH_MOUSE, AnyHook, nullptr, 0, ERROR_HOOK_NEEDS_HMOD},
      {"another thread", WH_MOUSE, AnyHook, nullptr, self + 1, ERROR_INVALID_PARAMETER},
      {"an unsupported type", WH_JOURNALRECORD, AnyHook, module, 0, ERROR_CALL_NOT_IMPLEMENTED},
      {"a global hook with module", WH_MOUSE, AnyHook, module, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    HHOOK hook = SetWindowsHookExA(c.type, c.proc, c.module, c.thread);
    if (c.error == 0) {
      EXPECT_NE(hook, nullptr);
      // Success must leave the last error alone.
      EXPECT_EQ(GetLastError(), kSentinel);
      EXPECT_TRUE(UnhookWindowsHookEx(hook));
    } else {
      EXPECT_EQ(hook, nullptr);
      EXPECT_EQ(GetLastError(), c.error);
    }
  }
}

LRESULT CALLBACK RewritingGetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  // lParam points at the message about to be handed to the caller, so a change made here is what
  // the window receives. Checking PM_REMOVE limits the rewrite to real retrieval.
  if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_USER) msg->wParam = 99;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK RecordingCallWndProc(int code, WPARAM wParam, LPARAM lParam) {
  // The message is in the structure behind lParam. The hook's own wParam only tells whether the
  // current thread sent it.
  const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
  MessageRecorder::Current()->RecordHook(cwp->message, wParam, cwp->lParam, "before");
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK RecordingCallWndProcRet(int code, WPARAM wParam, LPARAM lParam) {
  const auto* ret = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  // Records the window procedure's result in the place of lParam, so the table can check what the
  // call returned.
  MessageRecorder::Current()->RecordHook(ret->message, wParam, ret->lResult, "after");
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(HookTest, MessageAndProcedureHooksSeeAndMayChangeTraffic) {
  HWND w = Create("w", WS_POPUP);
  // Answers the two user messages with wParam + 1, so that the result differs from what was sent;
  // other messages get their normal handling.
  recorder.SetAnswer([](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_USER || message == WM_USER + 1) return static_cast<LRESULT>(wParam) + 1;
    return std::nullopt;
  });
  Hook(WH_GETMESSAGE, RewritingGetMessageHook);
  Hook(WH_CALLWNDPROC, RecordingCallWndProc);
  Hook(WH_CALLWNDPROCRET, RecordingCallWndProcRet);
  recorder.Clear();
  PostMessageA(w, WM_USER, 1, 0);
  standin::RunPendingMessages();
  // A sent message goes straight to the window procedure without being retrieved, so the
  // WH_GETMESSAGE hook does not touch its wParam of 5. The 6 in the "before" entry is the lParam
  // passed here, while the 6 in the "after" entry is the result 5 + 1.
  SendMessageA(w, WM_USER + 1, 5, 6);
  constexpr ExpectedMessage kTraffic[] = {
      // Posted: rewritten on retrieval, not seen by the procedure hooks.
      {"w", WM_USER, kPosted | kWParam, 99},
      // Sent: seen before (wParam non-zero: from this thread) and after.
      {"before", WM_USER + 1, kHook | kWParam | kLParam, 1, 6},
      {"w", WM_USER + 1, kSent | kWParam, 5},
      {"after", WM_USER + 1, kHook | kLParam, 0, 6},
  };
  EXPECT_MESSAGES(recorder, kTraffic);
}

// The handle the CBT hook was shown for the refused window, kept so the test can check that it is
// dead afterwards.
HWND g_refusedWindow = nullptr;

LRESULT CALLBACK RefusingCbtHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const auto* cbt = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
    if (std::string(cbt->lpcs->lpszName) == "refused") {
      g_refusedWindow = reinterpret_cast<HWND>(wParam);
      // A non-zero answer to HCBT_CREATEWND makes CreateWindowExA give up and return null.
      return 1;
    }
  }
  // Refuses for whatever window is concerned, so windows a test needs must be set up before this
  // hook is installed.
  if (code == HCBT_DESTROYWND || code == HCBT_SETFOCUS) return 1;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(HookTest, TheCbtHookCanRefuseCreationDestructionAndFocus) {
  HWND kept = Create("kept", WS_POPUP);
  Hook(WH_CBT, RefusingCbtHook);
  recorder.Clear();
  EXPECT_EQ(Create("refused", WS_POPUP), nullptr);
  EXPECT_TRUE(recorder.Messages().empty());  // not a single message reached it
  EXPECT_FALSE(IsWindow(g_refusedWindow));
  EXPECT_FALSE(DestroyWindow(kept));
  EXPECT_TRUE(IsWindow(kept));
  // The window is hidden and had no focus before, so after the refusal there is still no focus
  // window.
  EXPECT_EQ(SetFocus(kept), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

}  // namespace
}  // namespace standin::testing
