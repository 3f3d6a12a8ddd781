// Text: DrawTextA's layout (the rectangle a popup is sized to), text really
// drawn into a window's pixels, and TextOutA / ExtTextOutA backgrounds.
#include "platform/win32/gdi_test_support.h"
#include "platform/win32/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using namespace gdi_test;

// Measures text with DT_CALCRECT or draws it, then reads the window's client pixels back to see
// where ink landed. One window, DC and font are shared by all helpers of a test, and expected
// sizes come from that font's own metrics instead of fixed pixel counts. Ink means any pixel that
// is not white, so a test that draws more than once must clear the window, use separate areas or
// allow for what is already there.
class TextTest : public GdiWindowTest {
 protected:
  // The base class is set up first because the window needs it. The metrics are read after
  // SelectObject, since they describe the font selected at that moment.
  void SetUp() override {
    GdiWindowTest::SetUp();
    m_window = CreateShown(RECT{10, 10, 410, 210});
    ASSERT_NE(m_window, nullptr);
    m_dc = GetDC(m_window);
    m_font = MakeFont(-13, "Arial");
    m_previous = SelectObject(m_dc, m_font);
    GetTextMetricsA(m_dc, &m_tm);
  }
  // Undoes SetUp in reverse. The font is deselected before it is deleted, because GDI objects must
  // not be deleted while a DC still uses them.
  void TearDown() override {
    SelectObject(m_dc, m_previous);
    ReleaseDC(m_window, m_dc);
    DeleteObject(m_font);
    GdiWindowTest::TearDown();
  }

  // Measures the characters as given, without treating breaks or ampersands specially, so callers
  // pass the text as it appears on screen.
  int Width(const char* text) {
    SIZE size{};
    GetTextExtentPoint32A(m_dc, text, static_cast<int>(std::strlen(text)), &size);
    return size.cx;
  }
  // The rectangle starts at (5, 7) and not at zero, so a result that loses the origin shows up.
  // The width is the wrapping limit for DT_WORDBREAK, and callers subtract 5 from right to get the
  // measured width.
  RECT CalcRect(const char* text, UINT format, LONG width = 0) {
    RECT r{5, 7, 5 + width, 7};
    DrawTextA(m_dc, text, -1, &r, format | DT_CALCRECT);
    return r;
  }
  // The bounds of the client pixels that are not white.
  RECT InkBounds() {
    RECT client{};
    GetClientRect(m_window, &client);
    // Starts inside out so that the first ink pixel sets all four edges. A blank window keeps left
    // at the client width and right at 0. Right and bottom are exclusive, hence the + 1 below.
    RECT ink{client.right, client.bottom, 0, 0};
    for (LONG y = 0; y < client.bottom; ++y)
      for (LONG x = 0; x < client.right; ++x)
        if (GetPixel(m_dc, x, y) != kWhite) {
          ink.left = std::min(ink.left, x);
          ink.top = std::min(ink.top, y);
          ink.right = std::max(ink.right, x + 1);
          ink.bottom = std::max(ink.bottom, y + 1);
        }
    return ink;
  }

  HWND m_window = nullptr;
  HDC m_dc = nullptr;
  HFONT m_font = nullptr;
  HGDIOBJ m_previous = nullptr;
  TEXTMETRICA m_tm{};
};

