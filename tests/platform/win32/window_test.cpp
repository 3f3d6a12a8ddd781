// Windows: creation and destruction sequences, relations and z-order,
// frames and client areas, positioning and show sequences, text, window
// data, subclassing, placement.
#include "platform/win32/window_test_support.h"

#include <cstring>
#include <span>
#include <vector>

namespace standin::testing {
namespace {

using Sequence = std::span<const ExpectedMessage>;

// ------------------------------------------------------------- creation

constexpr ExpectedMessage kCreateHiddenPopup[] = {
    {"popup", WM_NCCREATE, kSent},
    {"popup", WM_NCCALCSIZE, kSent | kWParam, FALSE},
    {"popup", WM_CREATE, kSent},
    {"popup", WM_SIZE, kSent | kWParam | kLParam, SIZE_RESTORED, MAKELPARAM(100, 100)},
    {"popup", WM_MOVE, kSent | kLParam, 0, MAKELPARAM(0, 0)},
};

// The rectangle {10, 20, 60, 50} gives the 50 x 30 size and the position (10, 20), relative to the
// parent's client area. The parent hears of the new child after WM_MOVE and before the child is
// shown; the 7 in the high word is the identifier passed to Create. Showing carries
// SWP_NOACTIVATE, since a child is not activated.
constexpr ExpectedMessage kCreateVisibleChild[] = {
    {"child", WM_NCCREATE, kSent},
    {"child", WM_NCCALCSIZE, kSent | kWParam, FALSE},
    {"child", WM_CREATE, kSent},
    {"child", WM_SIZE, kSent | kWParam | kLParam, SIZE_RESTORED, MAKELPARAM(50, 30)},
    {"child", WM_MOVE, kSent | kLParam, 0, MAKELPARAM(10, 20)},
    {"parent", WM_PARENTNOTIFY, kSent | kWParam, MAKEWPARAM(WM_CREATE, 7)},
    {"child", WM_SHOWWINDOW, kSent | kWParam, TRUE},
    {"child", WM_WINDOWPOSCHANGING, kSent | kLParam, 0,
     SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER},
    {"child", WM_WINDOWPOSCHANGED, kSent | kLParam, 0,
     SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER |
         SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE},
};

// A visible top-level window is activated as it is shown, and
// DefWindowProcA's WM_ACTIVATE gives it the focus.
constexpr ExpectedMessage kCreateVisiblePopup[] = {
    {"popup", WM_NCCREATE, kSent},
    {"popup", WM_NCCALCSIZE, kSent},
    {"popup", WM_CREATE, kSent},
    {"popup", WM_SIZE, kSent},
    {"popup", WM_MOVE, kSent},
    {"popup", WM_SHOWWINDOW, kSent | kWParam, TRUE},
    {"popup", WM_WINDOWPOSCHANGING, kSent | kLParam, 0,
     SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER},
    {"popup", WM_NCACTIVATE, kSent | kWParam, TRUE},
    {"popup", WM_ACTIVATE, kSent | kWParam, WA_ACTIVE},
    {"popup", WM_SETFOCUS, kSent | kDefWinProc | kWParam, 0},
    {"popup", WM_WINDOWPOSCHANGED, kSent},
};

// Each row creates one window and compares everything recorded during that call, so a message that
// is missing, extra or out of order fails the row.
TEST_F(WindowTest, CreationSendsMessagesInWin32Order) {
  struct Case {
    const char* name;
    DWORD style;
    bool withParent;
    RECT rect;
    Sequence expected;
  };
  const Case kCases[] = {
      {"hidden popup", WS_POPUP, false, {0, 0, 100, 100}, kCreateHiddenPopup},
      {"visible child", WS_CHILD | WS_VISIBLE, true, {10, 20, 60, 50}, kCreateVisibleChild},
      {"visible popup", WS_POPUP | WS_VISIBLE, false, {0, 0, 100, 100}, kCreateVisiblePopup},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Rows leave their windows behind, so each one starts over. The reset comes before SetUp, so
    // that what the fixture prepares is there for the row. Without this, a window active from an
    // earlier row could change the activation messages of the visible popup.
    standin::ResetWindowSystem();
    SetUp();
    HWND parent = c.withParent ? Create("parent", WS_POPUP) : nullptr;
    // Drops the messages of the parent's own creation; from here the parent should appear just
    // once, with WM_PARENTNOTIFY.
    recorder.Clear();
    const char* name = c.withParent ? "child" : "popup";
    HWND hwnd = Create(name, c.style, parent, c.rect, 0, 7);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(recorder.Matches(c.expected, c.name));
  }
}

TEST_F(WindowTest, RefusedCreationFailsAndDestroysTheWindow) {
  // The refusal comes before WM_CREATE was sent, so there is no WM_DESTROY to balance it, just
  // WM_NCDESTROY.
  constexpr ExpectedMessage kRefusedInNcCreate[] = {
      {"w", WM_NCCREATE, kSent},
      {"w", WM_NCDESTROY, kSent},
  };
  // Here creation got as far as WM_CREATE, so the window goes through both destruction messages.
  // WM_SIZE and WM_MOVE, which follow a successful WM_CREATE, are not sent.
  constexpr ExpectedMessage kRefusedInCreate[] = {
      {"w", WM_NCCREATE, kSent},
      {"w", WM_NCCALCSIZE, kSent},
      {"w", WM_CREATE, kSent},
      {"w", WM_DESTROY, kSent},
      {"w", WM_NCDESTROY, kSent},
  };
  struct Case {
    const char* name;
    UINT refusingMessage;
    LRESULT refusal;
    Sequence expected;
  };
  const Case kCases[] = {
      {"WM_NCCREATE returns FALSE", WM_NCCREATE, FALSE, kRefusedInNcCreate},
      {"WM_CREATE returns -1", WM_CREATE, -1, kRefusedInCreate},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    recorder.Clear();
    // An empty optional leaves the message to its usual handling, so the window behaves normally
    // up to the message that refuses. The lambda refers to the current row, so it is replaced in
    // each pass and removed after the loop.
    recorder.SetAnswer([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message == c.refusingMessage) return c.refusal;
      return std::nullopt;
    });
    EXPECT_EQ(Create("w", WS_POPUP), nullptr);
    EXPECT_TRUE(recorder.Matches(c.expected, c.name));
  }
  // Nothing of the refused windows remains: their class can go.
  recorder.SetAnswer(nullptr);
  // UnregisterClassA fails while a window of the class exists, so success here shows that both
  // refused windows are really gone.
  EXPECT_TRUE(UnregisterClassA(kRecordedClass, TestInstance()));
}

TEST_F(WindowTest, CreationFailuresReportTheirCause) {
  struct Case {
    const char* name;
    const char* className;
    DWORD style;
    HWND parent;
    DWORD error;
  };
  // Each row has one cause of failure and is otherwise valid, so the error code can be tied to it.
  // The class is checked by name, the child style needs a parent, and 0x1234 serves as a handle
  // that belongs to no window. HWND_MESSAGE is refused as not implemented rather than as an
  // invalid handle.
  const Case kCases[] = {
      {"unknown class", "NoSuchClass", WS_POPUP, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
      {"child without parent", kRecordedClass, WS_CHILD, nullptr, ERROR_TLW_WITH_WSCHILD},
      {"stale parent", kRecordedClass, WS_CHILD, reinterpret_cast<HWND>(0x1234),
       ERROR_INVALID_WINDOW_HANDLE},
      {"message-only parent", kRecordedClass, WS_CHILD, HWND_MESSAGE, ERROR_CALL_NOT_IMPLEMENTED},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    EXPECT_EQ(CreateWindowExA(0, c.className, "x", c.style, 0, 0, 10, 10, c.parent, nullptr,
                              TestInstance(), nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

// ------------------------------------------------------------- destruction

TEST_F(WindowTest, DestructionGoesOwnedFirstThenParentBeforeChildrenThenChildrenFirst) {
  HWND parent = Create("parent", WS_POPUP);
  HWND child = Create("child", WS_CHILD, parent, RECT{0, 0, 50, 50}, 0, 1);
  HWND grandchild = Create("grandchild", WS_CHILD, child, RECT{0, 0, 20, 20}, 0, 2);
  HWND owned = Create("owned", WS_POPUP, parent);
  // A popup created with a parent is owned by it and is not its child. The order below depends on
  // this: an owned window goes completely before its owner starts, while a child is destroyed
  // inside its parent's sequence.
  ASSERT_EQ(GetWindow(owned, GW_OWNER), parent);
  // WM_DESTROY runs from the top down, so a parent still has its children when it gets the
  // message; WM_NCDESTROY runs from the bottom up, so they are gone by then. No WM_PARENTNOTIFY
  // appears, because the children go down with the tree and are not destroyed on their own.
  constexpr ExpectedMessage kDestroyTree[] = {
      {"owned", WM_DESTROY, kSent},
      {"owned", WM_NCDESTROY, kSent},
      {"parent", WM_DESTROY, kSent},
      {"child", WM_DESTROY, kSent},
      {"grandchild", WM_DESTROY, kSent},
      {"grandchild", WM_NCDESTROY, kSent},
      {"child", WM_NCDESTROY, kSent},
      {"parent", WM_NCDESTROY, kSent},
  };
  recorder.Clear();
  EXPECT_TRUE(DestroyWindow(parent));
  EXPECT_MESSAGES(recorder, kDestroyTree);
  for (HWND hwnd : {parent, child, grandchild, owned}) EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowTest, DestroyingAChildNotifiesEachAncestorFirst) {
  HWND parent = Create("parent", WS_POPUP);
  HWND child = Create("child", WS_CHILD, parent, RECT{0, 0, 50, 50}, 0, 1);
  HWND grandchild = Create("grandchild", WS_CHILD, child, RECT{0, 0, 20, 20}, 0, 2);
  // The notification climbs from the nearest ancestor to the top and keeps the identifier of the
  // window being destroyed, 2, at both levels. It comes before WM_DESTROY, so the ancestors can
  // still use the grandchild.
  constexpr ExpectedMessage kDestroyGrandchild[] = {
      {"child", WM_PARENTNOTIFY, kSent | kWParam, MAKEWPARAM(WM_DESTROY, 2)},
      {"parent", WM_PARENTNOTIFY, kSent | kWParam, MAKEWPARAM(WM_DESTROY, 2)},
      {"grandchild", WM_DESTROY, kSent},
      {"grandchild", WM_NCDESTROY, kSent},
  };
  recorder.Clear();
  EXPECT_TRUE(DestroyWindow(grandchild));
  EXPECT_MESSAGES(recorder, kDestroyGrandchild);
  // The grandchild was the sole child, so the list of its parent is now empty.
  EXPECT_EQ(GetWindow(child, GW_CHILD), nullptr);
}

TEST_F(WindowTest, DestroyingTheActiveWindowHidesAndDeactivatesItFirst) {
  HWND popup = Create("popup", WS_POPUP | WS_VISIBLE);
  // The sequence below holds only for a window that has both the activation and the focus, so both
  // are checked first.
  ASSERT_EQ(GetActiveWindow(), popup);
  ASSERT_EQ(GetFocus(), popup);
  // Hiding carries SWP_NOACTIVATE, so the loss of activation follows as a step of its own. The 0
  // with WM_KILLFOCUS means that no other window receives the focus. All of this happens before
  // WM_DESTROY, while the window is still whole.
  constexpr ExpectedMessage kDestroyActive[] = {
      {"popup", WM_WINDOWPOSCHANGING, kSent | kLParam, 0,
       SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE},
      {"popup", WM_WINDOWPOSCHANGED, kSent},
      {"popup", WM_NCACTIVATE, kSent | kWParam, FALSE},
      {"popup", WM_ACTIVATE, kSent | kWParam, WA_INACTIVE},
      {"popup", WM_KILLFOCUS, kSent | kWParam, 0},
      {"popup", WM_DESTROY, kSent},
      {"popup", WM_NCDESTROY, kSent},
  };
  recorder.Clear();
  EXPECT_TRUE(DestroyWindow(popup));
  EXPECT_MESSAGES(recorder, kDestroyActive);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowTest, DestroyedHandlesAreInvalidEverywhere) {
  HWND hwnd = Create("w", WS_POPUP);
  ASSERT_TRUE(DestroyWindow(hwnd));
  // Four different values, so that any write by the failing call would show.
  RECT rect{1, 2, 3, 4};
  SetLastError(kSentinel);
  EXPECT_FALSE(GetWindowRect(hwnd, &rect));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(rect, (RECT{1, 2, 3, 4}));
  SetLastError(kSentinel);
  EXPECT_FALSE(DestroyWindow(hwnd));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  SetLastError(kSentinel);
  // 0 is also an ordinary answer to a message, so the last error is what shows that nothing was
  // sent.
  EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  // A new window never gets the old handle.
  EXPECT_NE(Create("w2", WS_POPUP), hwnd);
  SetLastError(kSentinel);
  // The desktop handle is valid, so the refusal is ERROR_ACCESS_DENIED and not
  // ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// ------------------------------------------------------------- relations

TEST_F(WindowTest, RelationsAndZOrderFollowWin32) {
  // parent has the children a, b and c and owns popup and overlapped; grandchild hangs below b.
  // The same parent argument becomes a parent for WS_CHILD windows and an owner for the others.
  HWND parent = Create("parent", WS_POPUP);
  HWND a = Create("a", WS_CHILD, parent);
  HWND b = Create("b", WS_CHILD, parent);
  HWND c = Create("c", WS_CHILD, parent);
  HWND popup = Create("popup", WS_POPUP, parent);
  HWND overlapped = Create("overlapped", WS_OVERLAPPED, parent);
  HWND grandchild = Create("grandchild", WS_CHILD, b);
  // The actual values are worked out while the table is built, so all rows describe the same state
  // of the tree and none can affect another.
  struct Case {
    const char* name;
    HWND actual;
    HWND expected;
  };
  // Children created later go below the earlier ones; top-level windows
  // created later go on top.
  const Case kCases[] = {
      {"first child is the first created", GetWindow(parent, GW_CHILD), a},
      {"next below a", GetWindow(a, GW_HWNDNEXT), b},
      {"above b", GetWindow(b, GW_HWNDPREV), a},
      {"nothing above the first", GetWindow(a, GW_HWNDPREV), nullptr},
      {"last sibling", GetWindow(a, GW_HWNDLAST), c},
      {"first sibling", GetWindow(c, GW_HWNDFIRST), a},
      {"nothing below the last", GetWindow(c, GW_HWNDNEXT), nullptr},
      {"parent of a child", GetParent(b), parent},
      {"parent of a popup is its owner", GetParent(popup), parent},
      {"an overlapped window has no parent", GetParent(overlapped), nullptr},
      {"owner of the overlapped window", GetWindow(overlapped, GW_OWNER), parent},
      {"children have no owner", GetWindow(b, GW_OWNER), nullptr},
      {"ancestor parent of a top-level window", GetAncestor(popup, GA_PARENT),
       GetDesktopWindow()},
      {"root of a grandchild", GetAncestor(grandchild, GA_ROOT), parent},
      {"root owner of an owned popup", GetAncestor(popup, GA_ROOTOWNER), parent},
      {"newest top-level window on top", GetTopWindow(nullptr), overlapped},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(k.actual, k.expected);
  }
  // IsChild follows parents to any depth but not ownership, so the owned popup does not count.
  EXPECT_TRUE(IsChild(parent, grandchild));
  EXPECT_FALSE(IsChild(parent, popup));
  SetLastError(kSentinel);
  // The window is valid and 99 is not a GW_ command, so the command has to be what is refused.
  EXPECT_EQ(GetWindow(a, 99), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_GW_COMMAND));
}

TEST_F(WindowTest, SetParentMovesTheWindowAndKeepsItsRelativePlace) {
  HWND first = Create("first", WS_POPUP, nullptr, RECT{100, 100, 300, 300});
  HWND second = Create("second", WS_POPUP, nullptr, RECT{400, 100, 600, 300});
  HWND child = Create("child", WS_CHILD, first, RECT{10, 20, 30, 40});
  HWND other = Create("other", WS_CHILD, second, RECT{0, 0, 5, 5});
  // SetParent returns the previous parent. The child keeps its client coordinates (10, 20), so on
  // the screen it moves with the new parent: 400 + 10 and 100 + 20 give (410, 120), and its size
  // of 20 x 20 stays.
  EXPECT_EQ(SetParent(child, second), first);
  EXPECT_EQ(GetParent(child), second);
  EXPECT_EQ(GetWindow(second, GW_CHILD), child);  // on top of its new siblings
  EXPECT_EQ(GetWindow(child, GW_HWNDNEXT), other);
  EXPECT_EQ(WindowRectOf(child), (RECT{410, 120, 430, 140}));
  // The old parent must drop the child from its list, or the window would be reachable from two
  // places.
  EXPECT_EQ(GetWindow(first, GW_CHILD), nullptr);
  SetLastError(kSentinel);
  // After the move above, second is the parent of child, so this call would close a loop that
  // walks up or down the tree could not leave.
  EXPECT_EQ(SetParent(second, child), nullptr);  // into its own descendant
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(WindowTest, TopmostWindowsStayAboveTheOthers) {
  HWND a = Create("a", WS_POPUP);
  HWND topmost = Create("topmost", WS_POPUP, nullptr, RECT{0, 0, 10, 10}, WS_EX_TOPMOST);
  HWND b = Create("b", WS_POPUP);
  // Lists the top-level windows from top to bottom; with a null window, GetTopWindow starts at the
  // children of the desktop.
  auto order = [] {
    std::vector<HWND> list;
    for (HWND h = GetTopWindow(nullptr); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
      list.push_back(h);
    return list;
  };
  // Position, size and activation are left out, so the zeros passed below are ignored and just the
  // z-order changes.
  const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  // b was created last but enters below topmost: a new ordinary window goes on top of the ordinary
  // ones only.
  EXPECT_EQ(order(), (std::vector<HWND>{topmost, b, a}));
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, flags);
  EXPECT_EQ(order(), (std::vector<HWND>{topmost, a, b}));
  // Sending a topmost window to the bottom also takes WS_EX_TOPMOST from it; otherwise it would be
  // a topmost window below ordinary ones.
  SetWindowPos(topmost, HWND_BOTTOM, 0, 0, 0, 0, flags);
  EXPECT_EQ(order(), (std::vector<HWND>{a, b, topmost}));
  EXPECT_EQ(GetWindowLongPtrA(topmost, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, flags);
  EXPECT_EQ(order(), (std::vector<HWND>{b, a, topmost}));
  // HWND_TOP raises a within its own group. It is already the first ordinary window, so it stays
  // below b.
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, flags);
  EXPECT_EQ(order(), (std::vector<HWND>{b, a, topmost}));
  // b leaves the topmost group but lands at the top of the ordinary one, so the order looks the
  // same and only the style bit shows the change.
  SetWindowPos(b, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
  EXPECT_EQ(order(), (std::vector<HWND>{b, a, topmost}));
  EXPECT_EQ(GetWindowLongPtrA(b, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

TEST_F(WindowTest, VisibilityNeedsEveryAncestor) {
  HWND parent = Create("parent", WS_POPUP);
  // The child's own WS_VISIBLE bit stays set throughout; each result below changes because the
  // parent's bit does.
  HWND child = Create("child", WS_CHILD | WS_VISIBLE, parent);
  EXPECT_FALSE(IsWindowVisible(child));
  ShowWindow(parent, SW_SHOWNA);
  EXPECT_TRUE(IsWindowVisible(child));
  SendMessageA(parent, WM_SETREDRAW, FALSE, 0);  // turns the visible bit off
  EXPECT_FALSE(IsWindowVisible(child));
  SendMessageA(parent, WM_SETREDRAW, TRUE, 0);
  EXPECT_TRUE(IsWindowVisible(child));
}

// ------------------------------------------------------------- geometry

TEST_F(WindowTest, ClientAreaLosesTheFrameOfItsStyles) {
  // The client size is 100 less the frame on both sides. A caption has 3-pixel frames and 19
  // pixels of title: 100 - 6 = 94 wide and 100 - 6 - 19 = 75 high. The tool-window caption takes
  // 15, which leaves 79. A border with a vertical scroll bar leaves 100 - 2 - 16 = 82 in width.
  struct Case {
    const char* name;
    DWORD style;
    DWORD exStyle;
    LONG clientWidth;
    LONG clientHeight;
  };
  // A 100 x 100 window; frames of the classic metrics.
  constexpr Case kCases[] = {
      {"no frame", WS_POPUP, 0, 100, 100},
      {"border (SM_CXBORDER)", WS_POPUP | WS_BORDER, 0, 98, 98},
      {"dialog frame (SM_CXDLGFRAME)", WS_POPUP | WS_DLGFRAME, 0, 94, 94},
      {"modal frame extended style", WS_POPUP, WS_EX_DLGMODALFRAME, 94, 94},
      {"caption (SM_CYCAPTION)", WS_POPUP | WS_CAPTION, 0, 94, 75},
      {"tool-window caption (SM_CYSMCAPTION)", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, 94, 79},
      {"thick frame (SM_CXFRAME)", WS_POPUP | WS_THICKFRAME, 0, 92, 92},
      {"client edge (SM_CXEDGE)", WS_POPUP, WS_EX_CLIENTEDGE, 96, 96},
      {"border and vertical scroll bar", WS_POPUP | WS_BORDER | WS_VSCROLL, 0, 82, 98},
      // The raised edge needs a frame: WS_EX_WINDOWEDGE goes, the border stays.
      {"palette window with border", WS_POPUP | WS_BORDER, WS_EX_PALETTEWINDOW, 98, 98},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HWND hwnd = Create(c.name, c.style, nullptr, RECT{10, 10, 110, 110}, c.exStyle);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(ClientRectOf(hwnd), (RECT{0, 0, c.clientWidth, c.clientHeight}));
    // The frame is taken out of the window and not added around it, so the window rectangle stays
    // as requested.
    EXPECT_EQ(WindowRectOf(hwnd), (RECT{10, 10, 110, 110}));
    if ((c.style & WS_VSCROLL) == 0) {
      // AdjustWindowRectEx is the inverse (it leaves scroll bars out).
      RECT rect{0, 0, c.clientWidth, c.clientHeight};
      // FALSE stands for no menu. For the caption row, 94 x 75 grows by 6 and by 6 + 19, back to
      // 100 x 100. With a scroll bar the width would come 16 short, hence the condition.
      ASSERT_TRUE(AdjustWindowRectEx(&rect, c.style, FALSE, c.exStyle));
      EXPECT_EQ(rect.right - rect.left, 100);
      EXPECT_EQ(rect.bottom - rect.top, 100);
    }
    DestroyWindow(hwnd);
  }
}

TEST_F(WindowTest, CoordinatesConvertThroughEveryParent) {
  HWND top = Create("top", WS_POPUP | WS_BORDER, nullptr, RECT{100, 200, 400, 500});
  HWND child = Create("child", WS_CHILD, top, RECT{10, 20, 110, 120});
  POINT p{5, 6};
  ASSERT_TRUE(ClientToScreen(child, &p));
  EXPECT_EQ(p, (POINT{116, 227}));  // 100 + 1 (border) + 10 + 5, 200 + 1 + 20 + 6
  // The client area of top starts at (101, 201) because of its border: 116 - 101 = 15 and 227 -
  // 201 = 26.
  ASSERT_TRUE(ScreenToClient(top, &p));
  EXPECT_EQ(p, (POINT{15, 26}));
  POINT points[2] = {{0, 0}, {1, 1}};
  SetLastError(kSentinel);
  // A null target means the screen. The child's client origin is at (101 + 10, 201 + 20) = (111,
  // 221), which is added to each point and also returned, with x in the low word and y in the high
  // word.
  const int offset = MapWindowPoints(child, nullptr, points, 2);
  EXPECT_EQ(points[1], (POINT{112, 222}));
  EXPECT_EQ(offset, MAKELONG(111, 221));
  POINT untouched{7, 7};
  // A failed conversion must leave the point as it was, so that a caller who ignores the result
  // does not use half-converted coordinates.
  EXPECT_FALSE(ScreenToClient(reinterpret_cast<HWND>(0x1234), &untouched));
  EXPECT_EQ(untouched, (POINT{7, 7}));
  EXPECT_EQ(MapWindowPoints(reinterpret_cast<HWND>(0x1234), nullptr, &untouched, 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(untouched, (POINT{7, 7}));
}

// ------------------------------------------------------------- show and position

constexpr UINT kChildPos = SWP_NOZORDER | SWP_NOACTIVATE;

// The lParam of these messages points to a WINDOWPOS; the entries give the SWP_ flags expected in
// it. Showing changes neither place nor size, so no WM_NCCALCSIZE, WM_MOVE or WM_SIZE follows.
constexpr ExpectedMessage kShowHidden[] = {
    {"child", WM_SHOWWINDOW, kSent | kWParam, TRUE},
    {"child", WM_WINDOWPOSCHANGING, kSent | kLParam, 0,
     SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | kChildPos},
    {"child", WM_WINDOWPOSCHANGED, kSent},
};
// The mirror of showing: WM_SHOWWINDOW carries FALSE, and SWP_HIDEWINDOW takes the place of
// SWP_SHOWWINDOW.
constexpr ExpectedMessage kHideVisible[] = {
    {"child", WM_SHOWWINDOW, kSent | kWParam, FALSE},
    {"child", WM_WINDOWPOSCHANGING, kSent | kLParam, 0,
     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | kChildPos},
    {"child", WM_WINDOWPOSCHANGED, kSent},
};
// Both place and size change, so neither SWP_NOMOVE nor SWP_NOSIZE is set, and the new size needs
// a fresh client area. WM_MOVE and WM_SIZE come from DefWindowProcA as it handles
// WM_WINDOWPOSCHANGED, hence kDefWinProc; during creation they are sent without it. A procedure
// that keeps WM_WINDOWPOSCHANGED to itself would get neither.
constexpr ExpectedMessage kMoveAndSize[] = {
    {"child", WM_WINDOWPOSCHANGING, kSent | kLParam, 0, kChildPos},
    {"child", WM_NCCALCSIZE, kSent | kWParam, TRUE},
    {"child", WM_WINDOWPOSCHANGED, kSent | kLParam, 0, kChildPos},
    {"child", WM_MOVE, kSent | kDefWinProc | kLParam, 0, MAKELPARAM(10, 10)},
    {"child", WM_SIZE, kSent | kDefWinProc | kWParam | kLParam, SIZE_RESTORED,
     MAKELPARAM(60, 40)},
};
// MoveWindow without repainting adds SWP_NOREDRAW.
constexpr ExpectedMessage kMoveOnly[] = {
    {"child", WM_WINDOWPOSCHANGING, kSent | kLParam, 0, kChildPos | SWP_NOSIZE | SWP_NOREDRAW},
    {"child", WM_WINDOWPOSCHANGED, kSent | kLParam, 0,
     kChildPos | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOCLIENTSIZE},
    {"child", WM_MOVE, kSent | kDefWinProc | kLParam, 0, MAKELPARAM(5, 5)},
};
// The caller passes no such flags: SWP_NOSIZE and SWP_NOMOVE are added because the rectangle
// equals the current one. The window still gets both position messages, but no WM_NCCALCSIZE,
// WM_MOVE or WM_SIZE.
constexpr ExpectedMessage kSamePlace[] = {
    {"child", WM_WINDOWPOSCHANGING, kSent | kLParam, 0, kChildPos | SWP_NOSIZE | SWP_NOMOVE},
    {"child", WM_WINDOWPOSCHANGED, kSent | kLParam, 0,
     kChildPos | SWP_NOSIZE | SWP_NOMOVE | SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE},
};
// The size goes from 50 x 50 to 70 x 70 with SWP_NOMOVE, so the client area is calculated and
// WM_SIZE follows, but no WM_MOVE. WM_WINDOWPOSCHANGING is the message held back.
constexpr ExpectedMessage kNoSendChanging[] = {
    {"child", WM_NCCALCSIZE, kSent},
    {"child", WM_WINDOWPOSCHANGED, kSent},
    {"child", WM_SIZE, kSent | kDefWinProc},
};
// A child placed without SWP_NOACTIVATE is told so with WM_CHILDACTIVATE.
constexpr ExpectedMessage kChildActivate[] = {
    {"child", WM_WINDOWPOSCHANGING, kSent},
    {"child", WM_CHILDACTIVATE, kSent},
    {"child", WM_WINDOWPOSCHANGED, kSent},
};

TEST_F(WindowTest, ShowWindowAndSetWindowPosSendTheirSequences) {
  struct Case {
    const char* name;
    bool visible;
    // A plain function pointer, so the lambdas in the table cannot capture; the window reaches
    // them as their argument.
    BOOL (*operation)(HWND);
    Sequence expected;
  };
  // Showing a visible child or hiding a hidden one expects the empty sequence: where the state
  // does not change, not even WM_SHOWWINDOW is sent.
  const Case kCases[] = {
      {"SW_SHOW on a hidden child", false, [](HWND h) { return ShowWindow(h, SW_SHOW); },
       kShowHidden},
      {"SW_SHOW on a visible child", true, [](HWND h) { return ShowWindow(h, SW_SHOW); },
       Sequence{}},
      {"SW_HIDE on a hidden child", false, [](HWND h) { return ShowWindow(h, SW_HIDE); },
       Sequence{}},
      {"SW_HIDE on a visible child", true, [](HWND h) { return ShowWindow(h, SW_HIDE); },
       kHideVisible},
      {"MoveWindow to a new place and size", true,
       [](HWND h) { return MoveWindow(h, 10, 10, 60, 40, TRUE); }, kMoveAndSize},
      {"MoveWindow to a new place", true,
       [](HWND h) { return MoveWindow(h, 5, 5, 50, 50, FALSE); }, kMoveOnly},
      {"MoveWindow to the same place", true,
       [](HWND h) { return MoveWindow(h, 0, 0, 50, 50, TRUE); }, kSamePlace},
      {"SWP_NOSENDCHANGING", true,
       [](HWND h) {
         return SetWindowPos(h, nullptr, 0, 0, 70, 70, SWP_NOSENDCHANGING | SWP_NOMOVE | kChildPos);
       },
       kNoSendChanging},
      {"SetWindowPos without SWP_NOACTIVATE", true,
       [](HWND h) {
         // Nothing is moved, sized or reordered; leaving out SWP_NOACTIVATE is the whole point of
         // this row.
         return SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
       },
       kChildActivate},
  };
  HWND parent = Create("parent", WS_POPUP, nullptr, RECT{0, 0, 300, 300});
  // A child counts as visible only when its ancestors are, so the parent is shown before the rows
  // that start from a visible child.
  ShowWindow(parent, SW_SHOWNA);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each row gets a child of its own at {0, 0, 50, 50}, because the new, equal or unchanged
    // places in the table are measured against that rectangle.
    HWND child = Create("child", WS_CHILD | (c.visible ? WS_VISIBLE : 0), parent,
                        RECT{0, 0, 50, 50});
    // Removes the creation messages, and those of the previous child's destruction, so that just
    // the operation is compared.
    recorder.Clear();
    c.operation(child);
    EXPECT_TRUE(recorder.Matches(c.expected, c.name));
    DestroyWindow(child);
  }
}

TEST_F(WindowTest, ShowWindowReturnsThePreviousVisibility) {
  HWND hwnd = Create("w", WS_POPUP);
  // The result is the visibility before the call and not a sign of success: FALSE for the first
  // show, TRUE once the window is already visible.
  EXPECT_FALSE(ShowWindow(hwnd, SW_SHOWNA));
  EXPECT_TRUE(ShowWindow(hwnd, SW_SHOWNA));
  EXPECT_TRUE(ShowWindow(hwnd, SW_HIDE));
  EXPECT_FALSE(ShowWindow(hwnd, SW_HIDE));
  // SW_SHOWNA leaves the activation alone, SW_SHOW activates.
  EXPECT_EQ(GetActiveWindow(), nullptr);
  // The window is hidden again at this point, so this is a real show, and activation comes with
  // it.
  ShowWindow(hwnd, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), hwnd);
}

TEST_F(WindowTest, WindowPosChangingMayChangeThePosition) {
  HWND hwnd = Create("w", WS_POPUP);
  // The message passes a pointer to the WINDOWPOS about to be applied, and what the procedure
  // writes there is used in place of the caller's values.
  recorder.SetAnswer([](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_WINDOWPOSCHANGING) return std::nullopt;
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    pos->x = 42;  // the procedure keeps the window at x = 42
    // With SWP_NOMOVE set, the new x would be ignored, so the flag is cleared together with the
    // change.
    pos->flags &= ~static_cast<UINT>(SWP_NOMOVE);
    return 0;
  });
  ASSERT_TRUE(MoveWindow(hwnd, 10, 20, 100, 100, FALSE));
  // x = 10 was replaced by 42 while y and the size were left alone: 42 + 100 = 142 and 20 + 100 =
  // 120.
  EXPECT_EQ(WindowRectOf(hwnd), (RECT{42, 20, 142, 120}));
}

TEST_F(WindowTest, DeferredPositioningAppliesEveryEntryInOrder) {
  HWND parent = Create("parent", WS_POPUP, nullptr, RECT{0, 0, 300, 300});
  HWND a = Create("a", WS_CHILD, parent, RECT{0, 0, 10, 10});
  HWND b = Create("b", WS_CHILD, parent, RECT{0, 0, 10, 10});
  // These two are left out so that the expected list shows the order of the windows and the
  // messages that follow each change.
  recorder.Ignore(WM_NCCALCSIZE);
  recorder.Ignore(WM_WINDOWPOSCHANGING);
  // Without SWP_NOACTIVATE each child is told WM_CHILDACTIVATE.
  constexpr ExpectedMessage kDeferred[] = {
      {"a", WM_CHILDACTIVATE, kSent},
      {"a", WM_WINDOWPOSCHANGED, kSent | kLParam, 0, SWP_NOZORDER | SWP_NOCOPYBITS},
      {"a", WM_MOVE, kSent | kDefWinProc, 0},
      {"a", WM_SIZE, kSent | kDefWinProc | kLParam, 0, MAKELPARAM(30, 30)},
      {"b", WM_CHILDACTIVATE, kSent},
      {"b", WM_WINDOWPOSCHANGED, kSent},
      {"b", WM_MOVE, kSent | kDefWinProc},
  };
  const UINT flags = SWP_NOZORDER | SWP_NOCOPYBITS;
  HDWP dwp = BeginDeferWindowPos(2);
  ASSERT_NE(dwp, nullptr);
  // The returned handle replaces the old one after each call: it may differ from the one passed
  // in, and null means that the whole batch is lost.
  dwp = DeferWindowPos(dwp, a, nullptr, 100, 0, 0, 0, SWP_NOSIZE | flags);
  dwp = DeferWindowPos(dwp, b, nullptr, 200, 0, 0, 0, SWP_NOSIZE | flags);
  // A second entry for a merges into its first.
  dwp = DeferWindowPos(dwp, a, nullptr, 0, 0, 30, 30, SWP_NOMOVE | flags);
  ASSERT_NE(dwp, nullptr);
  // Cleared after the entries were queued, so all that is recorded comes from the end call.
  recorder.Clear();
  EXPECT_EQ(WindowRectOf(a), (RECT{0, 0, 10, 10}));  // nothing moves before the end
  EXPECT_TRUE(EndDeferWindowPos(dwp));
  EXPECT_MESSAGES(recorder, kDeferred);
  // The first entry for a gave the position with SWP_NOSIZE and the second the size with
  // SWP_NOMOVE; merged, neither flag is left, so x = 100 and 30 x 30 both apply. a keeps its first
  // place in the batch and is positioned once, before b.
  EXPECT_EQ(WindowRectOf(a), (RECT{100, 0, 130, 30}));
  EXPECT_EQ(WindowRectOf(b), (RECT{200, 0, 210, 10}));

  SetLastError(kSentinel);
  EXPECT_FALSE(EndDeferWindowPos(dwp));  // freed by the first end
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DWP_HANDLE));
  // A fresh batch, since the first handle is no longer valid.
  HDWP abandoned = BeginDeferWindowPos(1);
  SetLastError(kSentinel);
  EXPECT_EQ(DeferWindowPos(abandoned, reinterpret_cast<HWND>(0x1234), nullptr, 0, 0, 0, 0, 0),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(EndDeferWindowPos(abandoned));  // a failed DeferWindowPos frees the handle
}

TEST_F(WindowTest, PlacementFollowsMaximizeMinimizeAndRestore) {
  HWND hwnd = Create("w", WS_OVERLAPPEDWINDOW, nullptr, RECT{100, 100, 400, 300});
  ShowWindow(hwnd, SW_SHOWNORMAL);
  recorder.Clear();
  // Goes through the default handling of system commands instead of a direct ShowWindow. The
  // screen is 1280 x 1024, so a frame 4 pixels wide on each side gives -4 to 1284 across and -4 to
  // 1028 down.
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(hwnd));
  // The frame (4 pixels) lies beyond the screen edges.
  EXPECT_EQ(WindowRectOf(hwnd), (RECT{-4, -4, 1284, 1028}));
  const auto& messages = recorder.Messages();
  // Looks for the one message that matters here and leaves the rest of the sequence open.
  const bool sawMaximizedSize =
      std::any_of(messages.begin(), messages.end(), [](const RecordedMessage& m) {
        return m.message == WM_SIZE && m.wParam == SIZE_MAXIMIZED;
      });
  EXPECT_TRUE(sawMaximizedSize);

  WINDOWPLACEMENT placement;
  // The structure is filled with a pattern and its length is not set beforehand, so the checks
  // below show that the call writes the length itself.
  std::memset(&placement, 0xde, sizeof(placement));
  ASSERT_TRUE(GetWindowPlacement(hwnd, &placement));
  EXPECT_EQ(placement.length, sizeof(WINDOWPLACEMENT));
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  // The normal rectangle is remembered while the window is maximized; the last restore below
  // depends on it.
  EXPECT_EQ(placement.rcNormalPosition, (RECT{100, 100, 400, 300}));

  ShowWindow(hwnd, SW_MINIMIZE);
  ASSERT_TRUE(GetWindowPlacement(hwnd, &placement));
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
  // Set because the window was maximized when it was minimized. Just this bit is compared, so
  // other flags do not matter.
  EXPECT_EQ(placement.flags & WPF_RESTORETOMAXIMIZED, static_cast<UINT>(WPF_RESTORETOMAXIMIZED));
  ShowWindow(hwnd, SW_RESTORE);  // back to maximized, where it was minimized from
  EXPECT_TRUE(IsZoomed(hwnd));
  // The second restore starts from the maximized state, so this time it reaches the normal
  // rectangle.
  ShowWindow(hwnd, SW_RESTORE);
  ASSERT_TRUE(GetWindowPlacement(hwnd, &placement));
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  EXPECT_EQ(WindowRectOf(hwnd), (RECT{100, 100, 400, 300}));

  // Reuses the structure filled by the last GetWindowPlacement, so its length and flags are
  // already valid and only the rectangle and the show state are set.
  placement.rcNormalPosition = RECT{10, 10, 110, 60};
  placement.showCmd = SW_SHOWNORMAL;
  ASSERT_TRUE(SetWindowPlacement(hwnd, &placement));
  EXPECT_EQ(WindowRectOf(hwnd), (RECT{10, 10, 110, 60}));

  WINDOWPLACEMENT untouched;
  // If the failed call wrote to the structure, the pattern in showCmd would be gone.
  std::memset(&untouched, 0xde, sizeof(untouched));
  SetLastError(kSentinel);
  EXPECT_FALSE(GetWindowPlacement(reinterpret_cast<HWND>(0x1234), &untouched));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(untouched.showCmd, 0xdededede);
}

// ------------------------------------------------------------- hit testing

TEST_F(WindowTest, WindowFromPointRespectsZOrderVisibilityAndChildren) {
  HWND back = Create("back", WS_POPUP | WS_BORDER | WS_VISIBLE, nullptr, RECT{0, 0, 400, 300});
  // back's client area starts at (1, 1) on the screen.
  HWND panel = Create("panel", WS_CHILD | WS_VISIBLE, back, RECT{50, 50, 200, 150});
  // Positions add up through the parents: panel starts at (1 + 50, 1 + 50) = (51, 51) on the
  // screen, so disabled covers (61, 61) to (111, 91). The test point (70, 70) lies inside it.
  HWND disabled = Create("disabled", WS_CHILD | WS_VISIBLE | WS_DISABLED, panel,
                         RECT{10, 10, 60, 40});
  // Enabled, visible and covering all of its parent, so a search that went on into disabled
  // windows would return this one.
  Create("inside disabled", WS_CHILD | WS_VISIBLE, disabled, RECT{0, 0, 50, 30});
  // A static control answers the hit test with HTTRANSPARENT, which passes the point on to what
  // lies beneath. It covers (151, 61) to (191, 91), so (160, 70) hits it first and ends at panel.
  HWND label = CreateWindowExA(0, "STATIC", "label", WS_CHILD | WS_VISIBLE, 100, 10, 40, 30,
                               panel, nullptr, TestInstance(), nullptr);
  ASSERT_NE(label, nullptr);
  Create("hidden", WS_CHILD, panel, RECT{10, 50, 60, 90});
  // Overlaps back from (300, 200) to (400, 300). The point (350, 250) lies in both, so the z-order
  // decides.
  HWND front = Create("front", WS_POPUP | WS_VISIBLE, nullptr, RECT{300, 200, 500, 400},
                      WS_EX_TOPMOST);
  struct Case {
    const char* name;
    POINT point;
    HWND expected;
  };
  const Case kCases[] = {
      {"client area of a top-level window", {20, 20}, back},
      {"border of a top-level window", {0, 5}, back},
      {"a child", {55, 55}, panel},
      {"a disabled child, not what it contains", {70, 70}, disabled},
      {"a static control lets its parent answer", {160, 70}, panel},
      {"a hidden child is passed over", {70, 110}, panel},
      {"a topmost window above another", {350, 250}, front},
      {"no window at all", {800, 800}, GetDesktopWindow()},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WindowFromPoint(c.point), c.expected);
  }
  // With front hidden, the same point must fall through to the window below it.
  ShowWindow(front, SW_HIDE);
  EXPECT_EQ(WindowFromPoint(POINT{350, 250}), back);
}

TEST_F(WindowTest, ChildWindowFromPointIncludesHiddenAndDisabledChildren) {
  HWND parent = Create("parent", WS_POPUP, nullptr, RECT{0, 0, 200, 200});
  HWND hidden = Create("hidden", WS_CHILD, parent, RECT{0, 0, 50, 50});
  HWND disabled = Create("disabled", WS_CHILD | WS_VISIBLE | WS_DISABLED, parent,
                         RECT{60, 0, 110, 50});
  struct Case {
    const char* name;
    POINT point;
    UINT flags;
    HWND expected;
  };
  // Points are in the parent's client coordinates. Unlike WindowFromPoint, this search takes
  // hidden and disabled children unless a flag skips them. The parent itself is the answer where
  // no child fits, and null where the point lies outside it; that the parent is never shown makes
  // no difference.
  const Case kCases[] = {
      {"hidden child", {10, 10}, CWP_ALL, hidden},
      {"disabled child", {70, 10}, CWP_ALL, disabled},
      {"no child there", {150, 150}, CWP_ALL, parent},
      {"outside the parent", {250, 10}, CWP_ALL, nullptr},
      {"skipping invisible", {10, 10}, CWP_SKIPINVISIBLE, parent},
      {"skipping disabled", {70, 10}, CWP_SKIPDISABLED, parent},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChildWindowFromPointEx(parent, c.point, c.flags), c.expected);
  }
}

// ------------------------------------------------------------- text and data

TEST_F(WindowTest, WindowTextCopiesWithinTheBufferAndTerminates) {
  HWND hwnd = Create("initial title", WS_POPUP);
  ASSERT_TRUE(SetWindowTextA(hwnd, "Hello"));
  EXPECT_EQ(GetWindowTextLengthA(hwnd), 5);
  struct Case {
    const char* name;
    // Includes the terminator, so at most maxCount - 1 characters are copied: 5 gives "Hell".
    int maxCount;
    int expectedCount;
    const char* expectedText;  // nullptr: buffer untouched
  };
  constexpr Case kCases[] = {
      {"room to spare", 16, 5, "Hello"},
      {"exact fit", 6, 5, "Hello"},
      {"one short: truncated and terminated", 5, 4, "Hell"},
      {"room for the terminator only", 1, 0, ""},
      {"no room", 0, 0, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // One byte more than the largest maxCount, and filled with a marker so that bytes that were
    // not written can be told from a terminator.
    char buffer[17];
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(GetWindowTextA(hwnd, buffer, c.maxCount), c.expectedCount);
    // With a count of 0 there is no room even for a terminator, so the first byte must keep its
    // marker.
    if (c.expectedText == nullptr) {
      EXPECT_EQ(buffer[0], '#');
    } else {
      EXPECT_STREQ(buffer, c.expectedText);
      EXPECT_EQ(buffer[c.expectedCount + 1], '#');  // nothing written past the terminator
    }
  }
  // A null text is accepted and sets an empty title.
  ASSERT_TRUE(SetWindowTextA(hwnd, nullptr));
  EXPECT_EQ(GetWindowTextLengthA(hwnd), 0);
  // Starts out non-empty because an invalid window still has to leave an empty string behind,
  // unlike the output rectangle and placement in other tests, which stay untouched on failure.
  char buffer[4] = "xyz";
  SetLastError(kSentinel);
  EXPECT_EQ(GetWindowTextA(reinterpret_cast<HWND>(0x1234), buffer, 4), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_STREQ(buffer, "");
}

TEST_F(WindowTest, WindowTextNeverSplitsADoubleByteCharacter) {
  HWND hwnd = Create("w", WS_POPUP);
  SetWindowTextA(hwnd, "\xd6\xd0\xce\xc4");  // two characters in code page 936
  struct Case {
    const char* name;
    LANGID language;
    int expectedCount;  // of the three bytes a 4-byte buffer has room for
  };
  // The buffer has room for three bytes and a terminator. Under code page 936 the third byte,
  // 0xce, is the first half of the second character; keeping it alone would leave a broken
  // character, so the copy stops at 2.
  constexpr Case kCases[] = {
      {"code page 1252: single bytes", standin::kLanguageEnglishUs, 3},
      {"code page 936: whole characters only", standin::kLanguageChineseSimplified, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    LanguageScope language(c.language);
    char buffer[4];
    EXPECT_EQ(GetWindowTextA(hwnd, buffer, sizeof(buffer)), c.expectedCount);
    EXPECT_EQ(buffer[c.expectedCount], '\0');
  }
}

// Keeps this class apart from the recorded one, and its address is what GWLP_WNDPROC is compared
// with at the end.
LRESULT CALLBACK ExtraBytesProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, WindowDataReadsAndWritesWithinItsBounds) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ExtraBytesProc;
  // Eight bytes hold one pointer or two LONG values, so whether an index is valid depends on the
  // width of the access as well as on where it starts.
  wc.cbWndExtra = 8;
  wc.hInstance = TestInstance();
  wc.lpszClassName = "ExtraBytes";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND hwnd = CreateWindowExA(0, "ExtraBytes", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              TestInstance(), nullptr);
  ASSERT_NE(hwnd, nullptr);
  struct Case {
    const char* name;
    int index;
    bool pointerSized;
    bool valid;
  };
  // The order matters for the LONG row at index 4: it expects the previous value 0. The pointer
  // row before it wrote 0x1234567 to bytes 0..7, which leaves the upper four bytes zero, and the
  // row between them fails without writing.
  constexpr Case kCases[] = {
      {"user data", GWLP_USERDATA, true, true},
      {"identifier", GWLP_ID, true, true},
      {"extra bytes 0..7 as a pointer", 0, true, true},
      {"extra bytes 4..11 as a pointer: past the end", 4, true, false},
      {"extra bytes 4..7 as a LONG", 4, false, true},
      {"extra bytes 8..11: past the end", 8, false, false},
      {"unknown negative index", -100, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    if (c.pointerSized) {
      const LONG_PTR before = GetWindowLongPtrA(hwnd, c.index);
      // Setting returns the value that was there before, so it is read first. An invalid index
      // gives 0 from both calls.
      EXPECT_EQ(SetWindowLongPtrA(hwnd, c.index, 0x1234567), c.valid ? before : 0);
      EXPECT_EQ(GetWindowLongPtrA(hwnd, c.index), c.valid ? 0x1234567 : 0);
    } else {
      EXPECT_EQ(SetWindowLongA(hwnd, c.index, 0x7654321), 0);
      EXPECT_EQ(GetWindowLongA(hwnd, c.index), c.valid ? 0x7654321 : 0);
    }
    // 0 may be a stored value too, so the last error is what separates failure from success: valid
    // rows must leave the sentinel in place.
    EXPECT_EQ(GetLastError(), c.valid ? kSentinel : static_cast<DWORD>(ERROR_INVALID_INDEX));
  }
  // A procedure does not fit a 32-bit LONG on this platform.
  SetLastError(kSentinel);
  EXPECT_EQ(GetWindowLongA(hwnd, GWL_WNDPROC), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(ExtraBytesProc));
  EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE), reinterpret_cast<LONG_PTR>(TestInstance()));
}

TEST_F(WindowTest, ChangingTheStyleSendsStyleChangingAndChanged) {
  HWND hwnd = Create("w", WS_POPUP);
  constexpr ExpectedMessage kStyleChange[] = {
      {"w", WM_STYLECHANGING, kSent | kWParam, static_cast<WPARAM>(GWL_STYLE)},
      {"w", WM_STYLECHANGED, kSent | kWParam, static_cast<WPARAM>(GWL_STYLE)},
  };
  recorder.Clear();
  // The new value replaces the whole style, so WS_POPUP has to be repeated to keep it.
  const LONG old = SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_BORDER));
  // WS_POPUP is the top bit and makes the LONG negative; both sides are compared as unsigned
  // values.
  EXPECT_EQ(static_cast<DWORD>(old), static_cast<DWORD>(WS_POPUP));
  EXPECT_MESSAGES(recorder, kStyleChange);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)),
            static_cast<DWORD>(WS_POPUP | WS_BORDER));
}

// ------------------------------------------------------------- default handling

TEST_F(WindowTest, DefaultHitTestNamesThePartUnderThePoint) {
  HWND framed = Create("framed", WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VSCROLL, nullptr,
                       RECT{100, 100, 300, 300});
  HWND bordered = Create("bordered", WS_POPUP | WS_BORDER, nullptr, RECT{0, 0, 50, 50});
  // framed: 4-pixel frame, 19-pixel caption, 16-pixel scroll bar; its client
  // area is (104, 123) - (280, 296) on the screen.
  struct Case {
    const char* name;
    HWND hwnd;
    POINT point;
    LRESULT expected;
  };
  // Traced on framed: x = 285 lies between the client edge at 280 and the frame at 296, so it is
  // the scroll bar; x = 298 is in the right frame, and y = 110 lies between the top frame and the
  // client area at 123. On bordered the border is one pixel wide, so x = 0 hits it and x = 1 is
  // already client area.
  const Case kCases[] = {
      {"client area", framed, {150, 200}, HTCLIENT},
      {"caption", framed, {150, 110}, HTCAPTION},
      {"left frame", framed, {101, 200}, HTLEFT},
      {"right frame", framed, {298, 200}, HTRIGHT},
      {"top-left corner", framed, {101, 101}, HTTOPLEFT},
      {"bottom-right corner", framed, {298, 298}, HTBOTTOMRIGHT},
      {"vertical scroll bar", framed, {285, 200}, HTVSCROLL},
      {"outside", framed, {50, 50}, HTNOWHERE},
      {"thin border", bordered, {0, 10}, HTBORDER},
      {"inside the thin border", bordered, {1, 10}, HTCLIENT},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The point is passed in screen coordinates, packed into lParam. The message is sent directly,
    // so the windows need not be visible or on top.
    EXPECT_EQ(SendMessageA(c.hwnd, WM_NCHITTEST, 0, MAKELPARAM(c.point.x, c.point.y)),
              c.expected);
  }
}

TEST_F(WindowTest, DefaultHandlingClosesAndMinimizesOnRequest) {
  HWND hwnd = Create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, RECT{10, 10, 210, 210});
  // The window has no handling of its own for these messages, so the default procedure has to turn
  // them into minimizing, restoring and, for WM_CLOSE, destruction. The close comes last because
  // it ends the window.
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(hwnd));
  SendMessageA(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(hwnd));
  EXPECT_EQ(WindowRectOf(hwnd), (RECT{10, 10, 210, 210}));
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
}

