// Injected input: where mouse and key messages go, double clicks, the
// wheel, typing, key states, focus, activation, capture and the cursor.
#include "platform/win32/window_test_support.h"

#include <algorithm>
#include <span>
#include <vector>

namespace standin::testing {
namespace {

using Sequence = std::span<const ExpectedMessage>;

// Injects mouse and keyboard input and checks which window receives which messages, in what order
// and with what parameters. A test creates named windows, drains and clears what the set-up
// caused, injects, pumps the queue with RunPendingMessages, and compares the recorder with a table
// of expected messages. Where the surrounding traffic does not matter, Only picks out the
// identifiers of interest. Cursor position, key states, focus and clock carry over from one table
// row to the next, so loops either undo what they changed or reset the window system and call
// SetUp again.
class InputTest : public WindowTest {
 protected:
  // Messages of the given identifiers only, in order.
  std::vector<RecordedMessage> Only(std::initializer_list<UINT> messages) const {
    // Keeps the recorded order, whatever the order of the identifiers in the argument. How a
    // message arrived is not looked at, so posted, sent and hook records all match.
    std::vector<RecordedMessage> out;
    for (const RecordedMessage& m : recorder.Messages())
      if (std::find(messages.begin(), messages.end(), m.message) != messages.end())
        out.push_back(m);
    return out;
  }
};

TEST_F(InputTest, MouseMessagesGoUnderTheCursorOrToTheCapture) {
  HWND left = Create("left", WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 100, 100});
  HWND right = Create("right", WS_POPUP | WS_VISIBLE, nullptr, RECT{100, 0, 200, 100});
  // Puts the cursor over the right window before the capture starts, so that the later move
  // reaches the left one only because of the capture.
  standin::MoveMouse(150, 50);
  standin::RunPendingMessages();
  recorder.Ignore(WM_NCHITTEST);
  recorder.Ignore(WM_SETCURSOR);
  recorder.Clear();
  // SetCapture returns the previous owner: null here, and left when right takes over below.
  EXPECT_EQ(SetCapture(left), nullptr);
  standin::MoveMouse(160, 50);
  standin::RunPendingMessages();
  EXPECT_EQ(SetCapture(right), left);
  // Right learns of the loss with lParam 0, as no window follows it. The cursor is still at (160,
  // 50), which is (60, 50) in right's client area, as that window starts at x = 100.
  EXPECT_TRUE(ReleaseCapture());
  standin::RunPendingMessages();
  constexpr ExpectedMessage kCapture[] = {
      // Captured: client coordinates of the capture window, even outside it.
      {"left", WM_MOUSEMOVE, kPosted | kLParam, 0, MAKELPARAM(160, 50)},
      {"left", WM_CAPTURECHANGED, kSent},
      {"right", WM_CAPTURECHANGED, kSent | kLParam, 0, 0},
      // Releasing lets the window under the cursor know where the mouse is.
      {"right", WM_MOUSEMOVE, kPosted | kLParam, 0, MAKELPARAM(60, 50)},
  };
  EXPECT_MESSAGES(recorder, kCapture);
  ASSERT_GE(recorder.Messages().size(), 2u);
  // The handle is known only at run time, so the constexpr table cannot hold it. The entry at
  // index 1 is left's WM_CAPTURECHANGED, whose lParam names the new owner.
  EXPECT_EQ(recorder.Messages()[1].lParam, reinterpret_cast<LPARAM>(right));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, DoubleClicksNeedTimeDistanceAndTheClassStyle) {
  struct Case {
    const char* name;
    const char* className;
    POINT first;
    // Milliseconds between the two clicks. The limit is inclusive: 500 still makes a double click,
    // 501 does not.
    DWORD wait;
    // The distance is judged per axis: 2 pixels off in both x and y still counts, 3 pixels in x
    // alone does not.
    POINT second;
    standin::MouseButton secondButton;
    UINT expected;
  };
  using standin::MouseButton;
  // The windows have a 1-pixel border; (0, y) is on it.
  const Case kCases[] = {
      {"close in time and place", kRecordedClass, {50, 50}, 100, {52, 52}, MouseButton::kLeft,
       WM_LBUTTONDBLCLK},
      {"at the time limit", kRecordedClass, {50, 50}, 500, {50, 50}, MouseButton::kLeft,
       WM_LBUTTONDBLCLK},
      {"past the time limit", kRecordedClass, {50, 50}, 501, {50, 50}, MouseButton::kLeft,
       WM_LBUTTONDOWN},
      {"one pixel too far", kRecordedClass, {50, 50}, 100, {53, 50}, MouseButton::kLeft,
       WM_LBUTTONDOWN},
      {"another button", kRecordedClass, {50, 50}, 100, {50, 50}, MouseButton::kRight,
       WM_RBUTTONDOWN},
      {"a class without CS_DBLCLKS", kPlainClass, {50, 50}, 100, {50, 50}, MouseButton::kLeft,
       WM_LBUTTONDOWN},
      {"the frame needs no CS_DBLCLKS", kPlainClass, {0, 50}, 100, {0, 50}, MouseButton::kLeft,
       WM_NCLBUTTONDBLCLK},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each row starts from a fresh system, so that the last click of one row cannot pair up with
    // the first click of the next.
    standin::ResetWindowSystem();
    SetUp();
    Create("w", WS_POPUP | WS_BORDER | WS_VISIBLE, nullptr, RECT{0, 0, 200, 200}, 0, 0,
           c.className);
    standin::MoveMouse(c.first.x, c.first.y);
    standin::Click(MouseButton::kLeft);
    // The clock moves only here, so the time between the two presses is exactly the row's wait.
    standin::AdvanceClock(c.wait);
    standin::MoveMouse(c.second.x, c.second.y);
    standin::Click(c.secondButton);
    recorder.Clear();
    standin::RunPendingMessages();
    // Collects the presses of both clicks, including the non-client ones for the row on the
    // border. The last one is the second click, which is the one being judged.
    const auto presses = Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                               WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK});
    ASSERT_FALSE(presses.empty());
    EXPECT_EQ(presses.back().message, c.expected);
  }
}

