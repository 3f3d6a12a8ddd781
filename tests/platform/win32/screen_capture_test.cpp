// Screen pictures: windows composited in z-order with their frames and
// children, and PNG files that a viewer can read.
#include "platform/win32/gdi_test_support.h"

#include "win32/screen_capture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace gdi_test;

// Fills windows with known colours, captures the screen or one window, and compares single pixels
// with what should be visible there. A COLORREF holds red in its low byte while a captured pixel
// holds it in bits 16 to 23, so expected colours go through PixelOf first: RGB(255, 255, 225)
// becomes 0xFFFFE1. Painting must come before the capture, because a picture is a snapshot. The
// PNG tests take a longer path: the capture is written to a temporary file, ReadPng parses it
// back, and the header fields and raw row bytes are checked.
std::uint32_t PixelOf(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Pixels are stored row by row without padding. Nothing checks the range, so x and y must lie
// inside the picture.
std::uint32_t At(const standin::ScreenPicture& p, int x, int y) {
  return p.pixels[static_cast<std::size_t>(y) * p.width + x];
}

class ScreenCaptureTest : public GdiWindowTest {
 protected:
  // Fills the client area only, so a WS_BORDER line around it stays as the window system drew it.
  // With a parent and WS_CHILD, rect is relative to the parent's client area.
  HWND Painted(RECT rect, COLORREF color, DWORD style = WS_POPUP, HWND parent = nullptr) {
    HWND hwnd = CreateShown(rect, style, kClass, parent);
    ScopedDc dc(hwnd);
    UniqueObject<HBRUSH> brush(CreateSolidBrush(color));
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush.get());
    return hwnd;
  }

  std::string TempPath(const char* name) { return ::testing::TempDir() + "gdi_capture_" + name; }
};

