// Painting: BeginPaint validates and erases with the class brush, drawing is
// clipped to the update region and the client area, and the default
// WM_PAINT handling.
#include "platform/win32/gdi_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace gdi_test;

using PaintTest = GdiWindowTest;

// Invalidates parts of real windows, lets them paint and then counts or reads pixels to see what
// was drawn. Tests that look inside a paint install a painter, which receives the paint DC and the
// PAINTSTRUCT, or a hook, which sees messages; both store what they see in locals of the test.
// UpdateWindow runs the whole paint before it returns, so those locals and the pixels can be
// checked on the next line. Expected pixel counts follow from rectangles whose right and bottom
// edges are exclusive.
TEST_F(PaintTest, BeginPaintValidatesAndReportsTheUpdateBounds) {
  HWND hwnd = CreateShown(RECT{0, 0, 100, 80});
  const RECT invalid{10, 20, 30, 40};
  ASSERT_TRUE(InvalidateRect(hwnd, &invalid, TRUE));
  PAINTSTRUCT ps{};
  RECT seen{};
  BOOL erase = TRUE;
  painter = [&](HWND, HDC dc, const PAINTSTRUCT& p) {
    ps = p;
    seen = p.rcPaint;
    erase = p.fErase;
    EXPECT_EQ(p.hdc, dc);
    // Valid already while painting.
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
  };
  UpdateWindow(hwnd);
  EXPECT_EQ(seen, invalid);
  EXPECT_FALSE(erase) << "the class brush erased the background";
  EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
  // The paint DC is gone after EndPaint.
  EXPECT_EQ(GetObjectType(ps.hdc), 0u);
}

TEST_F(PaintTest, EraseNeedsAClassBrush) {
  // This class has no background brush, so BeginPaint cannot erase and leaves fErase set, telling
  // the painter to do it.
  HWND hwnd = CreateShown(RECT{0, 0, 50, 50}, WS_POPUP, kBareClass);
  BOOL erase = FALSE;
  painter = [&](HWND, HDC, const PAINTSTRUCT& p) { erase = p.fErase; };
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  EXPECT_TRUE(erase);
  // Without an erase request nothing is erased, whatever the brush.
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
  EXPECT_FALSE(erase);
}

TEST_F(PaintTest, EraseBackgroundGetsThePaintDcBeforeWmPaintDraws) {
  HWND hwnd = CreateShown(RECT{0, 0, 50, 50});
  std::vector<UINT> order;
  HDC eraseDc = nullptr;
  hook = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    if (message == WM_ERASEBKGND) {
      order.push_back(message);
      eraseDc = reinterpret_cast<HDC>(wParam);
    }
    // Returning -1 does not count as an answer: the normal handling goes on, and WM_PAINT still
    // reaches the painter.
    return -1;
  };
  HDC paintDc = nullptr;
  painter = [&](HWND, HDC dc, const PAINTSTRUCT&) {
    order.push_back(WM_PAINT);
    paintDc = dc;
  };
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  EXPECT_EQ(order, (std::vector<UINT>{WM_ERASEBKGND, WM_PAINT}));
  // The background is erased with the very DC that BeginPaint is about to hand out, so erasing and
  // drawing share one clip.
  EXPECT_EQ(eraseDc, paintDc);
}