TEST_F(InputTest, AThirdClickStartsOver) {
  Create("w", WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 200, 200});
  standin::MoveMouse(50, 50);
  // The clock does not advance between the clicks, so time and distance would allow pairing
  // throughout. The third is still a plain press because the second used up the first.
  for (int i = 0; i < 3; ++i) standin::Click(standin::MouseButton::kLeft);
  recorder.Clear();
  standin::RunPendingMessages();
  const auto presses = Only({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
  ASSERT_EQ(presses.size(), 3u);
  EXPECT_EQ(presses[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(presses[1].message, static_cast<UINT>(WM_LBUTTONDBLCLK));
  EXPECT_EQ(presses[2].message, static_cast<UINT>(WM_LBUTTONDOWN));
}

TEST_F(InputTest, TheWheelGoesToTheFocusWindowAndUpToItsParent) {
  HWND top = Create("top", WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 200, 200});
  HWND child = Create("child", WS_CHILD | WS_VISIBLE, top, RECT{0, 0, 50, 50});
  // WS_EX_NOACTIVATE keeps this window from taking the activation when it is shown, so the focus
  // can stay with the child.
  Create("elsewhere", WS_POPUP | WS_VISIBLE, nullptr, RECT{300, 300, 400, 400},
         WS_EX_NOACTIVATE);
  SetFocus(child);
  // The cursor rests over the other window, which shows that the wheel follows the focus and not
  // the cursor.
  standin::MoveMouse(350, 350);
  standin::RunPendingMessages();
  recorder.Clear();
  standin::Wheel(-WHEEL_DELTA);
  standin::RunPendingMessages();
  // The high word carries the signed distance and the low word the key flags, none here: -120
  // becomes 0xFF88, so wheel is 0xFF880000.
  const WPARAM wheel = MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA));
  // Wheel messages carry screen coordinates, so the same point is expected for child and parent
  // although neither lies under it.
  constexpr LPARAM kAt = MAKELPARAM(350, 350);
  // The child gets the message from the queue. The parent gets it as a sent message from the
  // child's DefWindowProcA, with both parameters unchanged.
  const ExpectedMessage kWheel[] = {
      {"child", WM_MOUSEWHEEL, kPosted | kWParam | kLParam, wheel, kAt},
      {"top", WM_MOUSEWHEEL, kSent | kDefWinProc | kWParam | kLParam, wheel, kAt},
  };
  EXPECT_MESSAGES(recorder, kWheel);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel), -WHEEL_DELTA);
}

