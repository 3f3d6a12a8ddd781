// What the standard controls and popup menus look like on the screen:
// captions, boxes and marks, frames, the selection and the open menu, read
// back as pixels.
#include "platform/win32/gdi_test_support.h"

#include "win32/button.h"
#include "win32/dialog.h"
#include "win32/message_box.h"
#include "win32/module.h"
#include "win32/edit.h"
#include "win32/menu.h"
#include "win32/message.h"
#include "win32/screen_capture.h"
#include "win32/static_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace gdi_test;

COLORREF Sys(int index) { return GetSysColor(index); }

// Text is smoothed: its pixels are near the text colour, not all exactly it.
std::function<bool(COLORREF)> Near(COLORREF color, int tolerance = 40) {
  return [color, tolerance](COLORREF c) {
    if (c == CLR_INVALID) return false;
    for (int shift : {0, 8, 16}) {
      const int a = static_cast<int>((c >> shift) & 0xFF);
      const int b = static_cast<int>((color >> shift) & 0xFF);
      if (std::abs(a - b) > tolerance) return false;
    }
    return true;
  };
}

std::uint32_t PixelOf(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

RECT Client(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

// The rows (client y) holding a pixel near color within rect; empty when none.
std::vector<LONG> RowsWith(HWND hwnd, const RECT& rect, COLORREF color, int tolerance = 40) {
  std::vector<LONG> rows;
  for (LONG y = rect.top; y < rect.bottom; ++y)
    if (CountPixels(hwnd, RECT{rect.left, y, rect.right, y + 1}, Near(color, tolerance)) > 0) rows.push_back(y);
  return rows;
}

// The columns (client x) holding a pixel near color within rect.
std::vector<LONG> ColumnsWith(HWND hwnd, const RECT& rect, COLORREF color, int tolerance = 40) {
  std::vector<LONG> columns;
  for (LONG x = rect.left; x < rect.right; ++x)
    if (CountPixels(hwnd, RECT{x, rect.top, x + 1, rect.bottom}, Near(color, tolerance)) > 0) columns.push_back(x);
  return columns;
}

class ControlPaintTest : public GdiWindowTest {
 protected:
  void SetUp() override {
    GdiWindowTest::SetUp();
    m_parent = CreateShown(RECT{0, 0, 400, 300});
  }

  HWND Control(const char* className, DWORD style, RECT rect, const char* text, bool enabled = true) {
    HWND hwnd = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, m_parent, nullptr,
                                TestInstance(), nullptr);
    EXPECT_NE(hwnd, nullptr);
    if (!enabled) EnableWindow(hwnd, FALSE);
    standin::RunPendingMessages();
    return hwnd;
  }

  HWND m_parent = nullptr;
};

TEST_F(ControlPaintTest, PushButtonsShowTheirCaptionFrameAndState) {
  struct Row {
    const char* name;
    DWORD style;
    bool enabled;
    bool pushed;
    COLORREF corner;     // the outermost top-left pixel
    COLORREF textColor;  // the caption's colour
    double middle;       // of the caption's columns
  };
  const Row rows[] = {
      {"normal", BS_PUSHBUTTON, true, false, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNTEXT), 50},
      {"default", BS_DEFPUSHBUTTON, true, false, Sys(COLOR_WINDOWFRAME), Sys(COLOR_BTNTEXT), 50},
      {"pushed: moved right", BS_PUSHBUTTON, true, true, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNTEXT), 51},
      {"disabled", BS_PUSHBUTTON, false, false, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_GRAYTEXT), 50},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HWND button = Control("BUTTON", row.style, RECT{10, 10, 110, 35}, "Cancel", row.enabled);
    if (row.pushed) {
      SendMessageA(button, BM_SETSTATE, TRUE, 0);
      standin::RunPendingMessages();
    }
    const RECT inside{4, 4, 96, 21};
    EXPECT_EQ(GetPixel(ScopedDc(button), 0, 0), row.corner);
    EXPECT_GT(CountPixels(button, inside, Near(row.textColor)), 10);
    // Greyed text has nothing dark.
    if (!row.enabled) {
      EXPECT_EQ(CountPixels(button, inside, Near(Sys(COLOR_BTNTEXT), 60)), 0);
    }
    // The face around the caption.
    EXPECT_EQ(GetPixel(ScopedDc(button), 6, 12), Sys(COLOR_BTNFACE));
    // The caption sits in the middle.
    const std::vector<LONG> columns = ColumnsWith(button, inside, row.textColor);
    ASSERT_FALSE(columns.empty());
    EXPECT_NEAR((columns.front() + columns.back()) / 2.0, row.middle, 1.5);
    DestroyWindow(button);
  }
}

