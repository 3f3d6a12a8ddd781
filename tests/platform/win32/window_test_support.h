// The fixture of the window-system tests: a clean window system, two
// recorded window classes and a message recorder.
#pragma once

#include "platform/win32/message_recorder.h"
#include "win32/last_error.h"
#include "win32/locale.h"
#include "win32/user32.h"

#include <gtest/gtest.h>

#include <ostream>

namespace standin::testing {

inline HINSTANCE TestInstance() { return reinterpret_cast<HINSTANCE>(0x400000); }

// Recorded windows, with CS_DBLCLKS.
constexpr char kRecordedClass[] = "RecordedWindow";
// Recorded windows without class styles.
constexpr char kPlainClass[] = "PlainWindow";

constexpr DWORD kSentinel = 0xdeadbeef;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin::ResetWindowSystem();
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = MessageRecorder::WindowProc;
    wc.hInstance = TestInstance();
    wc.lpszClassName = kRecordedClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
    wc.style = 0;
    wc.lpszClassName = kPlainClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
  }

  void TearDown() override { standin::ResetWindowSystem(); }

  // A recorded window named (and titled) name; rect in parent client
  // coordinates.
  HWND Create(const char* name, DWORD style, HWND parent = nullptr,
              RECT rect = RECT{0, 0, 100, 100}, DWORD exStyle = 0, int id = 0,
              const char* className = kRecordedClass) {
    HWND hwnd = CreateWindowExA(exStyle, className, name, style, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), TestInstance(),
                                nullptr);
    if (hwnd != nullptr) recorder.Name(hwnd, name);
    return hwnd;
  }

  MessageRecorder recorder;
};

// The host's UI language (and so the ANSI code page) for a scope.
class LanguageScope {
 public:
  explicit LanguageScope(LANGID language) : m_previous(standin::UiLanguage()) {
    standin::SetUiLanguage(language);
  }
  ~LanguageScope() { standin::SetUiLanguage(m_previous); }
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;

 private:
  LANGID m_previous;
};

inline RECT WindowRectOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

inline RECT ClientRectOf(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

}  // namespace standin::testing

// Comparison and printing of rectangles and points for assertions (global,
// where argument-dependent lookup finds them).
inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& out, const POINT& p) {
  return out << "(" << p.x << ", " << p.y << ")";
}
