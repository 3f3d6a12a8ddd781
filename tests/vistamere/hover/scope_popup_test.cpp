// The scope window: its class and window, the hover timer, fonts, the
// button messages it passes to the host and what it paints.
#include "hover/scope_popup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "vistamere/hover/hover_fixture.h"
#include "win32/commdlg.h"
#include "win32/screen_capture.h"

namespace vistamere::test {
namespace {

using hover_test::kLineText;
using hover_test::kOnLine;
using hover_test::SeenMessage;

class ScopeWindow : public HoverFixture {
 protected:
  void SetUp() override {
    HoverFixture::SetUp();
    CreateDescribers();
  }

  // The cursor on the line, seen by no hook, and the popup shown there.
  void ShowOnLine(ScopePopup& popup) {
    const POINT at = session().ScreenPointOf(kOnLine);
    SetCursorPos(at.x, at.y);
    standin::RunPendingMessages();
    popup.ShowAtCursor();
  }
};

LOGFONTA FontOf(HWND window) {
  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

TEST_F(ScopeWindow, IsAHiddenBorderedChildOfTheMainWindowInTheTooltipColours) {
  ScopePopup popup(adsw_acadMainWnd());
  HWND window = popup.Window();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(FindWindowExA(adsw_acadMainWnd(), nullptr, "VISTAMERE", nullptr), window);
  EXPECT_EQ(GetParent(window), adsw_acadMainWnd());
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_FALSE(popup.IsVisible());
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  EXPECT_EQ(style & (WS_CHILD | WS_BORDER | WS_VISIBLE), WS_CHILD | WS_BORDER);
  // The system keeps WS_EX_WINDOWEDGE only for framed windows.
  EXPECT_EQ(GetWindowLongPtrA(window, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST), WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
  EXPECT_EQ(hover_test::WindowTextOf(window), "");
  RECT rect = hover_test::WindowRectOf(window);
  MapWindowPoints(nullptr, adsw_acadMainWnd(), reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect, (RECT{0, 0, 300, 20}));

  WNDCLASSA wc{};
  ASSERT_TRUE(GetClassInfoA(ModuleInstance(), "VISTAMERE", &wc));
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_SAVEBITS));
  EXPECT_EQ(wc.cbClsExtra, 0);
  EXPECT_EQ(wc.cbWndExtra, 0);
  EXPECT_EQ(wc.hIcon, nullptr);
  EXPECT_EQ(wc.hCursor, nullptr);
  EXPECT_EQ(wc.hbrBackground, GetSysColorBrush(COLOR_INFOBK));
  EXPECT_EQ(wc.lpszMenuName, nullptr);

  const LOGFONTA font = FontOf(window);
  EXPECT_STREQ(font.lfFaceName, "Arial");
  EXPECT_EQ(font.lfHeight, -13);
  EXPECT_EQ(font.lfWeight, FW_NORMAL);
  EXPECT_EQ(font.lfItalic, 0);
  EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
  EXPECT_EQ(font.lfPitchAndFamily, 0);

  EXPECT_NE(HideScopeMessage(), 0u);
  EXPECT_EQ(HideScopeMessage(), RegisterWindowMessageA("Quorvane/Vistamere/HideScope"));
}

TEST_F(ScopeWindow, ShowsSizedToItsTextBesideTheCursor) {
  ScopePopup popup(adsw_acadMainWnd());
  ShowOnLine(popup);
  ASSERT_TRUE(popup.IsVisible());
  EXPECT_TRUE(IsWindowVisible(popup.Window()));
  EXPECT_EQ(hover_test::WindowTextOf(popup.Window()), kLineText);
  HDC dc = GetDC(popup.Window());
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(popup.Window(), WM_GETFONT, 0, 0)));
  RECT text{0, 0, 0, 0};
  DrawTextA(dc, kLineText, -1, &text, DT_CALCRECT | DT_NOPREFIX);
  SelectObject(dc, previous);
  ReleaseDC(popup.Window(), dc);
  const POINT cursor = session().ScreenPointOf(kOnLine);
  EXPECT_EQ(hover_test::WindowRectOf(popup.Window()),
            (RECT{cursor.x + 5, cursor.y + 5, cursor.x + 5 + text.right + 4, cursor.y + 5 + text.bottom + 4}));
  popup.Hide();
  EXPECT_FALSE(popup.IsVisible());
  EXPECT_FALSE(IsWindowVisible(popup.Window()));
}

