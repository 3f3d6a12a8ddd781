// Live counts of windows, GDI objects and hooks: what a soak test compares
// before and after a run to show that nothing leaks.
#include "platform/win32/window_test_support.h"

#include "win32/gdi.h"
#include "win32/hook.h"
#include "win32/window_system.h"

namespace standin::testing {
namespace {

using LiveCounts = WindowTest;

TEST_F(LiveCounts, WindowsCountUntilDestroyedWithTheirChildren) {
  ASSERT_EQ(LiveWindowCount(), 0u);  // the desktop is not counted
  HWND top = Create("top", WS_OVERLAPPEDWINDOW);
  HWND child = Create("child", WS_CHILD, top);
  Create("grandchild", WS_CHILD, child);
  HWND owned = Create("owned", WS_POPUP, top);
  EXPECT_EQ(LiveWindowCount(), 4u);
  ASSERT_TRUE(DestroyWindow(child));
  EXPECT_EQ(LiveWindowCount(), 2u);
  // Destroying the owner takes the owned popup with it.
  ASSERT_TRUE(DestroyWindow(top));
  EXPECT_FALSE(IsWindow(owned));
  EXPECT_EQ(LiveWindowCount(), 0u);
  Create("left over", WS_POPUP);
  ResetWindowSystem();
  EXPECT_EQ(LiveWindowCount(), 0u);
}

TEST_F(LiveCounts, GdiObjectsCountUntilDeletedAndStockObjectsNever) {
  const std::size_t before = LiveGdiObjectCount();
  // Stock and system-colour objects exist once for the process.
  GetStockObject(BLACK_PEN);
  GetStockObject(DEFAULT_GUI_FONT);
  GetSysColorBrush(COLOR_WINDOW);
  EXPECT_EQ(LiveGdiObjectCount(), before);

  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
  LOGFONTA lf{};
  lf.lfHeight = -12;
  HFONT font = CreateFontIndirectA(&lf);
  HDC memory = CreateCompatibleDC(nullptr);
  HWND hwnd = Create("w", WS_POPUP | WS_VISIBLE);
  HDC window = GetDC(hwnd);
  EXPECT_EQ(LiveGdiObjectCount(), before + 5);

  ReleaseDC(hwnd, window);
  ASSERT_TRUE(DeleteObject(brush));
  EXPECT_EQ(LiveGdiObjectCount(), before + 3);
  // A font deleted while a DC has it selected lives until the DC lets it go.
  HGDIOBJ old = SelectObject(memory, font);
  ASSERT_TRUE(DeleteObject(font));
  EXPECT_EQ(LiveGdiObjectCount(), before + 3);
  SelectObject(memory, old);
  EXPECT_EQ(LiveGdiObjectCount(), before + 2);
  ASSERT_TRUE(DeleteDC(memory));
  ASSERT_TRUE(DeleteObject(pen));
  EXPECT_EQ(LiveGdiObjectCount(), before);
  // A refused deletion leaves the count alone.
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(LiveGdiObjectCount(), before);
}

HHOOK s_selfRemoving = nullptr;
std::size_t s_countInside = 0;

LRESULT CALLBACK PassOn(int code, WPARAM wParam, LPARAM lParam) { return CallNextHookEx(nullptr, code, wParam, lParam); }

LRESULT CALLBACK RemovesItself(int code, WPARAM wParam, LPARAM lParam) {
  UnhookWindowsHookEx(s_selfRemoving);
  s_countInside = LiveHookCount();
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(LiveCounts, HooksCountUntilRemovedAlsoFromInsideTheirChain) {
  ASSERT_EQ(LiveHookCount(), 0u);
  HHOOK mouse = SetWindowsHookExA(WH_MOUSE, PassOn, nullptr, GetCurrentThreadId());
  HHOOK keyboard = SetWindowsHookExA(WH_KEYBOARD, PassOn, nullptr, GetCurrentThreadId());
  s_selfRemoving = SetWindowsHookExA(WH_MOUSE, RemovesItself, nullptr, GetCurrentThreadId());
  ASSERT_NE(s_selfRemoving, nullptr);
  EXPECT_EQ(LiveHookCount(), 3u);
  // A hook type that is refused adds nothing.
  EXPECT_EQ(SetWindowsHookExA(WH_JOURNALRECORD, PassOn, nullptr, GetCurrentThreadId()), nullptr);
  EXPECT_EQ(LiveHookCount(), 3u);

  Create("w", WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 100, 100});
  MoveMouse(10, 10);
  RunPendingMessages();
  EXPECT_EQ(s_countInside, 2u);
  EXPECT_EQ(LiveHookCount(), 2u);

  ASSERT_TRUE(UnhookWindowsHookEx(mouse));
  EXPECT_FALSE(UnhookWindowsHookEx(mouse));
  EXPECT_EQ(LiveHookCount(), 1u);
  ResetWindowSystem();
  EXPECT_EQ(LiveHookCount(), 0u);
  EXPECT_FALSE(UnhookWindowsHookEx(keyboard));
}

}  // namespace
}  // namespace standin::testing
