// The survey's pictures: the screen cut around the popup and the cursor,
// and the arrow the user sees drawn in at the cursor.
#include "survey_picture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace cadhost {
namespace {

// Room left around the popup and the cursor, in pixels.
constexpr int kMargin = 96;

// The classic arrow, tip at the top left: 'X' outline, '.' inside.
constexpr const char* kArrow[] = {
    "X",          "XX",          "X.X",        "X..X",       "X...X",     "X....X",
    "X.....X",    "X......X",    "X.......X",  "X........X", "X.....XXXXX", "X..X..X",
    "X.X X..X",   "XX  X..X",    "X    X..X",  "     X..X",  "      XX",
};
constexpr int kArrowWidth = 11;
constexpr int kArrowHeight = static_cast<int>(sizeof kArrow / sizeof kArrow[0]);

}  // namespace

standin::ScreenPicture SurveyPicture(const RECT& popup, POINT cursor) {
  const standin::ScreenPicture screen = standin::CaptureScreen();
  RECT cut{std::min<LONG>(popup.left, cursor.x), std::min<LONG>(popup.top, cursor.y),
           std::max<LONG>(popup.right, cursor.x + kArrowWidth), std::max<LONG>(popup.bottom, cursor.y + kArrowHeight)};
  cut = RECT{std::max<LONG>(0, cut.left - kMargin), std::max<LONG>(0, cut.top - kMargin),
             std::min<LONG>(screen.width, cut.right + kMargin), std::min<LONG>(screen.height, cut.bottom + kMargin)};
  standin::ScreenPicture picture;
  if (cut.left >= cut.right || cut.top >= cut.bottom) return picture;
  picture.width = cut.right - cut.left;
  picture.height = cut.bottom - cut.top;
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y)
    std::copy_n(screen.pixels.begin() + static_cast<std::ptrdiff_t>(y + cut.top) * screen.width + cut.left,
                picture.width, picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width);
  for (int row = 0; row < kArrowHeight; ++row) {
    for (int column = 0; kArrow[row][column] != '\0'; ++column) {
      const char c = kArrow[row][column];
      if (c == ' ') continue;
      const int x = cursor.x + column - cut.left, y = cursor.y + row - cut.top;
      if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) continue;
      picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = c == 'X' ? 0x000000 : 0xFFFFFF;
    }
  }
  return picture;
}

std::string SurveyPictureName(std::size_t index, const std::string& handle, const std::string& type) {
  auto clean = [](const std::string& text) {
    std::string out;
    for (const char c : text)
      if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_') out += c;
    return out;
  };
  char number[24];
  std::snprintf(number, sizeof number, "%03zu", index);
  return std::string(number) + "-" + clean(handle) + "-" + clean(type) + ".png";
}

}  // namespace cadhost
