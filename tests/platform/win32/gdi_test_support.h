// Helpers of the GDI tests: a clean window system with a painted window
// class, owners for GDI handles, and reading a window's pixels back.
#pragma once

#include "platform/win32/window_test_support.h"
#include "win32/gdi.h"
#include "win32/last_error.h"
#include "win32/system_metrics.h"
#include "win32/user32.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

namespace gdi_test {

inline HINSTANCE TestInstance() { return reinterpret_cast<HINSTANCE>(0x400000); }

constexpr DWORD kSentinel = 0xdeadbeef;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Owns a pen, brush, font or bitmap.
struct ObjectDeleter {
  void operator()(void* object) const { DeleteObject(object); }
};
template <typename Handle>
using UniqueObject = std::unique_ptr<std::remove_pointer_t<Handle>, ObjectDeleter>;

// Owns a DC from GetDC (released) or CreateCompatibleDC (deleted).
class ScopedDc {
 public:
  explicit ScopedDc(HWND hwnd) : m_hwnd(hwnd), m_dc(GetDC(hwnd)), m_memory(false) {}
  static ScopedDc Memory(HDC compatible = nullptr) { return ScopedDc(CreateCompatibleDC(compatible), true); }
  ScopedDc(ScopedDc&& other) noexcept
      : m_hwnd(other.m_hwnd), m_dc(std::exchange(other.m_dc, nullptr)), m_memory(other.m_memory) {}
  ScopedDc(const ScopedDc&) = delete;
  ScopedDc& operator=(const ScopedDc&) = delete;
  ~ScopedDc() {
    if (m_dc == nullptr) return;
    if (m_memory) {
      DeleteDC(m_dc);
    } else {
      ReleaseDC(m_hwnd, m_dc);
    }
  }
  HDC get() const { return m_dc; }
  operator HDC() const { return m_dc; }

 private:
  ScopedDc(HDC memoryDc, bool memory) : m_hwnd(nullptr), m_dc(memoryDc), m_memory(memory) {}
  HWND m_hwnd;
  HDC m_dc;
  bool m_memory;
};

inline HFONT MakeFont(int height, const char* face, int weight = FW_NORMAL, BYTE charSet = ANSI_CHARSET) {
  return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, charSet, 0, 0, 0, 0, face);
}

// Counts the client pixels of rect (client coordinates) for which
// predicate holds, read through GetPixel on a fresh DC.
inline int CountPixels(HWND hwnd, const RECT& rect, const std::function<bool(COLORREF)>& predicate) {
  ScopedDc dc(hwnd);
  int count = 0;
  for (LONG y = rect.top; y < rect.bottom; ++y)
    for (LONG x = rect.left; x < rect.right; ++x)
      if (predicate(GetPixel(dc, x, y))) ++count;
  return count;
}

// Pixels of the client area outside inner (client coordinates).
inline int CountPixelsOutside(HWND hwnd, const RECT& inner, const std::function<bool(COLORREF)>& predicate) {
  RECT client{};
  GetClientRect(hwnd, &client);
  ScopedDc dc(hwnd);
  int count = 0;
  for (LONG y = client.top; y < client.bottom; ++y)
    for (LONG x = client.left; x < client.right; ++x) {
      const bool inside = x >= inner.left && x < inner.right && y >= inner.top && y < inner.bottom;
      if (!inside && predicate(GetPixel(dc, x, y))) ++count;
    }
  return count;
}

inline std::function<bool(COLORREF)> Is(COLORREF color) {
  return [color](COLORREF c) { return c == color; };
}
inline std::function<bool(COLORREF)> IsNot(COLORREF color) {
  return [color](COLORREF c) { return c != color; };
}

// A clean window system with a class whose background is white and whose
// WM_PAINT calls the test's painter (or DefWindowProcA without one).
class GdiWindowTest : public ::testing::Test {
 protected:
  static constexpr char kClass[] = "GdiTestWindow";
  static constexpr char kBareClass[] = "GdiBareWindow";  // no background brush

  void SetUp() override {
    standin::ResetWindowSystem();
    s_current = this;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &GdiWindowTest::WindowProc;
    wc.hInstance = TestInstance();
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kBareClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
  }

  void TearDown() override {
    standin::ResetWindowSystem();
    s_current = nullptr;
  }

  // A visible top-level popup at rect (screen coordinates), painted white.
  HWND CreateShown(RECT rect, DWORD style = WS_POPUP, const char* className = kClass, HWND parent = nullptr) {
    HWND hwnd = CreateWindowExA(0, className, "", style | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent, nullptr, TestInstance(), nullptr);
    if (hwnd != nullptr) UpdateWindow(hwnd);
    return hwnd;
  }

  std::function<void(HWND, HDC, const PAINTSTRUCT&)> painter;
  std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> hook;  // sees every message first; -1: not handled

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    GdiWindowTest* self = s_current;
    if (self != nullptr && self->hook) {
      const LRESULT r = self->hook(hwnd, message, wParam, lParam);
      if (r != -1) return r;
    }
    if (message == WM_PAINT && self != nullptr && self->painter) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      self->painter(hwnd, dc, ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }

  static inline GdiWindowTest* s_current = nullptr;
};

}  // namespace gdi_test
