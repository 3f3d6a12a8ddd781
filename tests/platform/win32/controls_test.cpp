// The system controls: buttons clicked by mouse and keyboard, their check
// states and images, static controls and single-line edit controls.
#include "platform/win32/window_test_support.h"

#include <string>
#include <vector>

namespace standin::testing {
namespace {

// Gives each test a visible 300 x 300 parent at the screen's origin, so a control's client
// coordinates are also screen coordinates for the mouse. Tests create controls under it, drive
// them with simulated input or direct messages, and read the result from the control's state and
// from the notifications recorded for the parent. Simulated input is queued, so pending messages
// must run before anything is checked.
class ControlsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    m_parent = Create("parent", WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 300, 300});
    // Handles the messages that creating the parent caused, before a test starts its own.
    standin::RunPendingMessages();
  }

  // Takes the rectangle as edges and passes on width and height. For a child window the menu
  // argument carries the control id, which comes back in WM_COMMAND.
  HWND Control(const char* className, DWORD style, RECT rect, int id, const char* text = "") {
    HWND hwnd = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left,
                                rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                m_parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                TestInstance(), nullptr);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
  }

  // The notification codes the parent received in WM_COMMAND, for one id.
  std::vector<WORD> Notifications(int id) const {
    // WM_COMMAND packs the id into the low word of wParam and the notification code into the high
    // word. The codes keep the order in which they arrived, so tests can compare sequences.
    std::vector<WORD> codes;
    for (const RecordedMessage& m : recorder.Messages())
      if (m.window == "parent" && m.message == WM_COMMAND && LOWORD(m.wParam) == id)
        codes.push_back(HIWORD(m.wParam));
    return codes;
  }

  void ClickAt(int x, int y) {
    standin::MoveMouse(x, y);
    standin::Click(standin::MouseButton::kLeft);
    standin::RunPendingMessages();
    standin::AdvanceClock(1000);  // the next click is no double click
  }

  HWND m_parent = nullptr;
};

TEST_F(ControlsTest, AClickedPushLikeCheckBoxTogglesAndNotifies) {
  HWND button = Control("BUTTON", BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_BITMAP, RECT{10, 10, 30, 30},
                        42);
  struct Step {
    const char* name;
    LRESULT check;
  };
  constexpr Step kSteps[] = {{"first click checks", BST_CHECKED},
                             {"second click unchecks", BST_UNCHECKED}};
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    // Drops what earlier steps recorded, so exactly one notification is expected per click.
    recorder.Clear();
    ClickAt(20, 20);
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), step.check);
    EXPECT_EQ(Notifications(42), (std::vector<WORD>{BN_CLICKED}));
  }
  EXPECT_EQ(GetFocus(), button);  // a press takes the focus
}

TEST_F(ControlsTest, APressHeldShowsPushedAndAReleaseOutsideIsNoClick) {
  HWND button = Control("BUTTON", BS_PUSHBUTTON, RECT{10, 10, 60, 30}, 7, "OK");
  standin::MoveMouse(20, 20);
  standin::MouseDown(standin::MouseButton::kLeft);
  standin::RunPendingMessages();
  // The press captures the mouse, which is why the button still hears of moves outside its
  // rectangle.
  EXPECT_EQ(GetCapture(), button);
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  standin::MoveMouse(200, 200);  // the capture keeps the button informed
  standin::RunPendingMessages();
  // Leaving the button while the mouse is held lifts the pushed look but keeps the capture until
  // the release.
  EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  recorder.Clear();
  standin::MouseUp(standin::MouseButton::kLeft);
  standin::RunPendingMessages();
  EXPECT_TRUE(Notifications(7).empty());
  EXPECT_EQ(GetCapture(), nullptr);
  // The space bar clicks a focused button.
  standin::KeyDown(VK_SPACE);
  // The key goes to the button because the earlier mouse press gave it the focus.
  standin::KeyUp(VK_SPACE);
  standin::RunPendingMessages();
  EXPECT_EQ(Notifications(7), (std::vector<WORD>{BN_CLICKED}));
}

