// display_check: compares an X window captured with xwd against the
// stand-in's screen written by #shot at the same moment, for the
// --display test (display_test.sh).
//
//   display_check window.xwd shot.png MAIN_X MAIN_Y POPUP_X POPUP_Y POPUP_W POPUP_H
//
// The window shows the main window, whose top-left corner is (MAIN_X,
// MAIN_Y) on the stand-in's screen. Success (0): the popup's rectangle
// shows the tooltip background in the window and every pixel of the window
// is the screen's. Failure (1): what differs, on standard error.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

std::uint32_t Big32(const std::vector<unsigned char>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

int Shift(std::uint32_t mask) {
  int s = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++s;
  }
  return s;
}

// An xwd dump of a true-colour window (ZPixmap, 24 or 32 bits a pixel).
bool ReadXwd(const std::string& path, Picture& picture, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (b.size() < 100) return error = "too short for an xwd header", false;
  std::uint32_t h[25];
  for (int i = 0; i < 25; ++i) h[i] = Big32(b, 4 * static_cast<std::size_t>(i));
  const std::uint32_t headerSize = h[0], version = h[1], format = h[2], width = h[4], height = h[5];
  const std::uint32_t byteOrder = h[7], bitsPerPixel = h[11], bytesPerLine = h[12], ncolors = h[19];
  if (version != 7 || format != 2) return error = "not a version 7 ZPixmap dump", false;
  if (bitsPerPixel != 32 && bitsPerPixel != 24) return error = "not 24 or 32 bits a pixel", false;
  const std::size_t data = headerSize + 12u * ncolors;
  if (data + static_cast<std::size_t>(bytesPerLine) * height > b.size()) return error = "truncated pixels", false;
  const int rs = Shift(h[14]), gs = Shift(h[15]), bs = Shift(h[16]);
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  picture.pixels.resize(static_cast<std::size_t>(width) * height);
  const std::size_t step = bitsPerPixel / 8;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = &b[data + static_cast<std::size_t>(y) * bytesPerLine + x * step];
      std::uint32_t v = 0;
      for (std::size_t i = 0; i < step; ++i)
        v |= std::uint32_t{p[byteOrder == 0 ? i : step - 1 - i]} << (8 * i);
      picture.pixels[static_cast<std::size_t>(y) * width + x] =
          (((v >> rs) & 0xFF) << 16) | (((v >> gs) & 0xFF) << 8) | ((v >> bs) & 0xFF);
    }
  }
  return true;
}

bool ReadPng(const std::string& path, Picture& picture, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return error = image.message, false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return error = image.message, false;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9) {
    std::fprintf(stderr, "usage: display_check window.xwd shot.png MAIN_X MAIN_Y POPUP_X POPUP_Y POPUP_W POPUP_H\n");
    return 2;
  }
  Picture window, screen;
  std::string error;
  if (!ReadXwd(argv[1], window, error)) {
    std::fprintf(stderr, "display_check: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!ReadPng(argv[2], screen, error)) {
    std::fprintf(stderr, "display_check: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  const int mainX = std::atoi(argv[3]), mainY = std::atoi(argv[4]);
  const int px = std::atoi(argv[5]), py = std::atoi(argv[6]), pw = std::atoi(argv[7]), ph = std::atoi(argv[8]);
  // The tooltip background inside the popup's border, in the real window.
  constexpr std::uint32_t kPopupBackground = 0xFFFFE1;
  int background = 0, inside = 0;
  for (int y = py + 1; y < py + ph - 1; ++y)
    for (int x = px + 1; x < px + pw - 1; ++x) {
      const int wx = x - mainX, wy = y - mainY;
      if (wx < 0 || wy < 0 || wx >= window.width || wy >= window.height) continue;
      ++inside;
      background += window.At(wx, wy) == kPopupBackground ? 1 : 0;
    }
  if (inside == 0 || background * 2 < inside) {
    std::fprintf(stderr, "display_check: the popup is not in the window: %d of %d pixels show its background\n",
                 background, inside);
    return 1;
  }
  long differing = 0, popupDiffering = 0;
  for (int y = 0; y < window.height; ++y)
    for (int x = 0; x < window.width; ++x) {
      const int sx = x + mainX, sy = y + mainY;
      if (sx >= screen.width || sy >= screen.height) {
        ++differing;
        continue;
      }
      if (window.At(x, y) == screen.At(sx, sy)) continue;
      ++differing;
      if (sx >= px && sx < px + pw && sy >= py && sy < py + ph) ++popupDiffering;
    }
  if (differing != 0) {
    std::fprintf(stderr, "display_check: %ld pixels of the window differ from the screen (%ld in the popup)\n",
                 differing, popupDiffering);
    return 1;
  }
  std::printf("display_check: the window is the screen's main window, popup and all (%dx%d)\n", window.width,
              window.height);
  return 0;
}