TEST_F(ScopeWindow, ArmTimerHidesAtOnceAndRestartsTheFullInterval) {
  ScopePopup popup(adsw_acadMainWnd());
  ShowOnLine(popup);
  ASSERT_TRUE(popup.IsVisible());
  struct Step {
    const char* name;
    int arm;  // -1: nothing
    DWORD advance;
    bool shown;
  };
  const Step kSteps[] = {
      {"arming hides at once", 500, 0, false},
      {"part of the interval", -1, 300, false},
      {"arming again restarts it", 500, 499, false},
      {"the full interval after the last arming", -1, 1, true},
      {"the timer is one-shot: it does not come back", 0, 2000, false},
      {"arming with 0 only hides", -1, 2000, false},
      {"a shorter interval", 100, 100, true},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    if (step.arm >= 0) popup.ArmTimer(static_cast<UINT>(step.arm));
    EXPECT_FALSE(popup.IsVisible());
    standin::AdvanceClock(step.advance);
    EXPECT_EQ(popup.IsVisible(), step.shown);
    EXPECT_EQ(IsWindowVisible(popup.Window()) != FALSE, step.shown);
  }
  // An expiry kills its timer.
  EXPECT_FALSE(KillTimer(popup.Window(), kHoverTimerId));
}

TEST_F(ScopeWindow, ExpiryWithoutTheDrawingFocusShowsNothing) {
  ScopePopup popup(adsw_acadMainWnd());
  const POINT at = session().ScreenPointOf(kOnLine);
  SetCursorPos(at.x, at.y);
  popup.ArmTimer(500);
  SetFocus(standin::hostCommandLineWindow());
  standin::AdvanceClock(500);
  EXPECT_FALSE(popup.IsVisible());
  EXPECT_FALSE(KillTimer(popup.Window(), kHoverTimerId));
}

TEST_F(ScopeWindow, NewFontAppliesWhenItsMessageIsDispatchedAndSizesTheNextShow) {
  ScopePopup popup(adsw_acadMainWnd());
  ShowOnLine(popup);
  const RECT before = hover_test::WindowRectOf(popup.Window());
  const std::size_t gdiObjects = standin::LiveGdiObjectCount();
  LOGFONTA large = FontOf(popup.Window());
  large.lfHeight = -30;
  std::strcpy(large.lfFaceName, "Times New Roman");
  popup.SetPopupFont(large);
  // Posted: nothing changes yet.
  EXPECT_EQ(FontOf(popup.Window()).lfHeight, -13);
  standin::RunPendingMessages();
  LOGFONTA now{};
  popup.GetPopupFont(now);
  EXPECT_EQ(now.lfHeight, -30);
  EXPECT_STREQ(now.lfFaceName, "Times New Roman");
  // The old font is gone with the change; the popup keeps size and text.
  EXPECT_EQ(standin::LiveGdiObjectCount(), gdiObjects);
  EXPECT_EQ(hover_test::WindowRectOf(popup.Window()), before);
  EXPECT_EQ(hover_test::WindowTextOf(popup.Window()), kLineText);
  ShowOnLine(popup);
  const RECT after = hover_test::WindowRectOf(popup.Window());
  EXPECT_GT(after.bottom - after.top, before.bottom - before.top);
}

TEST_F(ScopeWindow, FontsPostedButNotTakenAreNotLeftBehind) {
  const std::size_t gdiObjects = standin::LiveGdiObjectCount();
  {
    ScopePopup popup(adsw_acadMainWnd());
    LOGFONTA font = FontOf(popup.Window());
    font.lfHeight = -20;
    popup.SetPopupFont(font);
    popup.SetPopupFont(font);
  }
  EXPECT_EQ(standin::LiveGdiObjectCount(), gdiObjects);
}

TEST_F(ScopeWindow, SetFontWithRedrawInvalidatesTheWindow) {
  ScopePopup popup(adsw_acadMainWnd());
  ShowOnLine(popup);
  standin::RunPendingMessages();
  RECT update{};
  ASSERT_FALSE(GetUpdateRect(popup.Window(), &update, FALSE));
  HFONT font = CreateFontA(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  EXPECT_EQ(SendMessageA(popup.Window(), WM_SETFONT, reinterpret_cast<WPARAM>(font), MAKELPARAM(TRUE, 0)), 0);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(popup.Window(), WM_GETFONT, 0, 0)), font);
  EXPECT_TRUE(GetUpdateRect(popup.Window(), &update, FALSE));
}

