// The screen as a picture: what a user would see, written as a PNG file, so
// that a test or the host program can look at the popup.
//
//   standin::CaptureScreenPng("/tmp/screen.png");
//   standin::CaptureWindowPng(popup, "/tmp/popup.png");
#pragma once

#include "win32/win32_types.h"

#include <cstdint>
#include <vector>

namespace standin {

// A picture: 0x00RRGGBB pixels, rows from the top.
struct ScreenPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// The screen now: the desktop's colour, then every visible top-level window
// from the bottom of the z-order to the top, each with its frame (border,
// caption and title, edges), its client pixels (the class background where
// the window has never been drawn into) and its visible children, clipped
// to their parents' client areas.
ScreenPicture CaptureScreen();
// The window alone: its own rectangle with its frame, client pixels and
// children. Empty for an invalid window.
ScreenPicture CaptureWindow(HWND hwnd);

// The pictures above as PNG files (8-bit RGB). The file is replaced whole:
// on failure (no such window, a path that cannot be written) false is
// returned and whatever was at path before is untouched.
bool CaptureScreenPng(const char* path) noexcept;
bool CaptureWindowPng(HWND hwnd, const char* path) noexcept;
// Any picture as a PNG file, replaced whole: false (the file untouched) for
// an empty picture or a path that cannot be written.
bool WritePicturePng(const ScreenPicture& picture, const char* path) noexcept;

}  // namespace standin
