// The host's main frame and its children: what exists after a start, how
// it is laid out, and that a stop leaves nothing behind.
#include "cad/app/host_application.h"

#include "cad/app/status_bar.h"
#include "com/activation.h"
#include "win32/gdi.h"
#include "win32/module.h"
#include "platform/cad/app/host_test_support.h"

#include <string>

namespace standin::testing {
namespace {

using HostApplication = HostTest;

std::string TextOf(HWND hwnd) {
  char text[256] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

std::string ClassOf(HWND hwnd) {
  char name[64] = "";
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

TEST_F(HostApplication, WindowsExistWithTheirParentsIdsAndClasses) {
  HWND main = adsw_acadMainWnd();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(GetParent(main), nullptr);
  EXPECT_EQ(ClassOf(main), kHostMainFrameClass);
  EXPECT_EQ(TextOf(main), "AutoCAD");
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_EQ(GetActiveWindow(), main);

  struct Row {
    const char* name;
    HWND hwnd;
    int id;
    const char* className;
  };
  const Row rows[] = {
      {"MDI client", hostMdiClientWindow(), kHostMdiClientId, kHostMdiClientClass},
      {"command line", hostCommandLineWindow(), kHostCommandLineId, kHostCommandLineClass},
      {"status bar", hostStatusBarWindow(), kHostStatusBarId, kHostStatusBarClass},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.hwnd, nullptr);
    EXPECT_EQ(GetParent(row.hwnd), main);
    EXPECT_EQ(GetDlgItem(main, row.id), row.hwnd);
    EXPECT_EQ(ClassOf(row.hwnd), row.className);
    EXPECT_TRUE(IsWindowVisible(row.hwnd));
  }
  EXPECT_EQ(GetDlgItem(main, 0xE801), hostStatusBarWindow());
  // No document yet.
  EXPECT_EQ(adsw_acadDocWnd(), nullptr);
  EXPECT_EQ(acdbCurDwg(), nullptr);
}

// The Win32 placement a module reads to size its status-bar margin.
TEST_F(HostApplication, MainFrameStartsRestored) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  ASSERT_TRUE(GetWindowPlacement(adsw_acadMainWnd(), &placement));
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  EXPECT_EQ(ScreenRectOf(adsw_acadMainWnd()),
            (RECT{kHostMainFrameX, kHostMainFrameY, kHostMainFrameX + kHostMainFrameWidth,
                  kHostMainFrameY + kHostMainFrameHeight}));
}

TEST_F(HostApplication, ChildrenTileTheClientAreaAfterEveryResize) {
  struct Case {
    const char* name;
    int width;
    int height;
  };
  constexpr Case kCases[] = {{"as started", kHostMainFrameWidth, kHostMainFrameHeight},
                             {"narrow", 500, 400},
                             {"wide", 1280, 1000}};
  HWND main = adsw_acadMainWnd();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MoveWindow(main, 0, 0, c.width, c.height, TRUE);
    const RECT client = ClientRectOf(main);
    const int barTop = client.bottom - kHostStatusBarHeight;
    const int commandTop = barTop - kHostCommandLineHeight;
    EXPECT_EQ(RectInParent(hostStatusBarWindow()), (RECT{0, barTop, client.right, client.bottom}));
    EXPECT_EQ(RectInParent(hostCommandLineWindow()), (RECT{0, commandTop, client.right, barTop}));
    EXPECT_EQ(RectInParent(hostMdiClientWindow()), (RECT{0, 0, client.right, commandTop}));
  }
}

TEST_F(HostApplication, MaximizedFrameKeepsTheLayout) {
  HWND main = adsw_acadMainWnd();
  SendMessageA(main, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  ASSERT_TRUE(GetWindowPlacement(main, &placement));
  EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  const RECT client = ClientRectOf(main);
  EXPECT_EQ(RectInParent(hostStatusBarWindow()),
            (RECT{0, client.bottom - kHostStatusBarHeight, client.right, client.bottom}));
}

TEST_F(HostApplication, CaptionNamesProductAndCurrentDocument) {
  HWND main = adsw_acadMainWnd();
  HostDocument* plan = Open("Plan.dxf");
  EXPECT_EQ(TextOf(main), "AutoCAD - [Plan.dxf]");
  HostDocument* site = Open("Site.dxf");
  EXPECT_EQ(TextOf(main), "AutoCAD - [Site.dxf]");
  activateDocument(plan);
  EXPECT_EQ(TextOf(main), "AutoCAD - [Plan.dxf]");
  closeDocument(plan);
  closeDocument(site);
  EXPECT_EQ(TextOf(main), "AutoCAD");

  ASSERT_TRUE(startHost({HostVersion::k2002, HostProduct::kAutoCADLT}));
  EXPECT_EQ(TextOf(adsw_acadMainWnd()), "AutoCAD LT");
}

TEST_F(HostApplication, StopLeavesNothingAndStartIsClean) {
  HWND main = adsw_acadMainWnd();
  HostDocument* doc = Open("Plan.dxf");
  ASSERT_NE(doc, nullptr);
  queueCommandInput("LINE\n");

  stopHost();
  EXPECT_FALSE(isHostRunning());
  EXPECT_FALSE(IsWindow(main));
  EXPECT_EQ(adsw_acadMainWnd(), nullptr);
  EXPECT_EQ(adsw_acadDocWnd(), nullptr);
  EXPECT_EQ(hostStatusBarWindow(), nullptr);
  EXPECT_EQ(acdbCurDwg(), nullptr);
  EXPECT_TRUE(documents().empty());
  EXPECT_EQ(pendingCommandInput(), "");
  WNDCLASSA wc{};
  for (const char* name : {kHostMainFrameClass, kHostMdiClientClass, kHostDocumentFrameClass, kHostViewClass,
                           kHostCommandLineClass, kHostStatusBarClass}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), name, &wc));
  }
  stopHost();  // a second stop does nothing

  ASSERT_TRUE(startHost(HostProfile{}));
  queueCommandInput("CIRCLE\n");
  ASSERT_TRUE(startHost(HostProfile{}));  // a start over a running host starts clean
  EXPECT_TRUE(documents().empty());
  EXPECT_EQ(pendingCommandInput(), "");
  EXPECT_TRUE(IsWindowVisible(adsw_acadMainWnd()));
}