TEST_F(InputTest, KeysGoToTheFocusOrAsSystemKeysToTheActiveWindow) {
  HWND top = Create("top", WS_POPUP | WS_VISIBLE);
  HWND child = Create("child", WS_CHILD | WS_VISIBLE, top);
  // SetFocus at the start of each case causes these two, and they are not what the tables
  // describe.
  recorder.Ignore(WM_KILLFOCUS);
  recorder.Ignore(WM_SETFOCUS);
  struct Case {
    const char* name;
    HWND focus;
    bool withAlt;
    // A view, not a copy: the tables it points to must live as long as the cases do.
    Sequence expected;
  };
  // WM_CHAR carries the lower-case letter because Shift is up, while the key messages carry the
  // virtual key 'K' in either case.
  constexpr ExpectedMessage kToFocus[] = {
      {"child", WM_KEYDOWN, kPosted | kWParam, 'K'},
      {"child", WM_CHAR, kPosted | kWParam, 'k'},
      {"child", WM_KEYUP, kPosted | kWParam, 'K'},
  };
  constexpr ExpectedMessage kNoFocus[] = {
      {"top", WM_SYSKEYDOWN, kPosted | kWParam, 'K'},
      {"top", WM_SYSCHAR, kPosted | kWParam, 'k'},
      {"top", WM_SYSKEYUP, kPosted | kWParam, 'K'},
  };
  // Alt's own press and release are system keys as well, so they frame the three messages of K.
  constexpr ExpectedMessage kWithAlt[] = {
      {"child", WM_SYSKEYDOWN, kPosted | kWParam, VK_MENU},
      {"child", WM_SYSKEYDOWN, kPosted | kWParam, 'K'},
      {"child", WM_SYSCHAR, kPosted | kWParam, 'k'},
      {"child", WM_SYSKEYUP, kPosted | kWParam, 'K'},
      {"child", WM_SYSKEYUP, kPosted | kWParam, VK_MENU},
  };
  const Case kCases[] = {
      {"to the focus window", child, false, kToFocus},
      {"no focus: system keys to the active window", nullptr, false, kNoFocus},
      {"with Alt down: system keys", child, true, kWithAlt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A null focus leaves top active but without a focus window, which is what turns K into system
    // keys in the second case.
    SetFocus(c.focus);
    standin::RunPendingMessages();
    recorder.Clear();
    if (c.withAlt) standin::KeyDown(VK_MENU);
    standin::KeyDown('K');
    standin::KeyUp('K');
    // Released within the case, so that a held Alt does not change later input.
    if (c.withAlt) standin::KeyUp(VK_MENU);
    standin::RunPendingMessages();
    EXPECT_TRUE(recorder.Matches(c.expected, c.name));
  }
}

TEST_F(InputTest, TypedTextArrivesAsCharacters) {
  HWND w = Create("w", WS_POPUP | WS_VISIBLE);
  ASSERT_EQ(GetFocus(), w);
  struct Case {
    const char* name;
    const char* text;
    bool capsLock;
    // The wParam values of the WM_CHAR messages. Bytes above 0x7F are expected as 0xc4 and the
    // like, without sign extension from char.
    std::vector<WPARAM> expected;
  };
  const Case kCases[] = {
      {"letters, digits and shifted symbols", "aB1!", false, {'a', 'B', '1', '!'}},
      {"punctuation of the US layout", "-=[];',./`\\", false,
       {'-', '=', '[', ']', ';', '\'', ',', '.', '/', '`', '\\'}},
      {"a line feed is the Enter key", "\n", false, {'\r'}},
      {"Caps Lock on", "aB", true, {'a', 'B'}},
      {"code-page bytes", "\xc4\xe3", false, {0xc4, 0xe3}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.capsLock) {
      // A press and a release flip the toggle on. TypeText must still give the text as written:
      // "aB" stays "aB" and does not come out with its case swapped.
      standin::KeyDown(VK_CAPITAL);
      standin::KeyUp(VK_CAPITAL);
    }
    standin::TypeText(c.text);
    // The recorder can be cleared after TypeText because the characters appear only when the queue
    // is pumped in the next line.
    recorder.Clear();
    standin::RunPendingMessages();
    std::vector<WPARAM> chars;
    for (const RecordedMessage& m : Only({WM_CHAR})) chars.push_back(m.wParam);
    EXPECT_EQ(chars, c.expected);
    if (c.capsLock) {
      // Flips Caps Lock off again so that the rows after this one start without it.
      standin::KeyDown(VK_CAPITAL);
      standin::KeyUp(VK_CAPITAL);
      standin::RunPendingMessages();
    }
  }
  // Ctrl and a letter give a control character.
  standin::KeyDown(VK_CONTROL);
  // C is the third letter, so with Ctrl held it gives character 3.
  standin::KeyDown('C');
  recorder.Clear();
  standin::RunPendingMessages();
  const auto chars = Only({WM_CHAR});
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].wParam, 3u);
}