TEST_F(ControlsTest, CheckStatesFollowTheButtonType) {
  struct Case {
    const char* name;
    DWORD style;
    WPARAM set;
    LRESULT expected;
  };
  // The state set and the state read back differ where the type cannot hold it: a push button
  // ignores the check, and a two-state box ends unchecked when asked for the third state.
  constexpr Case kCases[] = {
      {"a push button has no check", BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
      {"a check box", BS_CHECKBOX, BST_CHECKED, BST_CHECKED},
      {"a check box has no third state", BS_AUTOCHECKBOX, BST_INDETERMINATE, BST_UNCHECKED},
      {"a three-state box", BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
      {"a radio button", BS_RADIOBUTTON, BST_CHECKED, BST_CHECKED},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HWND button = Control("BUTTON", c.style, RECT{0, 0, 10, 10}, 1);
    SendMessageA(button, BM_SETCHECK, c.set, 0);
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), c.expected);
    // The low two bits of the state are the check; the mask drops the others, such as pushed and
    // focus.
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & 3, c.expected);
    DestroyWindow(button);
  }
  // BM_SETSTYLE changes the type and nothing else.
  HWND button = Control("BUTTON", BS_DEFPUSHBUTTON | BS_BITMAP, RECT{0, 0, 10, 10}, 1);
  SendMessageA(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  // The type bits are replaced while BS_BITMAP, which lies outside the type mask, survives.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrA(button, GWL_STYLE)) & (BS_TYPEMASK | BS_BITMAP),
            static_cast<DWORD>(BS_PUSHBUTTON | BS_BITMAP));
  // The dialog code follows the new type: no longer the default push button.
  EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
}

TEST_F(ControlsTest, AutoRadioButtonsUncheckTheirGroup) {
  // WS_GROUP starts a group that runs to the next control with that style, so the first two
  // buttons belong together and the third stands alone.
  HWND a = Control("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, RECT{0, 0, 50, 20}, 1);
  HWND b = Control("BUTTON", BS_AUTORADIOBUTTON, RECT{0, 30, 50, 50}, 2);
  HWND other = Control("BUTTON", BS_AUTORADIOBUTTON | WS_GROUP, RECT{0, 60, 50, 80}, 3);
  SendMessageA(a, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(other, BM_SETCHECK, BST_CHECKED, 0);
  // y = 40 lies within 30 to 50, the second button.
  ClickAt(10, 40);  // b
  EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(other, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group
}

TEST_F(ControlsTest, ImagesAndProgrammaticClicks) {
  HWND button = Control("BUTTON", BS_PUSHBUTTON | BS_BITMAP, RECT{0, 0, 20, 20}, 9);
  // Made-up handle values; they are merely stored and handed back, never drawn here.
  const auto first = static_cast<LPARAM>(0x1000);
  const auto second = static_cast<LPARAM>(0x2000);
  EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, first), 0);
  // Setting an image returns the one it replaces, so the caller gets back the handle it may have
  // to delete.
  EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, second), first);
  EXPECT_EQ(SendMessageA(button, BM_GETIMAGE, IMAGE_BITMAP, 0), second);
  EXPECT_EQ(SendMessageA(button, BM_GETIMAGE, IMAGE_ICON, 0), 0);
  recorder.Clear();
  // No pending messages are run afterwards: the notification is delivered before SendMessageA
  // returns.
  SendMessageA(button, BM_CLICK, 0, 0);
  EXPECT_EQ(Notifications(9), (std::vector<WORD>{BN_CLICKED}));
}

TEST_F(ControlsTest, StaticControlsNotifyOnlyWithSsNotify) {
  HWND quiet = Control("STATIC", SS_LEFT, RECT{0, 0, 50, 20}, 1, "label");
  HWND notifying = Control("STATIC", SS_NOTIFY, RECT{0, 30, 50, 50}, 2, "link");
  // Without SS_NOTIFY the label is invisible to the mouse, so the point belongs to the parent
  // behind it.
  EXPECT_EQ(WindowFromPoint(POINT{10, 10}), m_parent);
  EXPECT_EQ(WindowFromPoint(POINT{10, 40}), notifying);
  recorder.Clear();
  ClickAt(10, 10);
  ClickAt(10, 40);
  EXPECT_TRUE(Notifications(1).empty());
  EXPECT_EQ(Notifications(2), (std::vector<WORD>{STN_CLICKED}));
  const auto icon = static_cast<LPARAM>(0x3000);
  EXPECT_EQ(SendMessageA(quiet, STM_SETIMAGE, IMAGE_ICON, icon), 0);
  EXPECT_EQ(SendMessageA(quiet, STM_GETIMAGE, IMAGE_ICON, 0), icon);
}

std::string TextOf(HWND hwnd) {
  // Longer text is cut to 63 characters and the terminator, so the tests keep theirs short.
  char buffer[64];
  GetWindowTextA(hwnd, buffer, sizeof(buffer));
  return buffer;
}