TEST_F(ControlPaintTest, AMnemonicIsUnderlinedAndTheAmpersandNotShown) {
  HWND plain = Control("BUTTON", BS_PUSHBUTTON, RECT{10, 10, 110, 35}, "Font...");
  HWND marked = Control("BUTTON", BS_PUSHBUTTON, RECT{10, 50, 110, 75}, "&Font...");
  const RECT inside{4, 4, 96, 21};
  const std::vector<LONG> plainRows = RowsWith(plain, inside, Sys(COLOR_BTNTEXT));
  const std::vector<LONG> markedRows = RowsWith(marked, inside, Sys(COLOR_BTNTEXT));
  ASSERT_FALSE(plainRows.empty());
  ASSERT_FALSE(markedRows.empty());
  // The underline runs below the letters; no "&" widens the caption.
  EXPECT_GT(markedRows.back(), plainRows.back());
  const std::vector<LONG> plainColumns = ColumnsWith(plain, inside, Sys(COLOR_BTNTEXT));
  const std::vector<LONG> markedColumns = ColumnsWith(marked, inside, Sys(COLOR_BTNTEXT));
  EXPECT_NEAR(markedColumns.back() - markedColumns.front(), plainColumns.back() - plainColumns.front(), 1);
}

TEST_F(ControlPaintTest, CheckBoxesAndRadioButtonsShowTheirMarkOnlyWhenChecked) {
  struct Row {
    const char* name;
    DWORD style;
    UINT check;
    bool enabled;
    COLORREF mark;  // nullopt-like: CLR_INVALID when no mark is shown
    COLORREF inside;
  };
  const COLORREF none = CLR_INVALID;
  const Row rows[] = {
      {"check box unchecked", BS_AUTOCHECKBOX, BST_UNCHECKED, true, none, Sys(COLOR_WINDOW)},
      {"check box checked", BS_AUTOCHECKBOX, BST_CHECKED, true, Sys(COLOR_WINDOWTEXT), Sys(COLOR_WINDOW)},
      {"check box indeterminate", BS_AUTO3STATE, BST_INDETERMINATE, true, Sys(COLOR_GRAYTEXT), Sys(COLOR_BTNFACE)},
      {"check box disabled checked", BS_AUTOCHECKBOX, BST_CHECKED, false, Sys(COLOR_GRAYTEXT), Sys(COLOR_BTNFACE)},
      {"radio unchecked", BS_AUTORADIOBUTTON, BST_UNCHECKED, true, none, Sys(COLOR_WINDOW)},
      {"radio checked", BS_AUTORADIOBUTTON, BST_CHECKED, true, Sys(COLOR_WINDOWTEXT), Sys(COLOR_WINDOW)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HWND button = Control("BUTTON", row.style, RECT{10, 10, 200, 26}, "&Enable", row.enabled);
    SendMessageA(button, BM_SETCHECK, row.check, 0);
    standin::RunPendingMessages();
    // The box or circle at the left, centred vertically: 16 rows, 13 pixels.
    const RECT box{3, 4, 10, 12};
    const RECT caption{16, 0, 190, 16};
    if (row.mark == none) {
      EXPECT_EQ(CountPixels(button, box, Is(Sys(COLOR_WINDOWTEXT))), 0);
      EXPECT_EQ(CountPixels(button, box, Is(Sys(COLOR_GRAYTEXT))), 0);
    } else {
      EXPECT_GE(CountPixels(button, box, Is(row.mark)), 6);
    }
    EXPECT_GT(CountPixels(button, box, Is(row.inside)), 0);
    // The caption right of the box, in the text colour or greyed.
    EXPECT_GT(CountPixels(button, caption, Near(Sys(row.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT))), 10);
    DestroyWindow(button);
  }
}

TEST_F(ControlPaintTest, AGroupBoxPutsItsCaptionOnTheEtchedFrame) {
  HWND group = Control("BUTTON", BS_GROUPBOX, RECT{10, 10, 210, 110}, "Options");
  const RECT client = Client(group);
  // The frame's left and bottom edges in the shadow colour, the inside open.
  EXPECT_EQ(GetPixel(ScopedDc(group), 0, 60), Sys(COLOR_BTNSHADOW));
  EXPECT_EQ(GetPixel(ScopedDc(group), 100, client.bottom - 2), Sys(COLOR_BTNSHADOW));
  EXPECT_EQ(CountPixels(group, RECT{4, 30, 196, 90}, IsNot(Sys(COLOR_BTNFACE))), 0);
  // The caption at the top left interrupts the top edge.
  const std::vector<LONG> rows = RowsWith(group, RECT{4, 0, 100, 20}, Sys(COLOR_BTNTEXT));
  ASSERT_FALSE(rows.empty());
  const std::vector<LONG> shadowRows = RowsWith(group, RECT{client.right - 20, 0, client.right - 4, 20}, Sys(COLOR_BTNSHADOW), 0);
  ASSERT_FALSE(shadowRows.empty());
  const LONG frameRow = shadowRows.front();
  EXPECT_TRUE(rows.front() < frameRow && rows.back() > frameRow);
  const std::vector<LONG> textColumns = ColumnsWith(group, RECT{0, 0, 200, 20}, Sys(COLOR_BTNTEXT));
  EXPECT_EQ(CountPixels(group, RECT{textColumns.front(), frameRow, textColumns.back() + 1, frameRow + 1},
                        Is(Sys(COLOR_BTNSHADOW))),
            0);
}

TEST_F(ControlPaintTest, StaticTextIsAlignedAndWrappedInTheControl) {
  struct Row {
    const char* name;
    DWORD style;
    double expectedMiddle;  // of the text's columns, in a 200-pixel control
  };
  const Row rows[] = {{"left", SS_LEFT, -1}, {"center", SS_CENTER, 100}, {"right", SS_RIGHT, -2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HWND label = Control("STATIC", row.style, RECT{10, 10, 210, 40}, "milliseconds");
    const std::vector<LONG> columns = ColumnsWith(label, Client(label), Sys(COLOR_BTNTEXT));
    ASSERT_FALSE(columns.empty());
    if (row.expectedMiddle == -1) {
      EXPECT_LE(columns.front(), 2);
    } else if (row.expectedMiddle == -2) {
      EXPECT_GE(columns.back(), 196);
    } else {
      EXPECT_NEAR((columns.front() + columns.back()) / 2.0, row.expectedMiddle, 2.0);
    }
    EXPECT_EQ(GetPixel(ScopedDc(label), 199, 29), Sys(COLOR_BTNFACE));
    DestroyWindow(label);
  }
  // Too long for one line, the text wraps between words.
  HWND narrow = Control("STATIC", SS_LEFT, RECT{10, 50, 90, 110}, "Timer interval in milliseconds");
  HWND wide = Control("STATIC", SS_LEFT, RECT{10, 120, 390, 180}, "Timer interval in milliseconds");
  const std::vector<LONG> narrowRows = RowsWith(narrow, Client(narrow), Sys(COLOR_BTNTEXT));
  const std::vector<LONG> wideRows = RowsWith(wide, Client(wide), Sys(COLOR_BTNTEXT));
  ASSERT_FALSE(narrowRows.empty());
  ASSERT_FALSE(wideRows.empty());
  EXPECT_GT(narrowRows.back() - narrowRows.front(), 2 * (wideRows.back() - wideRows.front()));
}

TEST_F(ControlPaintTest, SsNoPrefixShowsTheAmpersand) {
  HWND prefixed = Control("STATIC", SS_LEFT, RECT{10, 10, 210, 30}, "A&B");
  HWND literal = Control("STATIC", SS_LEFT | SS_NOPREFIX, RECT{10, 40, 210, 60}, "A&B");
  const std::vector<LONG> a = ColumnsWith(prefixed, Client(prefixed), Sys(COLOR_BTNTEXT));
  const std::vector<LONG> b = ColumnsWith(literal, Client(literal), Sys(COLOR_BTNTEXT));
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_GT(b.back() - b.front(), a.back() - a.front() + 3);
  // Only the prefixed one underlines.
  EXPECT_GT(RowsWith(prefixed, Client(prefixed), Sys(COLOR_BTNTEXT)).back(),
            RowsWith(literal, Client(literal), Sys(COLOR_BTNTEXT)).back());
}

TEST_F(ControlPaintTest, StaticFramesAndRectangles) {
  struct Row {
    const char* name;
    DWORD style;
    COLORREF corner;
    COLORREF inner;  // one pixel in
    COLORREF middle;
  };
  const Row rows[] = {
      {"etched frame", SS_ETCHEDFRAME, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNFACE)},
      {"black frame", SS_BLACKFRAME, Sys(COLOR_WINDOWFRAME), Sys(COLOR_BTNFACE), Sys(COLOR_BTNFACE)},
      {"gray rectangle", SS_GRAYRECT, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HWND frame = Control("STATIC", row.style, RECT{10, 10, 60, 60}, "");
    ScopedDc dc(frame);
    EXPECT_EQ(GetPixel(dc, 0, 0), row.corner);
    EXPECT_EQ(GetPixel(dc, 1, 1), row.inner);
    EXPECT_EQ(GetPixel(dc, 25, 25), row.middle);
    DestroyWindow(frame);
  }
}

TEST_F(ControlPaintTest, ControlsUseTheBrushTheirParentPicks) {
  UniqueObject<HBRUSH> red(CreateSolidBrush(kRed));
  hook = [&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == WM_CTLCOLORSTATIC) return reinterpret_cast<LRESULT>(red.get());
    return -1;
  };
  HWND label = Control("STATIC", SS_LEFT, RECT{10, 10, 110, 30}, "x");
  HWND check = Control("BUTTON", BS_AUTOCHECKBOX, RECT{10, 40, 110, 60}, "x");
  EXPECT_EQ(GetPixel(ScopedDc(label), 90, 10), kRed);
  EXPECT_EQ(GetPixel(ScopedDc(check), 90, 10), kRed);
  hook = nullptr;
}

TEST_F(ControlPaintTest, EditControlsShowTextAndTheFocusedSelection) {
  HWND edit = Control("EDIT", ES_AUTOHSCROLL, RECT{10, 10, 110, 30}, "250");
  const RECT client = Client(edit);
  EXPECT_EQ(GetPixel(ScopedDc(edit), client.right - 3, client.bottom - 3), Sys(COLOR_WINDOW));
  EXPECT_GT(CountPixels(edit, client, Near(Sys(COLOR_WINDOWTEXT))), 5);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  standin::RunPendingMessages();
  EXPECT_EQ(CountPixels(edit, client, Is(Sys(COLOR_HIGHLIGHT))), 0) << "hidden while unfocused";
  SetFocus(edit);
  standin::RunPendingMessages();
  EXPECT_GT(CountPixels(edit, client, Is(Sys(COLOR_HIGHLIGHT))), 20);
  EXPECT_GT(CountPixels(edit, client, Near(Sys(COLOR_HIGHLIGHTTEXT))), 5);
  EXPECT_EQ(CountPixels(edit, client, Near(Sys(COLOR_WINDOWTEXT))), 0) << "all of it selected";
  // The highlight covers the text only, not the whole field.
  EXPECT_EQ(GetPixel(ScopedDc(edit), client.right - 3, 5), Sys(COLOR_WINDOW));

  EnableWindow(edit, FALSE);
  standin::RunPendingMessages();
  EXPECT_EQ(GetPixel(ScopedDc(edit), client.right - 3, client.bottom - 3), Sys(COLOR_BTNFACE));
  EXPECT_GT(CountPixels(edit, client, Near(Sys(COLOR_GRAYTEXT))), 5);
}

TEST_F(ControlPaintTest, PaintingLeavesNoGdiObjectsBehind) {
  const std::size_t before = standin::LiveGdiObjectCount();
  HWND controls[] = {
      Control("BUTTON", BS_DEFPUSHBUTTON, RECT{10, 10, 110, 35}, "&OK"),
      Control("BUTTON", BS_AUTOCHECKBOX, RECT{10, 40, 110, 56}, "&Check"),
      Control("BUTTON", BS_AUTORADIOBUTTON, RECT{10, 60, 110, 76}, "&Radio"),
      Control("BUTTON", BS_GROUPBOX, RECT{120, 10, 300, 100}, "Group"),
      Control("STATIC", SS_CENTER, RECT{10, 80, 110, 100}, "Label"),
      Control("EDIT", 0, RECT{10, 110, 110, 130}, "text"),
  };
  for (HWND c : controls) {
    InvalidateRect(c, nullptr, TRUE);
    SendMessageA(c, BM_SETCHECK, BST_CHECKED, 0);
  }
  standin::RunPendingMessages();
  EXPECT_EQ(standin::LiveGdiObjectCount(), before);
}

HBRUSH g_dialogBrush = nullptr;

INT_PTR CALLBACK ColouredDialogProc(HWND, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_CTLCOLORDLG && g_dialogBrush != nullptr) return reinterpret_cast<INT_PTR>(g_dialogBrush);
  return FALSE;
}