TEST_F(InputTest, KeyStatesFollowInputAndRetrieval) {
  standin::KeyDown(VK_LSHIFT);
  // The asynchronous state changes at once, the thread's when the message is
  // retrieved.
  EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  // Pressing the left key sets the general VK_SHIFT as well as VK_LSHIFT; the right one stays up,
  // as checked below.
  EXPECT_NE(GetAsyncKeyState(VK_LSHIFT) & 0x8000, 0);
  // The press is still in the queue, so the thread's state must not show it yet.
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
  standin::RunPendingMessages();
  EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
  EXPECT_NE(GetKeyState(VK_LSHIFT) & 0x8000, 0);
  EXPECT_EQ(GetKeyState(VK_RSHIFT) & 0x8000, 0);
  standin::KeyUp(VK_LSHIFT);
  standin::RunPendingMessages();
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);

  // The low bit of the asynchronous state: pressed since the last call.
  standin::KeyDown('X');
  // The key is up again when it is asked about, so the high bit is clear and the result is exactly
  // 1. The first call uses up the low bit, so the second returns 0.
  standin::KeyUp('X');
  EXPECT_EQ(GetAsyncKeyState('X'), 1);
  EXPECT_EQ(GetAsyncKeyState('X'), 0);

  struct Step {
    const char* name;
    int toggled;
  };
  constexpr Step kCapsLock[] = {{"first press toggles on", 1}, {"second press toggles off", 0}};
  for (const Step& step : kCapsLock) {
    SCOPED_TRACE(step.name);
    standin::KeyDown(VK_CAPITAL);
    standin::KeyUp(VK_CAPITAL);
    standin::RunPendingMessages();
    // The low bit of GetKeyState is the toggle. It changes on the press and stays after the
    // release, unlike the high bit, which says whether the key is down.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, step.toggled);
  }
  // Mouse buttons have virtual keys too, and their asynchronous state changes without pumping.
  standin::MouseDown(standin::MouseButton::kRight);
  EXPECT_NE(GetAsyncKeyState(VK_RBUTTON) & 0x8000, 0);
}

TEST_F(InputTest, FocusMovesWithKillFocusThenSetFocus) {
  HWND top = Create("top", WS_POPUP | WS_VISIBLE);
  HWND a = Create("a", WS_CHILD | WS_VISIBLE, top);
  HWND b = Create("b", WS_CHILD | WS_VISIBLE, top);
  HWND disabled = Create("disabled", WS_CHILD | WS_VISIBLE | WS_DISABLED, top);
  // The shown popup got the focus by being activated; the first SetFocus below must report it as
  // the previous owner.
  ASSERT_EQ(GetFocus(), top);
  recorder.Clear();
  EXPECT_EQ(SetFocus(a), top);
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(SetFocus(b), b);  // no change, no message
  // A disabled window cannot take the focus. The call returns null, b keeps the focus, and no
  // message is sent.
  EXPECT_EQ(SetFocus(disabled), nullptr);
  EXPECT_EQ(GetFocus(), b);
  // The wParam names the window on the other side of the change: the one gaining the focus for
  // WM_KILLFOCUS, the one losing it for WM_SETFOCUS. This table is not constexpr because it holds
  // window handles.
  const ExpectedMessage kFocus[] = {
      {"top", WM_KILLFOCUS, kSent | kWParam, reinterpret_cast<WPARAM>(a)},
      {"a", WM_SETFOCUS, kSent | kWParam, reinterpret_cast<WPARAM>(top)},
      {"a", WM_KILLFOCUS, kSent | kWParam, reinterpret_cast<WPARAM>(b)},
      {"b", WM_SETFOCUS, kSent | kWParam, reinterpret_cast<WPARAM>(a)},
  };
  EXPECT_MESSAGES(recorder, kFocus);
}