// ------------------------------------------------------------- subclassing

WNDPROC g_previousOfA = nullptr;
// At namespace scope because a window procedure gets no argument in which to carry the procedure
// it replaced. Each must be filled in before its subclass receives a message.
WNDPROC g_previousOfB = nullptr;

// Records under its own name before it passes the message on, so the outermost procedure appears
// first in the list. The recorder is fetched through Current(), since a callback has no access to
// the fixture.
LRESULT CALLBACK SubclassA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MessageRecorder::Current()->RecordAs("subclass A", message, kSent, wParam, lParam);
  return CallWindowProcA(g_previousOfA, hwnd, message, wParam, lParam);
}

// Adds one to the result to show that an outer procedure can change the answer of an inner one. It
// does so for all messages, and is therefore installed only after the window exists.
LRESULT CALLBACK SubclassB(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MessageRecorder::Current()->RecordAs("subclass B", message, kSent, wParam, lParam);
  return CallWindowProcA(g_previousOfB, hwnd, message, wParam, lParam) + 1;
}

TEST_F(WindowTest, SubclassingChainsAndUnchains) {
  HWND hwnd = Create("w", WS_POPUP);
  // The innermost procedure answers WM_USER with 41, which gives the two results below a known
  // starting point.
  recorder.SetAnswer([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_USER) return 41;
    return std::nullopt;
  });
  const auto base = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
  g_previousOfA = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassA)));
  EXPECT_EQ(g_previousOfA, base);
  // Installed second, so B becomes the outer link: its previous procedure is SubclassA, whose own
  // previous procedure is the base.
  g_previousOfB = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassB)));
  EXPECT_EQ(g_previousOfB, SubclassA);

  // The same wParam, 5, must reach all three levels, from the outermost to the base.
  constexpr ExpectedMessage kBothSubclasses[] = {
      {"subclass B", WM_USER, kSent | kWParam, 5},
      {"subclass A", WM_USER, kSent | kWParam, 5},
      {"w", WM_USER, kSent | kWParam, 5},
  };
  recorder.Clear();
  EXPECT_EQ(SendMessageA(hwnd, WM_USER, 5, 0), 42);  // B adds one to the base's answer
  EXPECT_MESSAGES(recorder, kBothSubclasses);

  // Unchaining B: A runs alone again.
  SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousOfB));
  constexpr ExpectedMessage kSubclassA[] = {
      {"subclass A", WM_USER, kSent},
      {"w", WM_USER, kSent},
  };
  recorder.Clear();
  EXPECT_EQ(SendMessageA(hwnd, WM_USER, 5, 0), 41);
  EXPECT_MESSAGES(recorder, kSubclassA);

  // Subclasses come off in the reverse order of installation. Putting A's previous procedure back
  // first would have removed B as well, because B is reached only through the window.
  SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previousOfA));
  constexpr ExpectedMessage kBase[] = {{"w", WM_USER, kSent}};
  recorder.Clear();
  SendMessageA(hwnd, WM_USER, 5, 0);
  EXPECT_MESSAGES(recorder, kBase);
}

