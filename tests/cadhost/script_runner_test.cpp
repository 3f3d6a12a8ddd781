// The scripted user: a window that waits for input in a loop of its own,
// as a prompting command does, receives the steps after the one that
// started it, and the host's loop the steps after that loop ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/app/host_application.h"
#include "host_script.h"
#include "host_session.h"
#include "script_runner.h"
#include "win32/user32.h"
#include "win32/window_system.h"

namespace cadhost {
namespace {

struct Received {
  UINT message;
  WPARAM wParam;
  int depth;  // 1 inside the window's own loop.
  bool wasDown = false;  // Key messages: the previous-state bit 30.
};

std::vector<Received> g_received;
int g_depth = 0;

bool IsInput(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// 'A' starts a loop that waits for a left button release, as a prompt
// waits for a pick.
LRESULT CALLBACK PromptProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsInput(message))
    g_received.push_back({message, message == WM_KEYDOWN ? wParam : 0, g_depth,
                          message == WM_KEYDOWN && ((lParam >> 30) & 1) != 0});
  if (message == WM_KEYDOWN && wParam == 'A' && g_depth == 0) {
    ++g_depth;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      if (msg.message == WM_LBUTTONUP) break;
    }
    --g_depth;
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class ScriptRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin::ResetWindowSystem();
    ASSERT_TRUE(standin::startHost({}));
    WNDCLASSA wc{};
    wc.lpfnWndProc = PromptProc;
    wc.lpszClassName = "ScriptRunnerPrompt";
    ASSERT_NE(RegisterClassA(&wc), 0);
    m_window = CreateWindowExA(0, "ScriptRunnerPrompt", "prompt", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_window, nullptr);
    SetFocus(m_window);
    g_received.clear();
  }
  void TearDown() override {
    DestroyWindow(m_window);
    standin::stopHost();
    standin::ResetWindowSystem();
  }

  bool RunScript(const char* text, std::string& error) {
    std::vector<ScriptStep> steps;
    if (!ParseHostScript(text, "t.txt", steps, error)) return false;
    CommandLineEcho echo(true);
    ScriptRunner runner(std::move(steps), echo);
    return runner.Run(error);
  }

  HWND m_window = nullptr;
};

TEST_F(ScriptRunnerTest, ALoopWaitingForInputReceivesTheFollowingSteps) {
  std::string error;
  ASSERT_TRUE(RunScript("#key A\n#move 100 100\n#click\n#key B\n", error)) << error;
  const std::vector<Received> expected = {
      {WM_KEYDOWN, 'A', 0},      {WM_KEYUP, 0, 1},      {WM_MOUSEMOVE, 0, 1},
      {WM_LBUTTONDOWN, 0, 1},    {WM_LBUTTONUP, 0, 1},  {WM_KEYDOWN, 'B', 0},
      {WM_KEYUP, 0, 0},
  };
  ASSERT_EQ(g_received.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g_received[i].message, expected[i].message);
    EXPECT_EQ(g_received[i].wParam, expected[i].wParam);
    EXPECT_EQ(g_received[i].depth, expected[i].depth);
  }
}

TEST_F(ScriptRunnerTest, AScriptEndingInsideTheLoopStillEnds) {
  std::string error;
  EXPECT_TRUE(RunScript("#key A\n#move 100 100\n", error)) << error;
  EXPECT_EQ(g_depth, 0);
  ASSERT_FALSE(g_received.empty());
  EXPECT_EQ(g_received.back().message, static_cast<UINT>(WM_MOUSEMOVE));
}

TEST_F(ScriptRunnerTest, AFailingStepInsideTheLoopEndsTheRunWithItsLine) {
  std::string error;
  EXPECT_FALSE(RunScript("#key A\n#repeat SHIFT 2\n#click\n", error));
  EXPECT_EQ(error, "t.txt:2: SHIFT is not held: press it with #down first");
  for (const Received& r : g_received) EXPECT_NE(r.message, static_cast<UINT>(WM_LBUTTONDOWN));
}

TEST_F(ScriptRunnerTest, RepeatSendsAutoRepeatPressesOfAHeldKey) {
  std::string error;
  ASSERT_TRUE(RunScript("#down SHIFT\n#repeat SHIFT 3\n#up SHIFT\n", error)) << error;
  // One press, three repeats carrying the previous-state bit, the release.
  ASSERT_EQ(g_received.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g_received[i].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(g_received[i].wParam, static_cast<WPARAM>(VK_SHIFT));
    EXPECT_EQ(g_received[i].wasDown, i != 0);
  }
  EXPECT_EQ(g_received[4].message, static_cast<UINT>(WM_KEYUP));
}

}  // namespace
}  // namespace cadhost