TEST_F(InputTest, FocusInAnInactiveWindowActivatesItFirst) {
  HWND first = Create("first", WS_POPUP | WS_VISIBLE);
  HWND field = Create("field", WS_CHILD | WS_VISIBLE, first);
  HWND second = Create("second", WS_POPUP | WS_VISIBLE);
  // Showing the second popup took the activation away from the first, which is the starting point
  // this test needs.
  ASSERT_EQ(GetActiveWindow(), second);
  recorder.Clear();
  // The return value is the focus window before the call, not the one that held the focus for a
  // moment during activation.
  EXPECT_EQ(SetFocus(field), second);
  // The focus moves twice. Default handling of WM_ACTIVATE first gives it to the top-level window,
  // hence the kDefWinProc entries, and then the request itself moves it on to the field.
  constexpr ExpectedMessage kActivateThenFocus[] = {
      {"second", WM_NCACTIVATE, kSent | kWParam, FALSE},
      {"second", WM_ACTIVATE, kSent | kWParam, WA_INACTIVE},
      {"first", WM_WINDOWPOSCHANGING, kSent},  // brought to the top
      {"first", WM_WINDOWPOSCHANGED, kSent},
      {"first", WM_NCACTIVATE, kSent | kWParam, TRUE},
      {"first", WM_ACTIVATE, kSent | kWParam, WA_ACTIVE},
      {"second", WM_KILLFOCUS, kSent | kDefWinProc},
      {"first", WM_SETFOCUS, kSent | kDefWinProc},
      {"first", WM_KILLFOCUS, kSent},
      {"field", WM_SETFOCUS, kSent},
  };
  EXPECT_MESSAGES(recorder, kActivateThenFocus);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetForegroundWindow(), first);
  EXPECT_EQ(GetTopWindow(nullptr), first);
}

TEST_F(InputTest, DisablingTakesTheFocusAndCancelsModes) {
  HWND top = Create("top", WS_POPUP | WS_VISIBLE);
  HWND field = Create("field", WS_CHILD | WS_VISIBLE, top);
  SetFocus(field);
  recorder.Clear();
  // EnableWindow returns whether the window was disabled before, so FALSE here means the call made
  // a change.
  EXPECT_FALSE(EnableWindow(field, FALSE));  // it was enabled
  EXPECT_TRUE(EnableWindow(field, FALSE));   // already disabled: nothing sent
  EXPECT_TRUE(EnableWindow(field, TRUE));
  // The window loses modes and focus before it is told of the new state. WM_KILLFOCUS has wParam 0
  // because no other window receives the focus.
  constexpr ExpectedMessage kDisableEnable[] = {
      {"field", WM_CANCELMODE, kSent},
      {"field", WM_KILLFOCUS, kSent | kWParam, 0},
      {"field", WM_ENABLE, kSent | kWParam, FALSE},
      {"field", WM_ENABLE, kSent | kWParam, TRUE},
  };
  EXPECT_MESSAGES(recorder, kDisableEnable);
  // Enabling the window again does not give the focus back.
  EXPECT_EQ(GetFocus(), nullptr);
}