TEST_F(ScopeWindow, ChoosePopupFontAsksTheUserAndAppliesNothing) {
  ScopePopup popup(adsw_acadMainWnd());
  standin::ResetFontDialog();
  LOGFONTA start{};
  popup.GetPopupFont(start);
  LOGFONTA chosen = start;
  chosen.lfHeight = -24;
  chosen.lfWeight = FW_BOLD;
  std::strcpy(chosen.lfFaceName, "Courier New");
  standin::QueueFontDialogAnswer(chosen);
  LOGFONTA record = start;
  EXPECT_TRUE(popup.ChoosePopupFont(record));
  EXPECT_EQ(std::memcmp(&record, &chosen, sizeof record), 0);
  const std::vector<standin::FontDialogEvent> events = standin::FontDialogEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].owner, adsw_acadMainWnd());
  EXPECT_EQ(events[0].flags, 0x41u);
  EXPECT_EQ(std::memcmp(&events[0].initial, &start, sizeof start), 0);
  EXPECT_EQ(FontOf(popup.Window()).lfHeight, start.lfHeight);

  standin::QueueFontDialogCancel();
  record = start;
  EXPECT_FALSE(popup.ChoosePopupFont(record));
  EXPECT_EQ(std::memcmp(&record, &start, sizeof record), 0);
  standin::ResetFontDialog();
}

// The main window's procedure, recording what reaches it.
struct ParentRecorder {
  static inline WNDPROC s_original = nullptr;
  static inline std::vector<SeenMessage> s_seen;
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
      s_seen.push_back({hwnd, message, wParam, lParam});
      return 0x5151;
    }
    return CallWindowProcA(s_original, hwnd, message, wParam, lParam);
  }
};

TEST_F(ScopeWindow, ButtonReleasesAndClicksGoToTheMainWindowAtItsCoordinates) {
  ScopePopup popup(adsw_acadMainWnd());
  HWND main = adsw_acadMainWnd();
  MoveWindow(popup.Window(), 100, 50, 200, 40, FALSE);
  ParentRecorder::s_original =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ParentRecorder::Proc)));
  // The popup's client area starts inside its one-pixel border.
  POINT origin{0, 0};
  MapWindowPoints(popup.Window(), main, &origin, 1);
  struct Case {
    const char* name;
    UINT message;
    int x;
    int y;
    bool passed;
    bool translated = true;
  };
  const Case kCases[] = {
      {"left press", WM_LBUTTONDOWN, 3, 4, true},
      {"left release", WM_LBUTTONUP, 3, 4, true},
      {"left double click", WM_LBUTTONDBLCLK, 10, 2, true},
      {"right release", WM_RBUTTONUP, 0, 0, true},
      {"right double click", WM_RBUTTONDBLCLK, 5, 5, true},
      {"middle release", WM_MBUTTONUP, 7, 1, true},
      {"middle double click", WM_MBUTTONDBLCLK, 7, 1, true},
      // Positions are signed.
      {"left of the popup", WM_LBUTTONUP, -3, -2, true},
      {"right press stays", WM_RBUTTONDOWN, 3, 4, false},
      {"middle press stays", WM_MBUTTONDOWN, 3, 4, false},
      // Default processing hands the wheel to the parent as it came.
      {"wheel goes on untranslated", WM_MOUSEWHEEL, 3, 4, true, false},
      {"movement stays", WM_MOUSEMOVE, 3, 4, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ParentRecorder::s_seen.clear();
    const LRESULT result = SendMessageA(popup.Window(), c.message, MK_SHIFT, MAKELPARAM(c.x, c.y));
    const LPARAM position = c.translated ? MAKELPARAM(origin.x + c.x, origin.y + c.y) : MAKELPARAM(c.x, c.y);
    const std::vector<SeenMessage> expected = {{main, c.message, MK_SHIFT, position}};
    EXPECT_EQ(ParentRecorder::s_seen, c.passed ? expected : std::vector<SeenMessage>{})
        << hover_test::Describe(ParentRecorder::s_seen);
    if (c.passed && c.translated) {
      EXPECT_EQ(result, 0x5151);
    }
  }
  SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ParentRecorder::s_original));
}

TEST_F(ScopeWindow, ActivationIsNotTaken) {
  ScopePopup popup(adsw_acadMainWnd());
  SetFocus(session().View());
  EXPECT_EQ(SendMessageA(popup.Window(), WM_ACTIVATE, WA_ACTIVE, 0), 0);
  EXPECT_EQ(GetFocus(), session().View());
}