TEST_F(ControlsTest, EditControlsTakeTypedText) {
  struct Case {
    const char* name;
    DWORD style;
    const char* initial;
    WPARAM limit;  // 0: the default
    bool selectAll;
    const char* typed;
    const char* expected;
  };
  // In the backspace row, 12 loses its 2 and gains a 3, giving 13. Characters that the limit or
  // the style rejects are dropped one by one while the typing goes on, so 1a2 gives 12.
  constexpr Case kCases[] = {
      {"typing into an empty field", ES_AUTOHSCROLL, "", 0, false, "500", "500"},
      // The caret is at the start after the text was set, as on Win32.
      {"typing after setting the text", ES_AUTOHSCROLL, "500", 0, false, "1", "1500"},
      {"a selection is replaced", ES_AUTOHSCROLL, "500", 0, true, "40000", "40000"},
      {"backspace removes the character before the caret", 0, "", 0, false, "12\b3", "13"},
      {"the limit stops typing", 0, "", 3, false, "12345", "123"},
      {"ES_NUMBER takes digits only", ES_NUMBER, "", 0, false, "1a2", "12"},
      {"ES_UPPERCASE", ES_UPPERCASE, "", 0, false, "ab", "AB"},
      {"read-only", ES_READONLY, "x", 0, false, "y", "x"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HWND edit = Control("EDIT", WS_BORDER | c.style, RECT{0, 0, 100, 20}, 5);
    SetWindowTextA(edit, c.initial);
    if (c.limit != 0) SendMessageA(edit, EM_LIMITTEXT, c.limit, 0);
    // The range 0 to -1 selects the whole text.
    if (c.selectAll) SendMessageA(edit, EM_SETSEL, 0, -1);
    // Typed text goes to the window with the focus, so this has to come before the typing.
    SetFocus(edit);
    standin::TypeText(c.typed);
    standin::RunPendingMessages();
    EXPECT_EQ(TextOf(edit), c.expected);
    DestroyWindow(edit);
  }
}

TEST_F(ControlsTest, EditControlsKeepDoubleByteCharactersWhole) {
  // Makes 936 the ANSI code page, under which D6 and CE are lead bytes; under 1252 each half would
  // be a character of its own.
  LanguageScope language(standin::kLanguageChineseSimplified);
  struct Case {
    const char* name;
    WPARAM limit;
    const char* typed;
    const char* expected;
  };
  // The limit counts bytes: a and the first Chinese character fill 3, and the second would need 5.
  // Neither of its halves may be stored, or a broken character would remain.
  constexpr Case kCases[] = {
      {"typed as two halves, stored as one", 0, "\xd6\xd0", "\xd6\xd0"},
      {"backspace deletes both halves", 0, "a\xd6\xd0\b", "a"},
      {"a character that does not fit is left out whole", 3, "a\xd6\xd0\xce\xc4",
       "a\xd6\xd0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HWND edit = Control("EDIT", ES_AUTOHSCROLL, RECT{0, 0, 100, 20}, 5);
    if (c.limit != 0) SendMessageA(edit, EM_LIMITTEXT, c.limit, 0);
    SetFocus(edit);
    standin::TypeText(c.typed);
    standin::RunPendingMessages();
    EXPECT_EQ(TextOf(edit), c.expected);
    DestroyWindow(edit);
  }
}

TEST_F(ControlsTest, EditControlsReportSelectionAndChanges) {
  HWND edit = Control("EDIT", ES_AUTOHSCROLL, RECT{0, 0, 100, 20}, 5, "abcdef");
  SendMessageA(edit, EM_SETSEL, 4, 1);  // given backwards
  DWORD start = kSentinel;
  DWORD end = kSentinel;
  // The range comes back twice, packed into the result and through the pointers, with the smaller
  // position first although it was set as 4, 1.
  EXPECT_EQ(SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end)),
            MAKELRESULT(1, 4));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 4u);
  recorder.Clear();
  // Positions 1 to 4 cover "bcd", so "abcdef" becomes "aXYef".
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("XY"));
  EXPECT_EQ(TextOf(edit), "aXYef");
  EXPECT_EQ(Notifications(5), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
  EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
  recorder.Clear();
  // The text is already 5 characters long, so the next one typed has no room.
  SendMessageA(edit, EM_LIMITTEXT, 5, 0);
  SetFocus(edit);
  // Puts the caret at the end with nothing selected; typing over a selection could free the room
  // needed.
  SendMessageA(edit, EM_SETSEL, 5, 5);
  standin::TypeText("z");
  standin::RunPendingMessages();
  EXPECT_EQ(TextOf(edit), "aXYef");
  // The refused character is reported with EN_MAXTEXT alone; without a change there is no
  // EN_UPDATE or EN_CHANGE.
  EXPECT_EQ(Notifications(5), (std::vector<WORD>{EN_SETFOCUS, EN_MAXTEXT}));
  EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, 0, 0),
            DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

}  // namespace
}  // namespace standin::testing