// The window is asked first, the activation follows, and the press is delivered last, so a handler
// of WM_LBUTTONDOWN already runs in the active window. WA_CLICKACTIVE tells this from an
// activation by a call, which gives WA_ACTIVE.
constexpr ExpectedMessage kClickActivates[] = {
    {"back", WM_MOUSEACTIVATE, kSent | kLParam, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)},
    {"front", WM_NCACTIVATE, kSent | kWParam, FALSE},
    {"front", WM_ACTIVATE, kSent | kWParam, WA_INACTIVE},
    {"back", WM_WINDOWPOSCHANGING, kSent},
    {"back", WM_WINDOWPOSCHANGED, kSent},
    {"back", WM_NCACTIVATE, kSent | kWParam, TRUE},
    {"back", WM_ACTIVATE, kSent | kWParam, WA_CLICKACTIVE},
    {"front", WM_KILLFOCUS, kSent | kDefWinProc},
    {"back", WM_SETFOCUS, kSent | kDefWinProc},
    {"back", WM_LBUTTONDOWN, kPosted},
};
// The question is still asked, but front stays active and the press is delivered all the same.
constexpr ExpectedMessage kClickWithoutActivation[] = {
    {"back", WM_MOUSEACTIVATE, kSent},
    {"back", WM_LBUTTONDOWN, kPosted},
};
// The same steps as a normal activation, without the WM_LBUTTONDOWN at the end.
constexpr ExpectedMessage kClickEaten[] = {
    {"back", WM_MOUSEACTIVATE, kSent},
    {"front", WM_NCACTIVATE, kSent},
    {"front", WM_ACTIVATE, kSent},
    {"back", WM_WINDOWPOSCHANGING, kSent},
    {"back", WM_WINDOWPOSCHANGED, kSent},
    {"back", WM_NCACTIVATE, kSent},
    {"back", WM_ACTIVATE, kSent},
    {"front", WM_KILLFOCUS, kSent | kDefWinProc},
    {"back", WM_SETFOCUS, kSent | kDefWinProc},
};

TEST_F(InputTest, ClickingAnInactiveWindowAsksItAndActivatesIt) {
  struct Case {
    const char* name;
    // 0 can stand for "no own answer" because the MA_ values start at 1.
    LRESULT answer;  // 0: DefWindowProcA's
    DWORD exStyle;
    Sequence expected;
  };
  const Case kCases[] = {
      {"default: activate", 0, 0, kClickActivates},
      {"WS_EX_NOACTIVATE: no activation", 0, WS_EX_NOACTIVATE, kClickWithoutActivation},
      {"MA_ACTIVATEANDEAT: activated, click eaten", MA_ACTIVATEANDEAT, 0, kClickEaten},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The cases end with different windows active, so each one starts from a clean system. The
    // ignore list and the answer are set again after SetUp.
    standin::ResetWindowSystem();
    SetUp();
    recorder.Ignore(WM_NCHITTEST);
    recorder.Ignore(WM_SETCURSOR);
    // The tables are about the press; the release would follow in each case and is left out.
    recorder.Ignore(WM_LBUTTONUP);
    recorder.SetAnswer([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_MOUSEACTIVATE && c.answer != 0) return c.answer;
      return std::nullopt;
    });
    // Front is created second and is therefore the active window, while back lies under the click
    // at (50, 50).
    Create("back", WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 100, 100}, c.exStyle);
    Create("front", WS_POPUP | WS_VISIBLE, nullptr, RECT{200, 0, 300, 100});
    standin::MoveMouse(50, 50);
    standin::RunPendingMessages();
    recorder.Clear();
    standin::Click(standin::MouseButton::kLeft);
    standin::RunPendingMessages();
    EXPECT_TRUE(recorder.Matches(c.expected, c.name));
  }
}

