// The fixture of the host-application tests: a clean window system with the
// host started on a chosen profile, and rectangle helpers.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "cad/app/command_input.h"
#include "cad/app/host_application.h"
#include "cad/app/host_document.h"
#include "cad/db/database.h"
#include "win32/user32.h"

namespace standin::testing {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowSystem();
    ASSERT_TRUE(startHost(Profile()));
  }
  void TearDown() override {
    stopHost();
    ResetWindowSystem();
    setHostProfile(HostProfile{});
  }
  virtual HostProfile Profile() const { return HostProfile{}; }

  HostDocument* Open(const char* name) { return openDocument(std::make_unique<AcDbDatabase>(), name); }
};

inline RECT ScreenRectOf(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

inline RECT ClientRectOf(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

// The window rectangle in the client coordinates of the window's parent.
inline RECT RectInParent(HWND hwnd) {
  RECT r = ScreenRectOf(hwnd);
  MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

inline POINT CentreOnScreen(HWND hwnd) {
  const RECT r = ScreenRectOf(hwnd);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace standin::testing

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