// What painting text into a client area of that size must give: the
// tooltip background, the text in the tooltip text colour in font.
std::vector<COLORREF> Rendered(const char* text, HGDIOBJ font, RECT client, UINT format) {
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(client.right, client.bottom, 1, 32, nullptr);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  FillRect(memory, &client, GetSysColorBrush(COLOR_INFOBK));
  SetBkMode(memory, TRANSPARENT);
  SetTextColor(memory, GetSysColor(COLOR_INFOTEXT));
  HGDIOBJ oldFont = SelectObject(memory, font);
  RECT r = client;
  DrawTextA(memory, text, -1, &r, format);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) pixels.push_back(GetPixel(memory, x, y));
  }
  SelectObject(memory, oldFont);
  SelectObject(memory, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return pixels;
}

// The client pixels of a window (inside its one-pixel border) as the screen
// shows them.
std::vector<COLORREF> ShownClient(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  const standin::ScreenPicture picture = standin::CaptureWindow(window);
  std::vector<COLORREF> shown;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      const std::uint32_t rgb = picture.pixels[static_cast<std::size_t>((y + 1) * picture.width + x + 1)];
      shown.push_back(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }
  }
  return shown;
}

// Puts text into the popup, shown at a fixed place, and lets it paint.
RECT ShowText(ScopePopup& popup, const char* text) {
  SetWindowTextA(popup.Window(), text);
  SetWindowPos(popup.Window(), HWND_TOP, 20, 20, 140, 40, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(popup.Window(), nullptr, TRUE);
  standin::RunPendingMessages();
  RECT client{};
  GetClientRect(popup.Window(), &client);
  return client;
}

HGDIOBJ PopupFontObject(const ScopePopup& popup) {
  return reinterpret_cast<HGDIOBJ>(SendMessageA(popup.Window(), WM_GETFONT, 0, 0));
}

TEST_F(ScopeWindow, PaintsEachLineCentredWithAmpersandsAsThemselves) {
  ScopePopup popup(adsw_acadMainWnd());
  const char* kText = "Walls & Doors\nA&B";
  const RECT client = ShowText(popup, kText);
  const std::vector<COLORREF> expected =
      Rendered(kText, PopupFontObject(popup), client, DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  ASSERT_NE(expected, Rendered(kText, PopupFontObject(popup), client, DT_CENTER | DT_VCENTER))
      << "the prefix rule must show in the pixels";
  EXPECT_EQ(ShownClient(popup.Window()), expected);
}

TEST_F(ScopeWindow, AccentedTextShowsAsTheHostsCodePageMeansIt) {
  // Code page 1252: 0xE9 is an e with acute accent, 0xB0 the degree sign;
  // the OEM code page (437) would show other characters.
  ScopePopup popup(adsw_acadMainWnd());
  const char* kText = "Caf\xE9 45\xB0";
  const RECT client = ShowText(popup, kText);
  HFONT ansi = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY, 0, "Arial");
  HFONT oem = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, OEM_CHARSET, 0, 0, PROOF_QUALITY, 0, "Arial");
  const UINT format = DT_CENTER | DT_VCENTER | DT_NOPREFIX;
  const std::vector<COLORREF> inCodePage = Rendered(kText, ansi, client, format);
  ASSERT_NE(inCodePage, Rendered(kText, oem, client, format)) << "the character sets must show in the pixels";
  EXPECT_EQ(ShownClient(popup.Window()), inCodePage);
  DeleteObject(ansi);
  DeleteObject(oem);
}

TEST_F(ScopeWindow, WithoutAWindowNothingShowsAndNothingLeaks) {
  const std::size_t gdiObjects = standin::LiveGdiObjectCount();
  const std::size_t windows = standin::LiveWindowCount();
  {
    // A child without a parent cannot be created.
    ScopePopup popup(nullptr);
    EXPECT_EQ(popup.Window(), nullptr);
    const POINT at = session().ScreenPointOf(kOnLine);
    SetCursorPos(at.x, at.y);
    popup.ShowAtCursor();
    EXPECT_FALSE(popup.IsVisible());
    popup.ArmTimer(100);
    standin::AdvanceClock(200);
    EXPECT_FALSE(popup.IsVisible());
    LOGFONTA font{};
    font.lfHeight = 77;
    popup.SetPopupFont(font);
    popup.GetPopupFont(font);
    EXPECT_EQ(font.lfHeight, 77);
    popup.Hide();
  }
  EXPECT_EQ(standin::LiveGdiObjectCount(), gdiObjects);
  EXPECT_EQ(standin::LiveWindowCount(), windows);
}

}  // namespace
}  // namespace vistamere::test
