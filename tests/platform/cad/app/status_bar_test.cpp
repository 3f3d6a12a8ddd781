// The host's status bar: its panes as child windows, where they sit, and
// what the bar tells the buttons other modules add to it.
#include "cad/app/status_bar.h"

#include "platform/cad/app/host_test_support.h"
#include "win32/button.h"
#include "win32/module.h"

#include <string>
#include <vector>

namespace standin::testing {
namespace {

using StatusBar = HostTest;

struct Pane {
  std::string caption;
  int id;
  RECT rect;  // status-bar client coordinates
};

std::vector<Pane> PanesOf(HWND bar) {
  std::vector<Pane> panes;
  for (HWND child = GetWindow(bar, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    char text[64] = "";
    GetWindowTextA(child, text, sizeof text);
    panes.push_back({text, GetDlgCtrlID(child), RectInParent(child)});
  }
  return panes;
}

struct ProfileCase {
  const char* name;
  HostVersion version;
  std::vector<std::string> modes;
};

TEST_F(StatusBar, StatusBarPanesRunFromTheLeftEdgeWithoutOverlap) {
  const ProfileCase kCases[] = {
      {"2000", HostVersion::k2000, {"SNAP", "GRID", "ORTHO", "POLAR", "OSNAP", "OTRACK", "LWT", "MODEL"}},
      {"2005", HostVersion::k2005, {"SNAP", "GRID", "ORTHO", "POLAR", "OSNAP", "OTRACK", "LWT", "MODEL"}},
      {"2006 adds DYN", HostVersion::k2006,
       {"SNAP", "GRID", "ORTHO", "POLAR", "OSNAP", "OTRACK", "DYN", "LWT", "MODEL"}},
  };
  for (const ProfileCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(startHost({c.version, HostProduct::kAutoCAD}));
    HWND bar = hostStatusBarWindow();
    const RECT client = ClientRectOf(bar);
    const std::vector<Pane> panes = PanesOf(bar);
    ASSERT_EQ(panes.size(), c.modes.size() + 1);
    EXPECT_EQ(panes[0].id, kStatusPaneCoordinatesId);
    EXPECT_EQ(panes[0].rect.left, kStatusPaneMargin);
    for (std::size_t i = 0; i < c.modes.size(); ++i) {
      const Pane& pane = panes[i + 1];
      SCOPED_TRACE(pane.caption);
      EXPECT_EQ(pane.caption, c.modes[i]);
      EXPECT_EQ(pane.id, kStatusPaneFirstModeId + static_cast<int>(i));
      EXPECT_EQ(pane.rect.left, panes[i].rect.right + kStatusPaneMargin);
      EXPECT_EQ(pane.rect.top, kStatusPaneMargin);
      EXPECT_EQ(pane.rect.bottom, client.bottom - kStatusPaneMargin);
      EXPECT_TRUE(IsWindowVisible(GetDlgItem(bar, pane.id)));
    }
    // The right part of the bar stays free for other modules' buttons.
    EXPECT_LT(panes.back().rect.right, client.right - 200);
  }
}

TEST_F(StatusBar, StatusBarFollowsTheFrameWidthAndPanesKeepTheirPlaces) {
  HWND bar = hostStatusBarWindow();
  const std::vector<Pane> before = PanesOf(bar);
  MoveWindow(adsw_acadMainWnd(), 0, 0, 900, 700, TRUE);
  EXPECT_EQ(ClientRectOf(bar).right, ClientRectOf(adsw_acadMainWnd()).right);
  const std::vector<Pane> after = PanesOf(bar);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(before[i].caption);
    EXPECT_EQ(after[i].rect, before[i].rect);
  }
}

TEST_F(StatusBar, PanesFollowTheBarsHeight) {
  HWND bar = hostStatusBarWindow();
  // A button another module placed is the module's business.
  HWND added = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE, 600, 3, 20, 19, bar, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(added, nullptr);
  const RECT before = RectInParent(bar);
  MoveWindow(bar, before.left, before.top, before.right - before.left, 30, TRUE);
  for (const Pane& pane : PanesOf(bar)) {
    SCOPED_TRACE(pane.caption);
    if (pane.id == 0) {
      EXPECT_EQ(pane.rect, (RECT{600, 3, 620, 22}));
      continue;
    }
    EXPECT_EQ(pane.rect.top, kStatusPaneMargin);
    EXPECT_EQ(pane.rect.bottom, 30 - kStatusPaneMargin);
  }
}

TEST_F(StatusBar, ModeTogglesArePushLikeCheckBoxes) {
  HWND snap = GetDlgItem(hostStatusBarWindow(), kStatusPaneFirstModeId);
  ASSERT_NE(snap, nullptr);
  const LONG style = GetWindowLongA(snap, GWL_STYLE);
  EXPECT_EQ(style & BS_TYPEMASK, BS_AUTOCHECKBOX);
  EXPECT_NE(style & BS_PUSHLIKE, 0);
  SendMessageA(snap, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(snap, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(StatusBar, StatusBarHandsOutTheFontItIsGiven) {
  HWND bar = hostStatusBarWindow();
  const HFONT font = reinterpret_cast<HFONT>(0x5150);
  SendMessageA(bar, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(bar, WM_GETFONT, 0, 0)), font);
}

}  // namespace
}  // namespace standin::testing