TEST_F(TextTest, CalcRectFitsTheTextAPopupShows) {
  struct Row {
    const char* name;
    const char* text;
    UINT format;
    int lines;
    const char* widest;  // the line that sets the width, as displayed
  };
  // The widest text is written without its breaks and prefix marks. A null leaves the width
  // unchecked, as for the single line whose break characters may take room.
  constexpr Row kRows[] = {
      {"one line", "Line", DT_NOPREFIX, 1, "Line"},
      {"lines at line feeds", "Line\n  Layer: 0\n  Color: BYLAYER", DT_NOPREFIX, 3, "  Color: BYLAYER"},
      {"carriage return and line feed", "ab\r\nlonger\r\nc", DT_NOPREFIX, 3, "longer"},
      {"lone carriage return", "ab\rlonger", DT_NOPREFIX, 2, "longer"},
      {"a final break starts no line", "Circle\n", DT_NOPREFIX, 1, "Circle"},
      {"empty lines count", "a\n\nb", DT_NOPREFIX, 3, "a"},
      {"single line ignores breaks", "ab\ncd", DT_SINGLELINE | DT_NOPREFIX, 1, nullptr},
      {"an ampersand shows without DT_NOPREFIX", "Tom & Jerry", DT_NOPREFIX, 1, "Tom & Jerry"},
      {"a prefix takes no room", "&File", 0, 1, "File"},
      {"a doubled ampersand is one", "R&&D", 0, 1, "R&D"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    RECT r{5, 7, 5, 7};
    const int height = DrawTextA(m_dc, row.text, -1, &r, row.format | DT_CALCRECT);
    // The result is the height alone, while bottom includes the starting offset: three lines give
    // 3 * tmHeight here and 7 + 3 * tmHeight there.
    EXPECT_EQ(height, row.lines * m_tm.tmHeight);
    EXPECT_EQ(r.top, 7);
    EXPECT_EQ(r.bottom, 7 + row.lines * m_tm.tmHeight);
    EXPECT_EQ(r.left, 5);
    if (row.widest != nullptr) {
      EXPECT_EQ(r.right, 5 + Width(row.widest));
    }
  }
  // Nothing was drawn.
  EXPECT_EQ(CountPixels(m_window, RECT{0, 0, 400, 200}, IsNot(kWhite)), 0);
}

TEST_F(TextTest, CalcRectOfEmptyTextIsEmpty) {
  // Starts with a real extent, so the collapse to the top left corner can be told from a rectangle
  // that was not written.
  RECT r{5, 7, 50, 70};
  EXPECT_EQ(DrawTextA(m_dc, "", -1, &r, DT_CALCRECT), 0);
  EXPECT_EQ(r, (RECT{5, 7, 5, 7}));
}

TEST_F(TextTest, CountLimitsTheTextInBytes) {
  RECT r{0, 0, 0, 0};
  // Eight bytes end just before the line feed, so neither the break nor the second line may count.
  DrawTextA(m_dc, "Line one\nLine two", 8, &r, DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(r.bottom, m_tm.tmHeight);
  EXPECT_EQ(r.right, Width("Line one"));
}

TEST_F(TextTest, WordBreakWrapsBetweenWords) {
  // Taken from the font, so that "alpha beta" fits exactly and one more word does not, whatever
  // the glyph widths are.
  const int limit = Width("alpha beta");
  struct Row {
    const char* name;
    const char* text;
    UINT extra;
    int lines;
  };
  constexpr Row kRows[] = {
      {"fits on one line", "alpha beta", 0, 1},
      {"wraps at the space", "alpha beta gamma", 0, 2},
      {"spaces at a break vanish", "alpha beta    gamma", 0, 2},
      {"a long word is not split", "alphabetagammadelta", 0, 1},
      {"an edit control splits it", "alphabetagamma", DT_EDITCONTROL, 2},
      {"line feeds still break", "alpha\nbeta", 0, 2},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // A word wider than the limit stays on one line and sticks out, unless DT_EDITCONTROL allows a
    // break inside it.
    const RECT r = CalcRect(row.text, DT_WORDBREAK | DT_NOPREFIX | row.extra, limit);
    EXPECT_EQ(r.bottom - r.top, row.lines * m_tm.tmHeight);
  }
  // The first wrapped line, "alpha beta", is exactly as wide as the limit, so the right edge must
  // come back there.
  EXPECT_EQ(CalcRect("alpha beta gamma", DT_WORDBREAK, limit).right - 5, limit);
}

TEST_F(TextTest, TabsExpandToEightAverageCharacters) {
  // The tab moves to the next stop and does not add a fixed gap. With an average width of 6, "b"
  // starts at 48 however wide "a" is.
  const RECT r = CalcRect("a\tb", DT_EXPANDTABS | DT_NOPREFIX);
  EXPECT_EQ(r.right - r.left, 8 * m_tm.tmAveCharWidth + Width("b"));
}

TEST_F(TextTest, TextIsDrawnIntoTheWindowPixelsInsideItsRectangle) {
  const char* text = "Line\n  Layer: 0";
  RECT bounds = CalcRect(text, DT_NOPREFIX);
  // Moves the measured size from (5, 7) to (20, 30), so drawing is tested away from the place of
  // measuring.
  bounds = RECT{20, 30, 20 + bounds.right - bounds.left, 30 + bounds.bottom - bounds.top};
  SetTextColor(m_dc, kBlue);
  SetBkMode(m_dc, TRANSPARENT);
  // DrawTextA gets a copy, so bounds stays the reference for the pixel checks.
  RECT draw = bounds;
  EXPECT_EQ(DrawTextA(m_dc, text, -1, &draw, DT_NOPREFIX), 2 * m_tm.tmHeight);
  // Anti-aliased glyphs: full-coverage pixels of the text colour, blended
  // ones in between, and nothing outside the text's rectangle.
  EXPECT_GT(CountPixels(m_window, bounds, Is(kBlue)), 10);
  EXPECT_EQ(CountPixelsOutside(m_window, bounds, IsNot(kWhite)), 0);
  const RECT ink = InkBounds();
  EXPECT_LE(ink.bottom, bounds.bottom);
  EXPECT_GT(ink.bottom, bounds.top + m_tm.tmHeight) << "the second line is drawn too";
}

TEST_F(TextTest, LinesAreCentredOneByOne) {
  RECT r{0, 0, 400, 200};
  SetTextColor(m_dc, kBlack);
  DrawTextA(m_dc, "IIII", -1, &r, DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  const RECT ink = InkBounds();
  // Equal margins left and right (glyph side bearings allowed for).
  EXPECT_NEAR(ink.left, 400 - ink.right, 3);
  // Multi-line text starts at the top even with DT_VCENTER.
  FillRect(m_dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawTextA(m_dc, "I\nI", -1, &r, DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  // Centred as a block, two lines of 16 pixels would start at (200 - 32) / 2 = 84, far below the
  // first line's cell.
  EXPECT_LT(InkBounds().top, m_tm.tmHeight);
}

TEST_F(TextTest, SingleLinePlacementAndItsResult) {
  struct Row {
    const char* name;
    UINT format;
    int top;  // of the line, for a rectangle from 20 to 120
  };
  const Row rows[] = {
      {"top", 0, 20},
      {"vertical centre", DT_VCENTER, 20 + (100 - m_tm.tmHeight) / 2},
      {"bottom", DT_BOTTOM, 120 - m_tm.tmHeight},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RECT r{0, 20, 400, 120};
    // The result is the height, or with DT_VCENTER / DT_BOTTOM the offset of
    // the text's bottom from the rectangle's top.
    const int result = DrawTextA(m_dc, "Jg", -1, &r, DT_SINGLELINE | DT_NOPREFIX | row.format);
    // For that height the centred result is 62 + 16 - 20 = 58, and the bottom one is 100, the
    // rectangle's own height.
    EXPECT_EQ(result, row.format == 0 ? m_tm.tmHeight : row.top + m_tm.tmHeight - 20);
    const RECT ink = InkBounds();
    EXPECT_GE(ink.top, row.top);
    EXPECT_LE(ink.bottom, row.top + m_tm.tmHeight);
    RECT client{0, 0, 400, 200};
    // InkBounds scans the whole client area, so ink from this row would spoil the next.
    FillRect(m_dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
}

TEST_F(TextTest, DrawingIsClippedToTheRectangleUnlessNoClip) {
  RECT r{10, 10, 30, 20};
  SetTextColor(m_dc, kBlack);
  DrawTextA(m_dc, "WWWWWWWW", -1, &r, DT_NOPREFIX);
  EXPECT_EQ(CountPixelsOutside(m_window, r, IsNot(kWhite)), 0);
  RECT wide = r;
  // Needs no clearing first: the check above found nothing outside the rectangle, so any ink there
  // now comes from this call.
  DrawTextA(m_dc, "WWWWWWWW", -1, &wide, DT_NOPREFIX | DT_NOCLIP);
  EXPECT_GT(CountPixelsOutside(m_window, r, IsNot(kWhite)), 0);
}

TEST_F(TextTest, PrefixUnderlinesItsCharacterUnlessHidden) {
  // "&x" underlines the x: a row of text colour below the baseline.
  auto underline_pixels = [&](UINT format) {
    // Each call starts from a white window, otherwise the underline of an earlier format would be
    // counted again.
    RECT client{0, 0, 400, 200};
    FillRect(m_dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT r{0, 0, 400, 200};
    DrawTextA(m_dc, "&x", -1, &r, format);
    // An "x" has no part below the baseline, so solid black from here to the cell's end can only
    // be the underline.
    const LONG below = m_tm.tmAscent + 1;
    return CountPixels(m_window, RECT{0, below, 400, m_tm.tmHeight}, Is(kBlack));
  };
  SetTextColor(m_dc, kBlack);
  EXPECT_GE(underline_pixels(0), Width("x") - 1);
  EXPECT_EQ(underline_pixels(DT_HIDEPREFIX), 0);
  // With DT_NOPREFIX the ampersand is text and nothing is underlined.
  EXPECT_EQ(underline_pixels(DT_NOPREFIX), 0);
}

TEST_F(TextTest, OpaqueBackgroundFillsTheTextCell) {
  SetBkColor(m_dc, kRed);
  SetTextColor(m_dc, kBlack);
  SetBkMode(m_dc, OPAQUE);
  ASSERT_TRUE(TextOutA(m_dc, 10, 10, "Ab", 2));
  const RECT cell{10, 10, 10 + Width("Ab"), 10 + m_tm.tmHeight};
  EXPECT_GT(CountPixels(m_window, cell, Is(kRed)), 0);
  EXPECT_EQ(CountPixelsOutside(m_window, cell, IsNot(kWhite)), 0);
  SetBkMode(m_dc, TRANSPARENT);
  // Drawn 90 pixels lower, clear of the red cell that is still in the window.
  ASSERT_TRUE(TextOutA(m_dc, 10, 100, "Ab", 2));
  EXPECT_EQ(CountPixels(m_window, RECT{10, 100, 10 + Width("Ab"), 100 + m_tm.tmHeight}, Is(kRed)), 0);
}

TEST_F(TextTest, ExtTextOutFillsAndClipsToItsRectangle) {
  SetBkColor(m_dc, kRed);
  // ETO_OPAQUE fills the rectangle by itself, so the transparent mode must not prevent it.
  SetBkMode(m_dc, TRANSPARENT);
  const RECT box{50, 50, 60, 60};
  // Four wide letters do not fit in 10 pixels, which makes the clipping visible.
  ASSERT_TRUE(ExtTextOutA(m_dc, 50, 50, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWW", 4, nullptr));
  EXPECT_GT(CountPixels(m_window, box, Is(kRed)), 0);
  EXPECT_EQ(CountPixelsOutside(m_window, box, IsNot(kWhite)), 0);
}

TEST_F(TextTest, TextAlignmentPlacesTheTextAroundThePoint) {
  SetTextColor(m_dc, kBlack);
  // The point becomes the right end of the text and its baseline. The two pixels allowed below
  // cover the last glyph's side bearing.
  SetTextAlign(m_dc, TA_RIGHT | TA_BASELINE);
  TextOutA(m_dc, 200, 100, "IIII", 4);
  const RECT ink = InkBounds();
  EXPECT_LE(ink.right, 200);
  EXPECT_GE(ink.right, 198);
  EXPECT_LE(ink.bottom, 101);  // "I" sits on the baseline
  EXPECT_GE(ink.top, 100 - m_tm.tmAscent);
}

TEST_F(TextTest, ChineseTextIsDrawnWithTheCjkFace) {
  win32_test::UiLanguageScope chinese(2052);
  UniqueObject<HFONT> font(MakeFont(-16, "Arial", FW_NORMAL, GB2312_CHARSET));
  HGDIOBJ old = SelectObject(m_dc, font.get());
  SetTextColor(m_dc, kBlack);
  RECT r{0, 0, 0, 0};
  // Four bytes form two double-byte characters. The measured rectangle is then used for the
  // drawing.
  DrawTextA(m_dc, "\xD6\xD0\xCE\xC4", -1, &r, DT_CALCRECT | DT_NOPREFIX);
  EXPECT_GE(r.right, 28);  // two glyphs of about 16 pixels
  DrawTextA(m_dc, "\xD6\xD0\xCE\xC4", -1, &r, DT_NOPREFIX);
  // Both halves of the rectangle have ink: two characters, not one.
  const LONG middle = (r.left + r.right) / 2;
  EXPECT_GT(CountPixels(m_window, RECT{r.left, r.top, middle, r.bottom}, IsNot(kWhite)), 10);
  EXPECT_GT(CountPixels(m_window, RECT{middle, r.top, r.right, r.bottom}, IsNot(kWhite)), 10);
  // The font must leave the DC before it goes out of scope.
  SelectObject(m_dc, old);
}

TEST_F(TextTest, DrawTextReportsWhatItCannotDo) {
  struct Row {
    const char* name;
    const char* text;
    bool nullRect;
    UINT format;
    DWORD error;
  };
  constexpr Row kRows[] = {
      {"null text", nullptr, false, 0, ERROR_INVALID_PARAMETER},
      {"null rectangle", "x", true, 0, ERROR_INVALID_PARAMETER},
      {"path ellipsis", "x", false, DT_PATH_ELLIPSIS, ERROR_CALL_NOT_IMPLEMENTED},
      {"tab stops", "x", false, DT_TABSTOP | DT_EXPANDTABS, ERROR_CALL_NOT_IMPLEMENTED},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    RECT r{1, 2, 3, 4};
    // Empty text also returns 0, so the error code is what marks a failure. The sentinel shows
    // that the call really set it.
    SetLastError(kSentinel);
    EXPECT_EQ(DrawTextA(m_dc, row.text, -1, row.nullRect ? nullptr : &r, row.format), 0);
    EXPECT_EQ(GetLastError(), row.error);
    EXPECT_EQ(r, (RECT{1, 2, 3, 4}));
  }
  SetLastError(kSentinel);
  RECT r{};
  EXPECT_EQ(DrawTextA(reinterpret_cast<HDC>(0x77), "x", -1, &r, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(TextTest, EndEllipsisShortensLinesThatDoNotFit) {
  const LONG limit = Width("Layer: Walls");
  const RECT r = CalcRect("Layer: Walls and doors", DT_END_ELLIPSIS | DT_NOPREFIX, limit);
  // An upper bound only, because the text is cut between characters and may end short of the
  // limit.
  EXPECT_LE(r.right - r.left, limit);
  // A line that fits keeps its own width and is not stretched to the limit.
  EXPECT_EQ(CalcRect("Layer", DT_END_ELLIPSIS | DT_NOPREFIX, limit).right - 5, Width("Layer"));
}

}  // namespace