TEST_F(ScreenCaptureTest, WindowsAppearInZOrderOverTheDesktop) {
  Painted(RECT{10, 10, 60, 60}, kRed);
  Painted(RECT{40, 40, 90, 90}, kBlue);  // created last: on top
  HWND hidden = Painted(RECT{100, 100, 120, 120}, kBlack);
  // Hidden after it was painted, so only its visibility can keep its black out of the picture at
  // (110, 110).
  ShowWindow(hidden, SW_HIDE);
  const standin::ScreenPicture p = standin::CaptureScreen();
  ASSERT_EQ(p.width, GetSystemMetrics(SM_CXSCREEN));
  ASSERT_EQ(p.height, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(At(p, 20, 20), PixelOf(kRed));
  // Both rectangles cover 40 to 60, so this point is the one that tells the stacking order.
  EXPECT_EQ(At(p, 50, 50), PixelOf(kBlue));
  EXPECT_EQ(At(p, 85, 85), PixelOf(kBlue));
  EXPECT_EQ(At(p, 110, 110), PixelOf(GetSysColor(COLOR_BACKGROUND)));
  EXPECT_EQ(At(p, 5, 5), PixelOf(GetSysColor(COLOR_BACKGROUND)));
}

TEST_F(ScreenCaptureTest, ChildrenAreDrawnOverAndClippedToTheirParent) {
  HWND parent = Painted(RECT{0, 0, 100, 100}, kWhite);
  // The child reaches 40 pixels past its parent's edge at 100. With the parent at (0, 0), child
  // and screen coordinates agree: (90, 90) lies in both windows, (110, 110) only in the part that
  // is cut off.
  Painted(RECT{80, 80, 140, 140}, kRed, WS_CHILD, parent);
  const standin::ScreenPicture p = standin::CaptureScreen();
  EXPECT_EQ(At(p, 90, 90), PixelOf(kRed));
  EXPECT_EQ(At(p, 110, 110), PixelOf(GetSysColor(COLOR_BACKGROUND)));
  EXPECT_EQ(At(p, 50, 50), PixelOf(kWhite));
}

TEST_F(ScreenCaptureTest, FramesAndNeverPaintedClientsLookLikeWindows) {
  // A bordered popup, as the scope window is: one line of the frame colour.
  HWND bordered = Painted(RECT{10, 10, 50, 30}, RGB(255, 255, 225), WS_POPUP | WS_BORDER);
  ASSERT_NE(bordered, nullptr);
  // A window that was never drawn into shows its class background.
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = TestInstance();
  // A class background may be a system colour index plus one in place of a real brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "NeverPainted";
  ASSERT_NE(RegisterClassA(&wc), 0);
  // No message is pumped and nothing is drawn before the capture, so the background has to come
  // from the class.
  CreateWindowExA(0, "NeverPainted", "", WS_POPUP | WS_VISIBLE, 200, 200, 20, 20, nullptr, nullptr, TestInstance(),
                  nullptr);
  const standin::ScreenPicture p = standin::CaptureScreen();
  EXPECT_EQ(At(p, 10, 20), PixelOf(GetSysColor(COLOR_WINDOWFRAME)));
  // Right and bottom edges are exclusive: a rectangle ending at (50, 30) has its last pixel, still
  // border, at (49, 29).
  EXPECT_EQ(At(p, 49, 29), PixelOf(GetSysColor(COLOR_WINDOWFRAME)));
  EXPECT_EQ(At(p, 11, 11), PixelOf(RGB(255, 255, 225)));
  EXPECT_EQ(At(p, 210, 210), PixelOf(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(ScreenCaptureTest, CaptionsCarryTheirTitle) {
  HWND framed = CreateWindowExA(0, kClass, "Title", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                nullptr, TestInstance(), nullptr);
  UpdateWindow(framed);
  const standin::ScreenPicture p = standin::CaptureWindow(framed);
  ASSERT_EQ(p.width, 200);
  ASSERT_EQ(p.height, 100);
  RECT client{};
  GetClientRect(framed, &client);
  // The window sits at the screen's origin, so the screen coordinates from ClientToScreen also
  // index the picture of the window alone.
  POINT origin{0, 0};
  ClientToScreen(framed, &origin);
  // The caption band above the client area holds its colour and the title's ink.
  const int y = origin.y - GetSystemMetrics(SM_CYCAPTION) / 2;
  int caption = 0;
  int ink = 0;
  for (int x = origin.x; x < origin.x + client.right; ++x) {
    const std::uint32_t c = At(p, x, y);
    // Either caption colour is accepted, so the result does not depend on whether the window is
    // active.
    if (c == PixelOf(GetSysColor(COLOR_ACTIVECAPTION)) || c == PixelOf(GetSysColor(COLOR_INACTIVECAPTION))) {
      ++caption;
    } else {
      ++ink;
    }
  }
  // With sizing frames of 4 pixels the row is 200 - 8 = 192 pixels long, which leaves room for
  // title ink beside 100 caption pixels.
  EXPECT_GT(caption, 100);
  EXPECT_GT(ink, 0);
}

// The PNG's header fields and its pixels inflated.
struct PngContents {
  // Stays false, with the sizes at zero, when the file is missing or too short to hold a header.
  bool signature = false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bitDepth = 0;
  int colorType = 0;
  std::vector<std::uint8_t> rows;  // filter byte and RGB per row
};

// PNG stores integers with the high byte first: 00 00 05 00 is 1280. Four readable bytes are
// required. Widening before the shift keeps a top byte of 0x80 or more out of the sign bit.
std::uint32_t Big32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Walks the chunks, takes the header from IHDR and joins the IDAT data before inflating it, since
// one zlib stream may be split over several chunks. Checksums are not compared and row filters are
// not undone.
PngContents ReadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  PngContents png;
  const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The signature takes 8 bytes and the IHDR chunk 25: length, type, 13 bytes of data and
  // checksum.
  if (bytes.size() < 33) return png;
  png.signature = std::equal(kSignature, kSignature + 8, bytes.begin());
  std::vector<std::uint8_t> packed;
  for (std::size_t at = 8; at + 12 <= bytes.size();) {
    const std::uint32_t length = Big32(&bytes[at]);
    const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    // A chunk that claims more bytes than the file has left ends the walk.
    if (at + 12 + length > bytes.size()) break;
    const std::uint8_t* data = &bytes[at + 8];
    if (type == "IHDR") {
      png.width = Big32(data);
      png.height = Big32(data + 4);
      png.bitDepth = data[8];
      png.colorType = data[9];
    } else if (type == "IDAT") {
      packed.insert(packed.end(), data, data + length);
    }
    at += 12 + length;
  }
  // Each row is one filter byte plus three bytes per pixel, so a picture 100 by 50 needs 301 * 50
  // = 15050 bytes.
  png.rows.resize(static_cast<std::size_t>(png.width * 3 + 1) * png.height);
  uLongf size = static_cast<uLongf>(png.rows.size());
  if (uncompress(png.rows.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK) png.rows.clear();
  return png;
}

TEST_F(ScreenCaptureTest, PngFilesHoldThePicture) {
  HWND popup = Painted(RECT{30, 40, 130, 90}, kRed, WS_POPUP | WS_BORDER);
  const std::string screenPath = TempPath("screen.png");
  ASSERT_TRUE(standin::CaptureScreenPng(screenPath.c_str()));
  const PngContents screen = ReadPng(screenPath);
  EXPECT_TRUE(screen.signature);
  EXPECT_EQ(screen.width, static_cast<std::uint32_t>(GetSystemMetrics(SM_CXSCREEN)));
  EXPECT_EQ(screen.height, static_cast<std::uint32_t>(GetSystemMetrics(SM_CYSCREEN)));
  EXPECT_EQ(screen.bitDepth, 8);
  EXPECT_EQ(screen.colorType, 2);
  ASSERT_FALSE(screen.rows.empty());
  // Skips 50 whole rows, the filter byte of the next and 60 pixels, which lands on (60, 50) inside
  // the popup. The bytes are compared unfiltered, so this expects rows written with filter type 0.
  const std::size_t at = static_cast<std::size_t>(50) * (screen.width * 3 + 1) + 1 + 3 * 60;
  EXPECT_EQ(screen.rows[at], 255);
  EXPECT_EQ(screen.rows[at + 1], 0);

  const std::string windowPath = TempPath("window.png");
  ASSERT_TRUE(standin::CaptureWindowPng(popup, windowPath.c_str()));
  const PngContents window = ReadPng(windowPath);
  EXPECT_TRUE(window.signature);
  EXPECT_EQ(window.width, 100u);
  EXPECT_EQ(window.height, 50u);
  std::remove(screenPath.c_str());
  std::remove(windowPath.c_str());
}

TEST_F(ScreenCaptureTest, AFailedCaptureLeavesTheFileAsItWas) {
  const std::string path = TempPath("kept.png");
  {
    // The inner block closes the file, so its text is on disk before the capture is tried.
    std::ofstream out(path);
    out << "old";
  }
  // No window has this handle. The old text must survive, so the file may not be truncated before
  // the capture has succeeded.
  EXPECT_FALSE(standin::CaptureWindowPng(reinterpret_cast<HWND>(0x9999), path.c_str()));
  std::ifstream in(path);
  std::string contents;
  in >> contents;
  EXPECT_EQ(contents, "old");
  EXPECT_FALSE(standin::CaptureScreenPng((TempPath("no_such_folder") + "/x.png").c_str()));
  EXPECT_FALSE(standin::CaptureScreenPng(nullptr));
  std::remove(path.c_str());
}

}  // namespace
