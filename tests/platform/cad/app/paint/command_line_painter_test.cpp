// The command-line window shows the last lines the command line received,
// the newest at the bottom, once it is asked to refresh.
#include "cad/app/paint/command_line_painter.h"

#include <gtest/gtest.h>

#include "cad/ed/command_line.h"
#include "platform/cad/app/host_test_support.h"
#include "win32/message.h"
#include "win32/screen_capture.h"

namespace standin::testing {
namespace {

using CommandLineWindow = HostTest;

// Rows of the window (client pixels, the top of the picture is the frame's
// top) that hold some dark text pixel.
std::vector<int> InkedRows(HWND window) {
  const ScreenPicture picture = CaptureWindow(window);
  std::vector<int> rows;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if ((picture.pixels[static_cast<std::size_t>(y) * picture.width + x] & 0xFF) < 0x60) {
        rows.push_back(y);
        break;
      }
  return rows;
}

TEST_F(CommandLineWindow, ShowsItsNewestLinesAtTheBottomOnceRefreshed) {
  HWND window = GetDlgItem(adsw_acadMainWnd(), kHostCommandLineId);
  ASSERT_NE(window, nullptr);
  clearCommandLine();
  refreshCommandLineWindow();
  RunPendingMessages();
  EXPECT_TRUE(InkedRows(window).empty());
  acutPrintf("\nVolume: 1.0000");
  // Nothing asked the window to repaint yet.
  RunPendingMessages();
  EXPECT_TRUE(InkedRows(window).empty());
  refreshCommandLineWindow();
  RunPendingMessages();
  const std::vector<int> one = InkedRows(window);
  ASSERT_FALSE(one.empty());
  RECT client{};
  GetClientRect(window, &client);
  // One line, in the bottom fifth.
  EXPECT_GT(one.front(), client.bottom * 4 / 5 - 20);
  acutPrintf("\nArea: 2.0000\nVolume: 3.0000");
  refreshCommandLineWindow();
  RunPendingMessages();
  const std::vector<int> three = InkedRows(window);
  // The older lines moved up; the bottom line is where the first one was.
  EXPECT_LT(three.front(), one.front() - 20);
  EXPECT_EQ(three.back(), one.back());
}

}  // namespace
}  // namespace standin::testing