TEST_F(ControlPaintTest, DialogsShowTheFaceColourOrWhatTheirProcedurePicks) {
  UniqueObject<HBRUSH> red(CreateSolidBrush(kRed));
  struct Row {
    const char* name;
    HBRUSH brush;
    COLORREF background;
  };
  const Row rows[] = {{"default", nullptr, Sys(COLOR_BTNFACE)}, {"picked", red.get(), kRed}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_dialogBrush = row.brush;
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(700), m_parent, ColouredDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    standin::RunPendingMessages();
    const RECT client = Client(dialog);
    EXPECT_EQ(GetPixel(ScopedDc(dialog), client.right - 3, client.bottom - 3), row.background);
    // The OK button's caption shows on its face.
    HWND ok = GetDlgItem(dialog, IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_GT(CountPixels(ok, Client(ok), Near(Sys(COLOR_BTNTEXT))), 5);
    DestroyWindow(dialog);
  }
  g_dialogBrush = nullptr;
}

// The open menu as seen on the screen from the owner, while an item is
// selected.
class MenuPaintTest : public GdiWindowTest {};

TEST_F(MenuPaintTest, TheOpenMenuIsDrawnAtItsPointAndRemovedAfter) {
  HWND owner = CreateShown(RECT{0, 0, 50, 50});
  HMENU menu = CreatePopupMenu();
  ASSERT_NE(menu, nullptr);
  AppendMenuA(menu, MF_STRING | MF_CHECKED, 10, "&Open");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING | MF_GRAYED, 11, "Disabled");
  AppendMenuA(menu, MF_STRING, 12, "&Choose\tCtrl+C");
  standin::QueueMenuAnswer(standin::MenuAnswer::Id(12));

  const POINT at{200, 150};
  std::optional<standin::ScreenPicture> seen;
  const std::size_t gdiBefore = standin::LiveGdiObjectCount();
  hook = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    if (message == WM_MENUSELECT && LOWORD(wParam) == 12) seen = standin::CaptureScreen();
    return -1;
  };
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr), 12);
  hook = nullptr;
  ASSERT_TRUE(seen.has_value());
  const standin::ScreenPicture& p = *seen;
  auto at_ = [&](LONG x, LONG y) { return p.pixels[static_cast<std::size_t>(y) * p.width + x]; };
  const std::uint32_t desktop = PixelOf(Sys(COLOR_BACKGROUND));

  // The menu's extent: from its point to where the desktop shows again.
  ASSERT_NE(at_(at.x, at.y), desktop);
  LONG right = at.x;
  while (right < p.width && at_(right, at.y + 1) != desktop) ++right;
  LONG bottom = at.y;
  while (bottom < p.height && at_(at.x + 1, bottom) != desktop) ++bottom;
  EXPECT_GT(right - at.x, 60);
  EXPECT_GT(bottom - at.y, 40);
  // A raised frame: light at the top left, dark at the bottom right.
  EXPECT_EQ(at_(at.x, at.y), PixelOf(Sys(COLOR_3DLIGHT)));
  EXPECT_EQ(at_(right - 1, bottom - 1), PixelOf(Sys(COLOR_3DDKSHADOW)));

  // Top to bottom: the check mark, the separator, the greyed item, then the
  // highlighted row with its text in the highlight text colour.
  auto rows_with = [&](std::uint32_t color, LONG left, LONG to) {
    std::vector<LONG> rows;
    for (LONG y = at.y + 3; y < bottom - 3; ++y)
      for (LONG x = left; x < to; ++x)
        if (at_(x, y) == color) {
          rows.push_back(y);
          break;
        }
    return rows;
  };
  const std::vector<LONG> mark = rows_with(PixelOf(Sys(COLOR_MENUTEXT)), at.x + 3, at.x + 18);
  // The separator: a shadow line across the menu.
  std::vector<LONG> separator;
  for (LONG y = at.y + 3; y < bottom - 3; ++y) {
    bool line = true;
    for (LONG x = at.x + 6; x < right - 6 && line; ++x) line = at_(x, y) == PixelOf(Sys(COLOR_BTNSHADOW));
    if (line) separator.push_back(y);
  }
  std::vector<LONG> grey = rows_with(PixelOf(Sys(COLOR_GRAYTEXT)), at.x + 18, right - 3);
  std::erase_if(grey, [&](LONG y) { return std::find(separator.begin(), separator.end(), y) != separator.end(); });
  const std::vector<LONG> highlight = rows_with(PixelOf(Sys(COLOR_HIGHLIGHT)), at.x + 3, right - 3);
  ASSERT_FALSE(highlight.empty());
  std::vector<LONG> highlightText = rows_with(PixelOf(Sys(COLOR_HIGHLIGHTTEXT)), at.x + 18, right - 3);
  std::erase_if(highlightText, [&](LONG y) { return y < highlight.front(); });
  ASSERT_FALSE(mark.empty());
  ASSERT_FALSE(separator.empty());
  ASSERT_FALSE(grey.empty());
  ASSERT_FALSE(highlight.empty());
  ASSERT_FALSE(highlightText.empty());
  EXPECT_LT(mark.back(), separator.front());
  EXPECT_LT(separator.back(), grey.front());
  EXPECT_LT(grey.back(), highlight.front());
  EXPECT_GE(highlightText.front(), highlight.front());
  EXPECT_LE(highlightText.back(), highlight.back());
  // Only one row is highlighted.
  EXPECT_LT(highlight.back() - highlight.front(), 25);

  // Closed, the menu is gone from the screen and left no GDI objects.
  const standin::ScreenPicture after = standin::CaptureScreen();
  EXPECT_EQ(after.pixels[static_cast<std::size_t>(at.y + 5) * after.width + at.x + 5], desktop);
  EXPECT_EQ(standin::LiveGdiObjectCount(), gdiBefore);
  DestroyMenu(menu);
}

}  // namespace
