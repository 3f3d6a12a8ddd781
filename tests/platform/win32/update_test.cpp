// Update regions and WM_PAINT: invalidation, validation, exposure, painting
// order, and what the window system hands GDI (erase requests, surfaces).
#include "platform/win32/window_test_support.h"
#include "win32/internal/window_surface.h"

#include <vector>

namespace standin::testing {
namespace {

// Creates windows, pumps away the paint that comes with showing them, then invalidates or uncovers
// parts and checks the update region or the recorded messages. That first pump matters, since a
// window just shown is invalid as a whole and would hide the effect under test. Most tests see the
// region through GetUpdateRect; others replace the answer to WM_PAINT or the GDI paint handlers to
// control when a window becomes valid again.
class UpdateTest : public WindowTest {
 protected:
  // The -1 corners separate a call that wrote nothing from an empty region, which is reported as
  // all zeros. FALSE keeps the query from erasing the background.
  RECT UpdateRectOf(HWND hwnd) {
    RECT r{-1, -1, -1, -1};
    GetUpdateRect(hwnd, &r, FALSE);
    return r;
  }

  // A visible top-level window with everything painted.
  HWND Painted(const char* name, RECT rect = RECT{0, 0, 100, 100}, DWORD style = 0) {
    // The caller's style is added to a visible popup. Pumping once lets the default handling
    // validate the window, so later updates come from the test alone.
    HWND hwnd = Create(name, WS_POPUP | WS_VISIBLE | style, nullptr, rect);
    standin::RunPendingMessages();
    return hwnd;
  }
};

TEST_F(UpdateTest, AnInvalidWindowIsPaintedOnceTheQueueIsEmpty) {
  HWND w = Painted("w");
  EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
  recorder.SetAnswer([](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    // Validates without BeginPaint, so no WM_ERASEBKGND joins the recorded messages.
    ValidateRect(hwnd, nullptr);
    return 0;
  });
  recorder.Clear();
  // Invalidated before the message is posted, yet expected after it: WM_PAINT is produced when the
  // queue has nothing else, not queued in turn.
  InvalidateRect(w, nullptr, FALSE);
  PostMessageA(w, WM_USER, 0, 0);
  standin::RunPendingMessages();
  // The second pump shows that a validated window is not painted again.
  standin::RunPendingMessages();
  constexpr ExpectedMessage kPaintLast[] = {
      {"w", WM_USER, kPosted},
      {"w", WM_PAINT, kPosted},
  };
  EXPECT_MESSAGES(recorder, kPaintLast);
}

TEST_F(UpdateTest, AWindowThatNeverValidatesGetsOnePaintPerPump) {
  HWND w = Painted("w");
  recorder.SetAnswer([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_PAINT) return 0;  // forgets BeginPaint
    return std::nullopt;
  });
  InvalidateRect(w, nullptr, FALSE);
  recorder.Clear();
  // The region stays invalid, so a pump that ran until nothing was left would not return. Each
  // call delivers one paint and stops.
  EXPECT_EQ(standin::RunPendingMessages(), 1u);
  EXPECT_EQ(standin::RunPendingMessages(), 1u);
  EXPECT_TRUE(GetUpdateRect(w, nullptr, FALSE));
}

TEST_F(UpdateTest, TheUpdateRegionCollectsAndLosesRectangles) {
  struct Op {
    bool invalidate;
    RECT rect;
  };
  struct Case {
    const char* name;
    bool visible;
    std::vector<Op> ops;
    RECT expected;  // bounds; (0, 0, 0, 0) when empty
  };
  // The expected rectangle is the bounding box, so two separate squares give one that spans the
  // gap between them. Taking the top 50 rows from a full 100 by 100 region leaves 50 to 100.
  const Case kCases[] = {
      {"two rectangles", true, {{true, {10, 10, 20, 20}}, {true, {30, 30, 40, 40}}},
       {10, 10, 40, 40}},
      {"a validated half", true, {{true, {0, 0, 100, 100}}, {false, {0, 0, 100, 50}}},
       {0, 50, 100, 100}},
      {"clipped to the client area", true, {{true, {90, 90, 150, 150}}}, {90, 90, 100, 100}},
      {"validated entirely", true, {{true, {10, 10, 20, 20}}, {false, {0, 0, 100, 100}}},
       {0, 0, 0, 0}},
      {"a hidden window collects nothing", false, {{true, {10, 10, 20, 20}}}, {0, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HWND w = Create(c.name, WS_POPUP | (c.visible ? WS_VISIBLE : 0));
    // A new visible window starts out invalid, so it is emptied before the operations are applied
    // in order.
    ValidateRect(w, nullptr);
    for (const Op& op : c.ops) {
      if (op.invalidate) {
        InvalidateRect(w, &op.rect, TRUE);
      } else {
        ValidateRect(w, &op.rect);
      }
    }
    const bool empty = c.expected == RECT{0, 0, 0, 0};
    RECT r{-1, -1, -1, -1};
    // The return value and the rectangle must agree: FALSE comes with all zeros.
    EXPECT_EQ(GetUpdateRect(w, &r, FALSE) != FALSE, !empty);
    EXPECT_EQ(r, c.expected);
    DestroyWindow(w);
  }
  RECT untouched{1, 2, 3, 4};
  SetLastError(kSentinel);
  // A bad handle also returns FALSE but leaves the rectangle alone, unlike a valid window with
  // nothing to update.
  EXPECT_FALSE(GetUpdateRect(reinterpret_cast<HWND>(0x1234), &untouched, FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(untouched, (RECT{1, 2, 3, 4}));
}

TEST_F(UpdateTest, ShowingAWindowPaintsItAndThenItsChildren) {
  // The parent starts hidden, so its child is not on screen either despite WS_VISIBLE, and both
  // become paintable with one ShowWindow.
  HWND parent = Create("parent", WS_POPUP, nullptr, RECT{0, 0, 100, 100});
  Create("child", WS_CHILD | WS_VISIBLE, parent, RECT{10, 10, 30, 30});
  ShowWindow(parent, SW_SHOWNA);
  // Drops the messages of creation and showing, leaving only those of the pump.
  recorder.Clear();
  standin::RunPendingMessages();
  // DefWindowProcA paints through BeginPaint, which erases the background.
  constexpr ExpectedMessage kPaintOrder[] = {
      {"parent", WM_PAINT, kPosted},
      {"parent", WM_ERASEBKGND, kSent | kDefWinProc},
      {"child", WM_PAINT, kPosted},
      {"child", WM_ERASEBKGND, kSent | kDefWinProc},
  };
  EXPECT_MESSAGES(recorder, kPaintOrder);
}

TEST_F(UpdateTest, InvalidatingAParentReachesChildrenUnlessClipped) {
  struct Case {
    const char* name;
    DWORD parentStyle;
    RECT expectedChildUpdate;
  };
  constexpr Case kCases[] = {
      {"without WS_CLIPCHILDREN", 0, {0, 0, 10, 20}},
      {"with WS_CLIPCHILDREN", WS_CLIPCHILDREN, {0, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HWND parent = Painted("parent", RECT{0, 0, 100, 100}, c.parentStyle);
    HWND child = Create("child", WS_CHILD | WS_VISIBLE, parent, RECT{40, 40, 80, 80});
    // The new child is invalid as a whole. Without this pump its update rectangle would be the
    // full 40 by 40 in both cases.
    standin::RunPendingMessages();
    const RECT part{0, 0, 50, 60};  // covers the child's (0, 0)..(10, 20)
    InvalidateRect(parent, &part, FALSE);
    EXPECT_EQ(UpdateRectOf(child), c.expectedChildUpdate);
    DestroyWindow(parent);
  }
}

TEST_F(UpdateTest, HidingAWindowUncoversWhatWasBeneath) {
  WNDCLASSA wc{};
  // With this style the system keeps the pixels under the window and puts them back when it is
  // hidden, so nothing beneath needs repainting.
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = MessageRecorder::WindowProc;
  wc.hInstance = TestInstance();
  wc.lpszClassName = "SavesBits";
  ASSERT_NE(RegisterClassA(&wc), 0);
  struct Case {
    const char* name;
    const char* className;
    RECT parentUpdate;
    RECT siblingUpdate;
  };
  // Each rectangle is in its own window's client coordinates. The hidden window covers 10 to 50 of
  // the parent. The sibling starts at 20, so its share, 20 to 50, becomes 0 to 30.
  const Case kCases[] = {
      {"an ordinary window", kRecordedClass, {10, 10, 50, 50}, {0, 0, 30, 30}},
      {"CS_SAVEBITS restores the screen", "SavesBits", {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HWND parent = Painted("parent", RECT{0, 0, 200, 200});
    // Of these two children the one created first lies on top, so hiding it exposes the overlap.
    HWND above = Create("above", WS_CHILD | WS_VISIBLE, parent, RECT{10, 10, 50, 50}, 0, 0,
                        c.className);
    HWND beneath = Create("beneath", WS_CHILD | WS_VISIBLE, parent, RECT{20, 20, 100, 100});
    standin::RunPendingMessages();
    ShowWindow(above, SW_HIDE);
    EXPECT_EQ(UpdateRectOf(parent), c.parentUpdate);
    EXPECT_EQ(UpdateRectOf(beneath), c.siblingUpdate);
    DestroyWindow(parent);
  }
}

TEST_F(UpdateTest, UpdateWindowPaintsAtOnce) {
  HWND w = Painted("w");
  InvalidateRect(w, nullptr, FALSE);
  recorder.Clear();
  // No pump follows: the paint is sent straight to the window procedure, which is why it is
  // recorded as kSent and not kPosted.
  EXPECT_TRUE(UpdateWindow(w));
  constexpr ExpectedMessage kSentPaint[] = {{"w", WM_PAINT, kSent}};
  EXPECT_MESSAGES(recorder, kSentPaint);
  // DefWindowProcA's WM_PAINT validated it.
  EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
  EXPECT_FALSE(UpdateWindow(reinterpret_cast<HWND>(0x1234)));
}

// The handlers below capture nothing and count their calls here. The test resets both counters
// before use.
int g_erases = 0;
int g_paints = 0;

TEST_F(UpdateTest, PaintingHandlersOfGdiAreUsedWhenInstalled) {
  // The handlers are shared beyond this test, so the current ones are kept and put back at the
  // end. The checks in between are EXPECTs, which do not leave the test early.
  const internal::PaintHandlers saved = internal::paint_handlers();
  internal::PaintHandlers handlers;
  handlers.eraseNow = [](HWND hwnd) {
    ++g_erases;
    // Clearing the flag is what makes the second GetUpdateRect skip the erase and keeps the count
    // at one.
    internal::clear_erase_pending(hwnd);
  };
  handlers.paint = [](HWND hwnd) -> LRESULT {
    ++g_paints;
    // Without this the window would still have an update region after the pump.
    internal::validate_whole_window(hwnd);
    return 0;
  };
  internal::set_paint_handlers(handlers);
  g_erases = 0;
  g_paints = 0;
  HWND w = Painted("w");
  // Painted has already pumped a paint through the handler, so the count starts again. The erase
  // count is not reset, so its expected total covers Painted too.
  g_paints = 0;
  InvalidateRect(w, nullptr, TRUE);
  EXPECT_TRUE(internal::is_erase_pending(w));
  RECT r;
  EXPECT_TRUE(GetUpdateRect(w, &r, TRUE));  // erases now
  EXPECT_TRUE(GetUpdateRect(w, &r, TRUE));  // nothing left to erase
  EXPECT_EQ(g_erases, 1);
  standin::RunPendingMessages();  // DefWindowProcA's WM_PAINT goes to GDI
  EXPECT_EQ(g_paints, 1);
  EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
  internal::set_paint_handlers(saved);
}

TEST_F(UpdateTest, AWindowSurfaceFollowsTheClientArea) {
  // One pixel of border on each side turns 50 by 40 into a surface of 48 by 38.
  HWND w = Create("w", WS_POPUP | WS_BORDER, nullptr, RECT{0, 0, 50, 40});
  internal::WindowSurface* surface = internal::window_surface(w);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->width, 48);
  EXPECT_EQ(surface->height, 38);
  EXPECT_EQ(surface->pixels.size(), 48u * 38u);
  // The pointer fetched before the move is read again after it, so the surface must be resized in
  // place and not replaced.
  MoveWindow(w, 0, 0, 300, 20, FALSE);
  EXPECT_EQ(surface->width, 298);
  EXPECT_EQ(surface->height, 18);
  EXPECT_EQ(surface->pixels.size(), 298u * 18u);
  EXPECT_EQ(internal::window_surface(reinterpret_cast<HWND>(0x1234)), nullptr);
}

}  // namespace
}  // namespace standin::testing