TEST_F(PaintTest, PaintingIsClippedToTheUpdateRegion) {
  HWND hwnd = CreateShown(RECT{0, 0, 100, 100});
  // The window has to start fully white, or the black pixels counted later could not be credited
  // to this paint.
  ASSERT_EQ(CountPixels(hwnd, RECT{0, 0, 100, 100}, IsNot(kWhite)), 0);
  painter = [&](HWND, HDC dc, const PAINTSTRUCT&) {
    const RECT all{0, 0, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  };
  // Each rectangle covers 100 pixels: 10 by 10 and 20 by 5. Clipping to their common bounds, 60 by
  // 55, would fill 3300 pixels, so a total of 200 shows that the region keeps its separate parts.
  const RECT a{10, 10, 20, 20};
  const RECT b{50, 60, 70, 65};
  InvalidateRect(hwnd, &a, FALSE);
  InvalidateRect(hwnd, &b, FALSE);
  UpdateWindow(hwnd);
  EXPECT_EQ(CountPixels(hwnd, RECT{0, 0, 100, 100}, Is(kBlack)), 10 * 10 + 20 * 5);
  EXPECT_EQ(CountPixels(hwnd, a, Is(kBlack)), 100);
  EXPECT_EQ(CountPixels(hwnd, b, Is(kBlack)), 100);
}

TEST_F(PaintTest, EraseFillsOnlyWhatIsInvalid) {
  HWND hwnd = CreateShown(RECT{0, 0, 60, 60});
  {
    ScopedDc dc(hwnd);
    const RECT all{0, 0, 60, 60};
    // Black everywhere makes erasing visible, since the class brush paints white.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  const RECT invalid{0, 0, 30, 60};
  InvalidateRect(hwnd, &invalid, TRUE);
  UpdateWindow(hwnd);  // default WM_PAINT: BeginPaint erases, EndPaint
  EXPECT_EQ(CountPixels(hwnd, invalid, Is(kWhite)), 30 * 60);
  EXPECT_EQ(CountPixels(hwnd, RECT{30, 0, 60, 60}, Is(kBlack)), 30 * 60);
}

TEST_F(PaintTest, SystemColourIndexesServeAsClassBrushes) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = TestInstance();
  // Win32 accepts a system colour index plus one in place of a brush; the added one keeps index 0
  // from looking like a null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_INFOBK + 1));
  wc.lpszClassName = "InfoWindow";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND hwnd = CreateShown(RECT{0, 0, 20, 20}, WS_POPUP, "InfoWindow");
  EXPECT_EQ(CountPixels(hwnd, RECT{0, 0, 20, 20}, Is(GetSysColor(COLOR_INFOBK))), 400);
}

TEST_F(PaintTest, GetUpdateRectWithEraseErasesNow) {
  HWND hwnd = CreateShown(RECT{0, 0, 40, 40});
  {
    ScopedDc dc(hwnd);
    const RECT all{0, 0, 40, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  const RECT invalid{0, 0, 10, 10};
  InvalidateRect(hwnd, &invalid, TRUE);
  RECT bounds{};
  // The TRUE argument sends the erase at once, so the square is white without any UpdateWindow.
  // The black strip to its right must stay.
  EXPECT_TRUE(GetUpdateRect(hwnd, &bounds, TRUE));
  EXPECT_EQ(bounds, invalid);
  EXPECT_EQ(CountPixels(hwnd, invalid, Is(kWhite)), 100);
  EXPECT_EQ(CountPixels(hwnd, RECT{10, 0, 40, 40}, Is(kBlack)), 30 * 40);
}

TEST_F(PaintTest, WindowDcsAreClippedToTheClientArea) {
  HWND hwnd = CreateShown(RECT{0, 0, 50, 40}, WS_POPUP | WS_BORDER);
  RECT client{};
  GetClientRect(hwnd, &client);
  // The border takes one pixel on each side: 50 by 40 becomes 48 by 38.
  ASSERT_EQ(client, (RECT{0, 0, 48, 38}));
  ScopedDc dc(hwnd);
  RECT box{};
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, client);
  // Column 48 is the first one outside the client area and column 47, row 37 is its last pixel, so
  // these calls test both sides of the edge.
  EXPECT_EQ(SetPixel(dc, 48, 0, kRed), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(dc, 47, 37, kRed), kRed);
  // A window DC's origin is the window's corner, one border pixel out.
  HDC whole = GetWindowDC(hwnd);
  // Client pixel 47, 37 appears one further right and down here, at 48, 38.
  EXPECT_EQ(GetPixel(whole, 48, 38), kRed);
  EXPECT_EQ(SetPixel(whole, 0, 0, kRed), CLR_INVALID) << "the border has no pixels";
  ReleaseDC(hwnd, whole);
}

TEST_F(PaintTest, ClipRectanglesNarrowDrawing) {
  HWND hwnd = CreateShown(RECT{0, 0, 40, 40});
  ScopedDc dc(hwnd);
  EXPECT_EQ(IntersectClipRect(dc, 10, 10, 30, 30), SIMPLEREGION);
  // Cutting a hole leaves an area that is no longer one rectangle, so the result changes from
  // SIMPLEREGION to COMPLEXREGION. Of the 400 pixels, 300 remain.
  EXPECT_EQ(ExcludeClipRect(dc, 15, 15, 25, 25), COMPLEXREGION);
  const RECT all{0, 0, 40, 40};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(CountPixels(hwnd, all, Is(kBlack)), 20 * 20 - 10 * 10);
  // A null region removes the clip, so the next fill reaches all 1600 pixels.
  EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(CountPixels(hwnd, all, Is(kBlack)), 40 * 40);
}

TEST_F(PaintTest, BeginPaintOfABadWindowLeavesThePaintStruct) {
  PAINTSTRUCT ps;
  // The fill pattern shows whether the failed call wrote to the structure.
  std::memset(&ps, 0xAB, sizeof ps);
  SetLastError(kSentinel);
  EXPECT_EQ(BeginPaint(reinterpret_cast<HWND>(0x4321), &ps), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(reinterpret_cast<unsigned char*>(&ps)[0], 0xAB);
}

TEST_F(PaintTest, DrawingIntoADestroyedWindowsDcDoesNothing) {
  HWND hwnd = CreateShown(RECT{0, 0, 20, 20});
  HDC dc = GetDC(hwnd);
  DestroyWindow(hwnd);
  const RECT all{0, 0, 20, 20};
  // The DC outlives its window: filling still reports success but has no surface to reach, and the
  // DC must still be released.
  EXPECT_EQ(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  EXPECT_EQ(ReleaseDC(hwnd, dc), 1);
}

TEST_F(PaintTest, ShapesLandOnTheirPixels) {
  HWND hwnd = CreateShown(RECT{0, 0, 60, 60});
  ScopedDc dc(hwnd);
  UniqueObject<HPEN> pen(CreatePen(PS_SOLID, 1, kRed));
  UniqueObject<HBRUSH> brush(CreateSolidBrush(kBlue));
  HGDIOBJ oldPen = SelectObject(dc, pen.get());
  HGDIOBJ oldBrush = SelectObject(dc, brush.get());
  ASSERT_TRUE(Rectangle(dc, 10, 10, 20, 20));
  // A 10 by 10 square has 100 pixels; without the 8 by 8 inside, 36 are left for the outline.
  EXPECT_EQ(CountPixels(hwnd, RECT{10, 10, 20, 20}, Is(kRed)), 36);   // the outline
  EXPECT_EQ(CountPixels(hwnd, RECT{11, 11, 19, 19}, Is(kBlue)), 64);  // the inside
  MoveToEx(dc, 30, 5, nullptr);
  ASSERT_TRUE(LineTo(dc, 40, 5));
  // The counted strip is 11 pixels wide and includes x = 40, so a drawn end point would raise the
  // count to 11.
  EXPECT_EQ(CountPixels(hwnd, RECT{30, 5, 41, 6}, Is(kRed)), 10) << "the end point is left out";
  const RECT frame{30, 30, 40, 40};
  FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(CountPixels(hwnd, frame, Is(kBlack)), 36);
  // A focus rectangle inverts every other pixel; drawing it again restores.
  const RECT focus{42, 42, 52, 52};
  DrawFocusRect(dc, &focus);
  // The frame has 36 pixels, as above, and half of them turn from white to black.
  EXPECT_EQ(CountPixels(hwnd, focus, Is(kBlack)), 18);
  DrawFocusRect(dc, &focus);
  EXPECT_EQ(CountPixels(hwnd, focus, Is(kBlack)), 0);
  // The original objects go back first, because GDI does not delete a pen or brush while it is
  // selected, and both are deleted at the end of the test.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

TEST_F(PaintTest, EdgesUseTheClassicColours) {
  HWND hwnd = CreateShown(RECT{0, 0, 40, 40});
  ScopedDc dc(hwnd);
  struct Row {
    const char* name;
    UINT edge;
    COLORREF outerTopLeft, outerBottomRight, innerTopLeft;
  };
  const Row rows[] = {
      {"raised", EDGE_RAISED, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT)},
      {"sunken", EDGE_SUNKEN, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // DrawEdge changes the rectangle through BF_ADJUST, so each row starts with a new one. Two
    // edge lines on each side shrink it from 0..20 to 2..18.
    RECT r{0, 0, 20, 20};
    ASSERT_TRUE(DrawEdge(dc, &r, row.edge, BF_RECT | BF_MIDDLE | BF_ADJUST));
    EXPECT_EQ(r, (RECT{2, 2, 18, 18}));
    EXPECT_EQ(GetPixel(dc, 5, 0), row.outerTopLeft);
    // Row 19 is the last one inside, since the bottom edge at 20 is exclusive.
    EXPECT_EQ(GetPixel(dc, 5, 19), row.outerBottomRight);
    EXPECT_EQ(GetPixel(dc, 0, 5), row.outerTopLeft);
    EXPECT_EQ(GetPixel(dc, 5, 1), row.innerTopLeft);
    // BF_MIDDLE fills the area within the edges, which this centre pixel samples.
    EXPECT_EQ(GetPixel(dc, 10, 10), GetSysColor(COLOR_BTNFACE));
  }
}

}  // namespace