// The host's thread is in COM while it runs, so that automation clients
// can create objects; a stop leaves it as it was.
TEST_F(HostApplication, RunsItsThreadInACOMApartmentWhileItRuns) {
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);  // already in COM: the host's
  CoUninitialize();
  stopHost();
  EXPECT_EQ(CoInitialize(nullptr), S_OK);  // the host's own is undone
  CoUninitialize();
  ASSERT_TRUE(startHost(HostProfile{}));
  ASSERT_TRUE(startHost(HostProfile{}));  // a restart enters once, not twice
  stopHost();
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
}

// A soak of whole sessions: each round leaves the window system as it found
// it, so nothing accumulates over many.
TEST_F(HostApplication, SessionsLeaveNoWindowGdiObjectOrHookBehind) {
  stopHost();
  const std::size_t windows = LiveWindowCount();
  const std::size_t gdiObjects = LiveGdiObjectCount();
  const std::size_t hooks = LiveHookCount();
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(startHost(HostProfile{}));
    HostDocument* plan = Open("Plan.dxf");
    Open("Site.dxf");
    queueCommandInput("zoom 2x pan 0,0 1,1\nnosuch\n");
    RunPendingMessages();
    POINT centre = CentreOnScreen(plan->viewWindow());
    MoveMouse(centre.x, centre.y);
    Click(MouseButton::kLeft);
    TypeText("zoom e\n");
    AdvanceClock(100);
    closeDocument(plan);
    stopHost();
    EXPECT_EQ(LiveWindowCount(), windows);
    EXPECT_EQ(LiveGdiObjectCount(), gdiObjects);
    EXPECT_EQ(LiveHookCount(), hooks);
  }
}

TEST_F(HostApplication, ClosingTheFrameAsksTheLoopToEnd) {
  SendMessageA(adsw_acadMainWnd(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(adsw_acadMainWnd()));
  MSG msg{};
  bool quit = false;
  while (!quit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) quit = msg.message == WM_QUIT;
  EXPECT_TRUE(quit);
}

// A window system reset under a running host must not leave stale handles.
TEST_F(HostApplication, WindowsDestroyedBehindTheHostAreForgotten) {
  ASSERT_NE(Open("Plan.dxf"), nullptr);
  ResetWindowSystem();
  EXPECT_EQ(adsw_acadMainWnd(), nullptr);
  EXPECT_EQ(adsw_acadDocWnd(), nullptr);
  EXPECT_EQ(hostStatusBarWindow(), nullptr);
  EXPECT_EQ(openDocument(nullptr, "Late.dxf"), nullptr);
  stopHost();
  EXPECT_TRUE(documents().empty());
  EXPECT_EQ(acdbCurDwg(), nullptr);
}

}  // namespace
}  // namespace standin::testing
