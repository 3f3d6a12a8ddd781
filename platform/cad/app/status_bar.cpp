// The host's status bar window and its panes.
#include "cad/app/status_bar.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "cad/app/host_application.h"
#include "cad/app/internal/host_state.h"
#include "win32/button.h"
#include "win32/last_error.h"
#include "win32/message.h"
#include "win32/static_control.h"
#include "win32/system_metrics.h"
#include "win32/window.h"
#include "win32/window_class.h"

namespace {

using standin::internal::guarded_window_proc;

constexpr const char* kModes2000[] = {"SNAP", "GRID", "ORTHO", "POLAR", "OSNAP", "OTRACK", "LWT", "MODEL"};
constexpr const char* kModes2006[] = {"SNAP",   "GRID", "ORTHO", "POLAR", "OSNAP",
                                      "OTRACK", "DYN",  "LWT",   "MODEL"};

constexpr int kMaxModes = 16;

// The bar's own panes, as opposed to windows other modules put on it.
bool is_own_pane(HWND pane) {
  const int id = GetDlgCtrlID(pane);
  return id >= kStatusPaneCoordinatesId && id < kStatusPaneFirstModeId + kMaxModes;
}

// The bar keeps the font it is given and hands it out, so that buttons
// added to it can match the panes.
HFONT s_font = nullptr;

LRESULT CALLBACK status_bar_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return guarded_window_proc([&]() -> LRESULT {
    switch (message) {
      case WM_SETFONT:
        s_font = reinterpret_cast<HFONT>(wParam);
        return 0;
      case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s_font);
      case WM_SIZE: {
        // Panes keep their places from the left edge and follow the height.
        const int height = std::max(HIWORD(lParam) - 2 * kStatusPaneMargin, 0);
        for (HWND pane = GetWindow(hwnd, GW_CHILD); pane != nullptr; pane = GetWindow(pane, GW_HWNDNEXT)) {
          if (!is_own_pane(pane)) continue;
          RECT r{};
          GetWindowRect(pane, &r);
          if (r.bottom - r.top == height) continue;
          POINT topLeft{r.left, r.top};
          ScreenToClient(hwnd, &topLeft);
          MoveWindow(pane, topLeft.x, kStatusPaneMargin, r.right - r.left, height, TRUE);
        }
        return 0;
      }
      case WM_NCDESTROY: {
        standin::internal::HostState& state = standin::internal::host_state();
        if (state.statusBar == hwnd) state.statusBar = nullptr;
        s_font = nullptr;
        return DefWindowProcA(hwnd, message, wParam, lParam);
      }
      default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
  });
}

HWND create_pane(HWND bar, const char* className, const char* text, DWORD style, int id, int x, int width) {
  return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, kStatusPaneMargin, width,
                         kHostStatusBarHeight - 2 * kStatusPaneMargin, bar,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), standin::internal::host_instance(),
                         nullptr);
}

}  // namespace

namespace standin {

int statusBarModeNames(HostVersion version, const char** names, int capacity) {
  const bool withDynamicInput = version == HostVersion::k2006;
  const char* const* modes = withDynamicInput ? kModes2006 : kModes2000;
  const int count = withDynamicInput ? static_cast<int>(std::size(kModes2006)) : static_cast<int>(std::size(kModes2000));
  for (int i = 0; i < count && i < capacity; ++i) names[i] = modes[i];
  return count;
}

int statusPaneWidth(const char* caption) {
  // About one average character of the status font per letter, plus the
  // button's edges.
  return 10 + 7 * static_cast<int>(std::strlen(caption));
}

}  // namespace standin

namespace standin::internal {

bool register_status_bar_class() {
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = status_bar_proc;
  wc.hInstance = host_instance();
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = kHostStatusBarClass;
  return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void unregister_status_bar_class() { UnregisterClassA(kHostStatusBarClass, host_instance()); }

HWND create_status_bar(HWND mainFrame, HostVersion version) {
  HWND bar = CreateWindowExA(0, kHostStatusBarClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0,
                             kHostStatusBarHeight, mainFrame,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kHostStatusBarId)), host_instance(),
                             nullptr);
  if (bar == nullptr) return nullptr;
  int x = kStatusPaneMargin;
  if (!create_pane(bar, "STATIC", "0.0000, 0.0000, 0.0000", SS_LEFTNOWORDWRAP | SS_SUNKEN,
                   kStatusPaneCoordinatesId, x, kStatusPaneCoordinatesWidth)) {
    DestroyWindow(bar);
    return nullptr;
  }
  x += kStatusPaneCoordinatesWidth + kStatusPaneMargin;
  const char* modes[kMaxModes];
  const int count = statusBarModeNames(version, modes, kMaxModes);
  for (int i = 0; i < count; ++i) {
    const int width = statusPaneWidth(modes[i]);
    if (!create_pane(bar, "BUTTON", modes[i], BS_AUTOCHECKBOX | BS_PUSHLIKE, kStatusPaneFirstModeId + i, x,
                     width)) {
      DestroyWindow(bar);
      return nullptr;
    }
    x += width + kStatusPaneMargin;
  }
  return bar;
}

}  // namespace standin::internal