// ------------------------------------------------------------- search

TEST_F(WindowTest, ChildLookupAndEnumerationFindWhatExists) {
  // first and second are direct children with the identifiers 100 and 200; inner, 300, lies one
  // level deeper. That lets the lookups below be told apart from the enumeration, which goes
  // deeper.
  HWND dialog = Create("dialog", WS_POPUP);
  HWND first = Create("first", WS_CHILD, dialog, RECT{0, 0, 10, 10}, 0, 100);
  HWND inner = Create("inner", WS_CHILD, first, RECT{0, 0, 5, 5}, 0, 300);
  HWND second = Create("second", WS_CHILD, dialog, RECT{0, 0, 10, 10}, 0, 200);
  EXPECT_EQ(GetDlgItem(dialog, 200), second);
  EXPECT_EQ(GetDlgCtrlID(second), 200);
  EXPECT_EQ(GetDlgCtrlID(dialog), 0);  // top-level windows have no identifier
  SetLastError(kSentinel);
  EXPECT_EQ(GetDlgItem(dialog, 300), nullptr);  // only direct children
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));

  std::vector<HWND> seen;
  EnumChildWindows(
      dialog,
      [](HWND hwnd, LPARAM lParam) -> BOOL {
        // The vector travels through lParam because the callback is a plain function and cannot
        // capture it. Returning TRUE keeps the enumeration going.
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
  // Depth first: inner follows its parent directly and comes before second.
  EXPECT_EQ(seen, (std::vector<HWND>{first, inner, second}));

  // Title and class are both compared without regard to case, and a null for either one matches
  // anything.
  EXPECT_EQ(FindWindowA(kRecordedClass, "DIALOG"), dialog);
  EXPECT_EQ(FindWindowA(nullptr, "dialog"), dialog);
  EXPECT_EQ(FindWindowA("recordedwindow", nullptr), dialog);
  EXPECT_EQ(FindWindowA(kRecordedClass, "first"), nullptr);  // children are not top-level
  // The search starts below first in the z-order and has no other condition, so the next sibling
  // is found.
  EXPECT_EQ(FindWindowExA(dialog, first, nullptr, nullptr), second);
  EXPECT_FALSE(IsWindowUnicode(dialog));
  // Starts with a known value so that the check below can see that the process identifier was
  // written.
  DWORD process = kSentinel;
  EXPECT_EQ(GetWindowThreadProcessId(dialog, &process), GetCurrentThreadId());
  EXPECT_NE(process, kSentinel);
}

}  // namespace
}  // namespace standin::testing
