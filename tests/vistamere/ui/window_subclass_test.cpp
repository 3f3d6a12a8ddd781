// WindowSubclass: messages routed to the handler and on to the previous
// procedure, the procedure put back on removal, and a forwarding stub left
// for a subclass installed after it, which keeps receiving every message.
#include "ui/window_subclass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/window_system.h"

namespace vistamere {
namespace {

constexpr UINT kProbe = WM_USER + 7;

// Who saw the probe, in order.
std::vector<std::string> g_seen;

LRESULT CALLBACK OriginalProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbe) {
    g_seen.push_back("original");
    return static_cast<LRESULT>(wParam) + 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT Ours(void* context, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  auto* subclass = static_cast<WindowSubclass*>(context);
  if (message == kProbe) g_seen.push_back("ours");
  return subclass->CallPrevious(hwnd, message, wParam, lParam * 2);
}

// Another module's subclass, the plain Win32 way.
WNDPROC g_othersPrevious = nullptr;
LRESULT CALLBACK OthersProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbe) g_seen.push_back("other");
  return CallWindowProcA(g_othersPrevious, hwnd, message, wParam, lParam);
}

class WindowSubclassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin::ResetWindowSystem();
    WNDCLASSA wc{};
    wc.lpfnWndProc = OriginalProc;
    wc.lpszClassName = "SubclassedWindow";
    ASSERT_NE(RegisterClassA(&wc), 0);
    window = CreateWindowExA(0, "SubclassedWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    g_seen.clear();
  }
  void TearDown() override { standin::ResetWindowSystem(); }

  LONG_PTR Procedure() const { return GetWindowLongPtrA(window, GWLP_WNDPROC); }
  std::vector<std::string> Probe(WPARAM wParam = 1, LRESULT* result = nullptr) {
    g_seen.clear();
    const LRESULT r = SendMessageA(window, kProbe, wParam, 0);
    if (result != nullptr) *result = r;
    return g_seen;
  }

  HWND window = nullptr;
};

TEST_F(WindowSubclassTest, RoutesToTheHandlerAndOnAndPutsTheProcedureBack) {
  const LONG_PTR original = Procedure();
  {
    WindowSubclass subclass;
    ASSERT_TRUE(subclass.Install(window, &Ours, &subclass));
    EXPECT_EQ(Procedure(), reinterpret_cast<LONG_PTR>(subclass.Procedure()));
    LRESULT result = 0;
    EXPECT_EQ(Probe(41, &result), (std::vector<std::string>{"ours", "original"}));
    EXPECT_EQ(result, 42);
    // One subclass per object.
    EXPECT_FALSE(subclass.Install(window, &Ours, &subclass));
  }
  EXPECT_EQ(Procedure(), original);
  EXPECT_EQ(Probe(), (std::vector<std::string>{"original"}));
}

TEST_F(WindowSubclassTest, ASubclassInstalledAfterOursKeepsItsChainOnceOursIsGone) {
  auto subclass = std::make_unique<WindowSubclass>();
  ASSERT_TRUE(subclass->Install(window, &Ours, subclass.get()));
  g_othersPrevious =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OthersProc)));
  EXPECT_EQ(Probe(), (std::vector<std::string>{"other", "ours", "original"}));

  // Ours goes (its object with it): its stub now forwards on its own.
  subclass.reset();
  EXPECT_EQ(Procedure(), reinterpret_cast<LONG_PTR>(&OthersProc));
  LRESULT result = 0;
  EXPECT_EQ(Probe(9, &result), (std::vector<std::string>{"other", "original"}));
  EXPECT_EQ(result, 10);

  // The other module then removes its own: the chain is whole again.
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_othersPrevious));
  EXPECT_EQ(Probe(), (std::vector<std::string>{"original"}));
}

TEST_F(WindowSubclassTest, NoWindowNoSubclassAndAGoneWindowIsNoTrouble) {
  WindowSubclass subclass;
  EXPECT_FALSE(subclass.Install(nullptr, &Ours, &subclass));
  EXPECT_FALSE(subclass.Install(reinterpret_cast<HWND>(0x7777), &Ours, &subclass));
  EXPECT_FALSE(subclass.IsInstalled());
  EXPECT_EQ(subclass.CallPrevious(window, kProbe, 0, 0), 0);

  ASSERT_TRUE(subclass.Install(window, &Ours, &subclass));
  DestroyWindow(window);
  subclass.Remove();
  EXPECT_FALSE(subclass.IsInstalled());
}

}  // namespace
}  // namespace vistamere