LRESULT CALLBACK CountingMouseHook(int code, WPARAM wParam, LPARAM lParam) {
  // Records the identifier alone; hit test and point are left at 0 because the test compares only
  // the kind of message.
  if (code == HC_ACTION) MessageRecorder::Current()->RecordHook(static_cast<UINT>(wParam), 0, 0);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(InputTest, ADisabledWindowGetsNoMouseInputThoughHooksSeeIt) {
  Create("disabled", WS_POPUP | WS_VISIBLE | WS_DISABLED, nullptr, RECT{0, 0, 100, 100});
  SetWindowsHookExA(WH_MOUSE, CountingMouseHook, nullptr, GetCurrentThreadId());
  standin::RunPendingMessages();
  recorder.Clear();
  standin::MoveMouse(50, 50);
  standin::Click(standin::MouseButton::kLeft);
  standin::RunPendingMessages();
  // A disabled window counts as HTERROR, which is not the client area, so the hooks are told the
  // non-client forms of the messages. WM_SETCURSOR is still sent and carries the original mouse
  // message in its high word. No posted entry appears, since the input ends there.
  constexpr ExpectedMessage kDisabled[] = {
      {"hook", WM_NCMOUSEMOVE, kHook},
      {"disabled", WM_SETCURSOR, kSent | kLParam, 0, MAKELPARAM(HTERROR, WM_MOUSEMOVE)},
      {"hook", WM_NCLBUTTONDOWN, kHook},
      {"disabled", WM_SETCURSOR, kSent | kLParam, 0, MAKELPARAM(HTERROR, WM_LBUTTONDOWN)},
      {"hook", WM_NCLBUTTONUP, kHook},
      {"disabled", WM_SETCURSOR, kSent},
  };
  EXPECT_MESSAGES(recorder, kDisabled);
}

TEST_F(InputTest, MouseMovementsInARowMerge) {
  Create("w", WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 200, 200});
  standin::RunPendingMessages();
  recorder.Clear();
  standin::MoveMouse(10, 10);
  standin::MoveMouse(20, 20);
  standin::MoveMouse(30, 30);
  // The press ends the run of moves: the three before it merge into one at (30, 30), and the move
  // to (40, 40) stays separate because it comes after the press.
  standin::MouseDown(standin::MouseButton::kLeft);
  standin::MoveMouse(40, 40);
  standin::RunPendingMessages();
  const auto moves = Only({WM_MOUSEMOVE});
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].lParam, MAKELPARAM(30, 30));
  EXPECT_EQ(moves[1].lParam, MAKELPARAM(40, 40));
  EXPECT_EQ(moves[1].wParam, static_cast<WPARAM>(MK_LBUTTON));  // the button is down
}

TEST_F(InputTest, PressingOnAChildNotifiesItsAncestors) {
  HWND top = Create("top", WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 300, 300});
  HWND panel = Create("panel", WS_CHILD | WS_VISIBLE, top, RECT{100, 100, 200, 200});
  // In screen coordinates this child covers x from 150 and y from 100, as the panel starts at
  // (100, 100). The point (160, 110) is therefore on it, and (110, 110) is on the button.
  Create("quiet", WS_CHILD | WS_VISIBLE, panel, RECT{50, 0, 100, 50}, WS_EX_NOPARENTNOTIFY);
  Create("button", WS_CHILD | WS_VISIBLE, panel, RECT{0, 0, 50, 50}, 0, 5);
  recorder.Ignore(WM_NCHITTEST);
  recorder.Ignore(WM_SETCURSOR);
  struct Case {
    const char* name;
    POINT point;
    Sequence expected;
  };
  // The nearest parent hears first. Each ancestor gets the point in its own client coordinates:
  // (110, 110) on the screen is (10, 10) in the panel and unchanged in top, which starts at the
  // origin. The wParam is the bare message; the button's id of 5 does not appear in it.
  constexpr ExpectedMessage kNotified[] = {
      {"panel", WM_PARENTNOTIFY, kSent | kWParam | kLParam, WM_LBUTTONDOWN, MAKELPARAM(10, 10)},
      {"top", WM_PARENTNOTIFY, kSent | kWParam | kLParam, WM_LBUTTONDOWN, MAKELPARAM(110, 110)},
      {"button", WM_LBUTTONDOWN, kPosted},
      {"button", WM_LBUTTONUP, kPosted},
  };
  // With the style set, neither the panel nor top is notified, so the notice is not passed on past
  // the quiet child.
  constexpr ExpectedMessage kQuiet[] = {
      {"quiet", WM_LBUTTONDOWN, kPosted},
      {"quiet", WM_LBUTTONUP, kPosted},
  };
  const Case kCases[] = {
      {"a child tells its parent and grandparent", {110, 110}, kNotified},
      {"WS_EX_NOPARENTNOTIFY keeps it quiet", {160, 110}, kQuiet},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    standin::MoveMouse(c.point.x, c.point.y);
    standin::RunPendingMessages();
    recorder.Clear();
    standin::Click(standin::MouseButton::kLeft);
    standin::AdvanceClock(1000);  // no double click with the next case
    EXPECT_TRUE(recorder.Matches(c.expected, c.name));
  }
}

TEST_F(InputTest, ReleasingTheRightButtonAsksForAContextMenu) {
  HWND top = Create("top", WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 300, 300});
  HWND child = Create("child", WS_CHILD | WS_VISIBLE, top, RECT{100, 100, 200, 200});
  standin::MoveMouse(150, 120);
  standin::RunPendingMessages();
  recorder.Clear();
  standin::Click(standin::MouseButton::kRight);
  standin::RunPendingMessages();
  const auto menus = Only({WM_CONTEXTMENU});
  // DefWindowProcA turns the release into WM_CONTEXTMENU (screen point),
  // which a child passes to its parent.
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[0].window, "child");
  EXPECT_EQ(menus[0].wParam, reinterpret_cast<WPARAM>(child));
  // The child starts at (100, 100), so client coordinates would have been (50, 20); the point must
  // be the one on the screen.
  EXPECT_EQ(menus[0].lParam, MAKELPARAM(150, 120));
  EXPECT_EQ(menus[1].window, "top");
}

TEST_F(InputTest, TheCursorStaysOnTheScreen) {
  struct Case {
    const char* name;
    int width;
    int height;
    POINT to;
    POINT expected;
  };
  // The last valid position is one less than the size: on 1280 by 1024 the point (1280, 2000)
  // becomes (1279, 1023), and negative values become 0. Each axis is limited on its own.
  constexpr Case kCases[] = {
      {"inside", 1280, 1024, {640, 512}, {640, 512}},
      {"beyond the top left", 1280, 1024, {-10, -1}, {0, 0}},
      {"beyond the bottom right", 1280, 1024, {1280, 2000}, {1279, 1023}},
      {"a smaller screen", 800, 600, {900, 700}, {799, 599}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    standin::SetScreenSize(c.width, c.height);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.width);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.height);
    // The desktop window must follow the new size, not just the metrics.
    EXPECT_EQ(WindowRectOf(GetDesktopWindow()), (RECT{0, 0, c.width, c.height}));
    standin::MoveMouse(c.to.x, c.to.y);
    // Starts at a point no row expects, so a call that succeeds without writing would be noticed.
    POINT p{-7, -7};
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p, c.expected);
  }
  SetLastError(kSentinel);
  EXPECT_FALSE(GetCursorPos(nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOACCESS));
}

TEST_F(InputTest, TheKeyboardLayoutIsTheUsOne) {
  struct Case {
    const char* name;
    CHAR character;
    // The low byte is the virtual key and the high byte the modifiers, 1 for Shift and 2 for Ctrl.
    // '&' is Shift and 7, so it gives 0x100 | '7'.
    SHORT scan;  // VkKeyScanA
    UINT scanCode;  // MapVirtualKeyA of the key
  };
  constexpr Case kCases[] = {
      {"lower-case letter", 'q', 'Q', 0x10},
      {"upper-case letter needs Shift", 'Q', 0x100 | 'Q', 0x10},
      {"digit", '7', '7', 0x08},
      {"shifted digit", '&', 0x100 | '7', 0x08},
      {"punctuation", '/', VK_OEM_2, 0x35},
      {"control character needs Ctrl", '\x01', 0x200 | 'A', 0x1E},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VkKeyScanA(c.character), c.scan);
    // Masks off the modifiers, since MapVirtualKeyA takes a plain virtual key. The next check maps
    // the scan code back and must arrive at the same key.
    EXPECT_EQ(MapVirtualKeyA(c.scan & 0xFF, MAPVK_VK_TO_VSC), c.scanCode);
    EXPECT_EQ(MapVirtualKeyA(c.scanCode, MAPVK_VSC_TO_VK), static_cast<UINT>(c.scan & 0xFF));
  }
  // The US layout has no key for this byte, so the answer is -1.
  EXPECT_EQ(VkKeyScanA('\xc4'), -1);
  EXPECT_EQ(MapVirtualKeyA('A', MAPVK_VK_TO_CHAR), static_cast<UINT>('A'));
  // 0x2A is the left Shift key. The plain mapping gives the general key, and the extended one
  // tells left from right.
  EXPECT_EQ(MapVirtualKeyA(0x2A, MAPVK_VSC_TO_VK), static_cast<UINT>(VK_SHIFT));
  EXPECT_EQ(MapVirtualKeyA(0x2A, MAPVK_VSC_TO_VK_EX), static_cast<UINT>(VK_LSHIFT));
  // The limit that the 500 and 501 millisecond rows of the double-click test depend on.
  EXPECT_EQ(GetDoubleClickTime(), 500u);
}

}  // namespace
}  // namespace standin::testing
