// ScopePopup: the scope window, its class, its message and its timer.
#include "hover/scope_popup.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/host_environment.h"
#include "hover/hover_engine.h"

namespace vistamere {

namespace {

// Room around the text inside the window (its border takes one pixel of it
// on each side), and the offset from the cursor.
constexpr int kTextMargin = 4;
constexpr int kCursorOffset = 5;

// The window's initial size; ShowAtCursor sizes it to its text.
constexpr int kInitialWidth = 300;
constexpr int kInitialHeight = 20;

// From window handle to popup, for the window procedure: a hash table of 17
// buckets, as few popups ever exist at once.
class PopupMap {
 public:
  void Add(HWND window, ScopePopup* popup) { m_buckets[Bucket(window)].emplace_back(window, popup); }
  void Remove(HWND window) {
    auto& bucket = m_buckets[Bucket(window)];
    for (auto it = bucket.begin(); it != bucket.end(); ++it) {
      if (it->first != window) continue;
      bucket.erase(it);
      return;
    }
  }
  ScopePopup* Find(HWND window) const {
    for (const auto& entry : m_buckets[Bucket(window)]) {
      if (entry.first == window) return entry.second;
    }
    return nullptr;
  }

 private:
  static constexpr std::size_t kBuckets = 17;
  static std::size_t Bucket(HWND window) { return reinterpret_cast<std::uintptr_t>(window) % kBuckets; }
  std::array<std::vector<std::pair<HWND, ScopePopup*>>, kBuckets> m_buckets;
};

// Built before, and so destroyed after, every ordinary static object of the
// module: the application object's popup leaves the map in static
// destruction too.
[[gnu::init_priority(1000)]] PopupMap s_popups;

PopupMap& Popups() { return s_popups; }

// The message and the class exist from the module's load to its unload.
const UINT s_hideScopeMessage = RegisterWindowMessageA(kHideScopeMessageName);

struct ScopeWindowClassRegistration {
  ScopeWindowClassRegistration() { RegisterScopeWindowClass(); }
  ~ScopeWindowClassRegistration() { UnregisterScopeWindowClass(); }
};
const ScopeWindowClassRegistration s_classRegistration;

bool IsButtonMessagePassedOn(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

}  // namespace

UINT HideScopeMessage() { return s_hideScopeMessage; }

bool RegisterScopeWindowClass() {
  WNDCLASSA wc{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = &ScopePopup::WindowProc;
  wc.hInstance = ModuleInstance();
  wc.hbrBackground = GetSysColorBrush(COLOR_INFOBK);
  wc.lpszClassName = kScopeWindowClass;
  if (RegisterClassA(&wc) != 0) return true;
  WNDCLASSA existing{};
  return GetClassInfoA(ModuleInstance(), kScopeWindowClass, &existing) != FALSE;
}

bool UnregisterScopeWindowClass() { return UnregisterClassA(kScopeWindowClass, ModuleInstance()) != FALSE; }

ScopePopup::ScopePopup(HWND parent) {
  m_window = CreateWindowExA(WS_EX_PALETTEWINDOW, kScopeWindowClass, "", WS_CHILD | WS_BORDER, 0, 0, kInitialWidth,
                             kInitialHeight, parent, nullptr, ModuleInstance(), nullptr);
  if (m_window == nullptr) return;
  Popups().Add(m_window, this);
  // DEFAULT_CHARSET: the text is in the host's ANSI code page, so accented
  // and Chinese descriptions show as that code page means them.
  m_font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, "Arial");
  m_visible = FALSE;
}

ScopePopup::~ScopePopup() {
  if (m_window == nullptr) return;
  // A popup shown on release 16.2 holds the drawing window's capture and
  // redraw: both go back before the window does.
  Hide();
  DropPendingFonts();
  DestroyWindow(m_window);
  if (m_font != nullptr) DeleteObject(m_font);
  m_font = nullptr;
  Popups().Remove(m_window);
  m_window = nullptr;
}

void ScopePopup::ArmTimer(UINT interval) {
  SendMessageA(m_window, s_hideScopeMessage, interval != 0 ? 1 : 0, static_cast<LPARAM>(interval));
}

void ScopePopup::Hide() {
  KillTimer(m_window, kHoverTimerId);
  if (!m_visible) return;
  ShowWindow(m_window, SW_HIDE);
  // The drawing window frozen at the show, not the current one: another
  // document may have become current meanwhile, and a window left without
  // redrawing stays invisible to the pick for good.
  if (m_frozenView != nullptr) {
    SetCapture(nullptr);
    if (IsWindow(m_frozenView)) {
      SendMessageA(m_frozenView, WM_SETREDRAW, TRUE, 0);
      InvalidateRect(m_frozenView, nullptr, FALSE);
    }
    m_frozenView = nullptr;
  }
  m_visible = FALSE;
}

void ScopePopup::ShowAtCursor() {
  if (m_window == nullptr) return;
  // Hidden before the pick, so the window under the cursor is never the
  // popup.
  SendMessageA(m_window, s_hideScopeMessage, 0, 0);
  std::string text;
  if (!DescribeObjectAtCursor(text)) return;

  HWND parent = GetParent(m_window);
  POINT cursor{};
  if (!GetCursorPos(&cursor)) return;
  ScreenToClient(parent, &cursor);

  // Measured with the font and the prefix rule the painting uses.
  RECT rect{0, 0, 0, 0};
  if (HDC dc = GetDC(m_window)) {
    HGDIOBJ previous = m_font != nullptr ? SelectObject(dc, m_font) : nullptr;
    DrawTextA(dc, text.c_str(), -1, &rect, DT_CALCRECT | DT_NOPREFIX);
    if (previous != nullptr) SelectObject(dc, previous);
    ReleaseDC(m_window, dc);
  }
  rect.right += kTextMargin;
  rect.bottom += kTextMargin;
  const int dx = cursor.x + kCursorOffset;
  const int dy = cursor.y + kCursorOffset;
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;

  // Right, then left (a popup wider than the area ends at its left edge),
  // then bottom; the top may be left above the area.
  RECT client{};
  GetClientRect(parent, &client);
  if (rect.right > client.right) {
    const int excess = rect.right - client.right;
    rect.left -= excess;
    rect.right -= excess;
  }
  if (rect.left < client.left) {
    const int deficit = client.left - rect.left;
    rect.left += deficit;
    rect.right += deficit;
  }
  if (rect.bottom > client.bottom) {
    const int excess = rect.bottom - client.bottom;
    rect.top -= excess;
    rect.bottom -= excess;
  }

  // Above its siblings: a child window starts below the host's drawing area,
  // which would cover it.
  SetWindowPos(m_window, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOACTIVATE | SWP_NOREDRAW);
  SetWindowTextA(m_window, text.c_str());
  ShowWindow(m_window, SW_SHOW);
  HWND view = adsw_acadDocWnd();
  SetFocus(view);
  // The drawing window of release 16.2 would paint over the popup while the
  // cursor rests: it keeps the mouse and stops redrawing until the popup hides.
  if (IsHostRelease162()) {
    SetCapture(view);
    SendMessageA(view, WM_SETREDRAW, FALSE, 0);
    m_frozenView = view;
  }
  m_visible = TRUE;
}

void ScopePopup::SetPopupFont(const LOGFONTA& font) {
  // Without a window the post would go to the thread's queue, and the font
  // with it.
  if (m_window == nullptr) return;
  HFONT created = CreateFontIndirectA(&font);
  if (created == nullptr) return;
  // A font that no window will take is not left behind.
  if (!PostMessageA(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(created), 0)) DeleteObject(created);
}

void ScopePopup::GetPopupFont(LOGFONTA& font) const {
  HGDIOBJ current = reinterpret_cast<HGDIOBJ>(SendMessageA(m_window, WM_GETFONT, 0, 0));
  if (current != nullptr) GetObjectA(current, sizeof(LOGFONTA), &font);
}

bool ScopePopup::ChoosePopupFont(LOGFONTA& font) const {
  CHOOSEFONTA choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = adsw_acadMainWnd();
  choose.lpLogFont = &font;
  choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
  return ChooseFontA(&choose) == 1;
}

LRESULT CALLBACK ScopePopup::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  try {
    ScopePopup* popup = Popups().Find(hwnd);
    if (popup == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    return popup->HandleMessage(message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

LRESULT ScopePopup::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == s_hideScopeMessage) {
    Hide();
    if (wParam != 0) SetTimer(m_window, kHoverTimerId, static_cast<UINT>(lParam), nullptr);
    return DefWindowProcA(m_window, message, wParam, lParam);
  }
  if (IsButtonMessagePassedOn(message)) return PassToParent(message, wParam, lParam);
  switch (message) {
    case WM_TIMER:
      if (wParam != kHoverTimerId) break;
      KillTimer(m_window, kHoverTimerId);
      // Not while the command line or a dialog has the keyboard.
      if (GetFocus() == adsw_acadDocWnd()) ShowAtCursor();
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_SETFONT: {
      HFONT previous = m_font;
      m_font = reinterpret_cast<HFONT>(wParam);
      if (previous != nullptr && previous != m_font) DeleteObject(previous);
      if (LOWORD(lParam) != 0) InvalidateRect(m_window, nullptr, TRUE);
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(m_font);
    case WM_ACTIVATE:
      // The popup never takes the activation from the host.
      return 0;
    default:
      break;
  }
  return DefWindowProcA(m_window, message, wParam, lParam);
}

LRESULT ScopePopup::PassToParent(UINT message, WPARAM wParam, LPARAM lParam) {
  // A click on the popup belongs to the drawing under it. Right and middle
  // presses are not passed on (the host would open its menus), only their
  // releases and double clicks.
  HWND parent = GetParent(m_window);
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  MapWindowPoints(m_window, parent, &point, 1);
  return SendMessageA(parent, message, wParam, MAKELPARAM(point.x, point.y));
}

void ScopePopup::Paint() {
  const int length = GetWindowTextLengthA(m_window);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowTextA(m_window, text.data(), length + 1);

  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_window, &paint);
  if (dc == nullptr) return;
  // The class background (COLOR_INFOBK) is already erased.
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(m_window, WM_GETFONT, 0, 0));
  HGDIOBJ previousFont = font != nullptr ? SelectObject(dc, font) : nullptr;
  const COLORREF previousColor = SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  RECT client{};
  GetClientRect(m_window, &client);
  // Each line centred; DT_VCENTER has no effect on several lines.
  DrawTextA(dc, text.c_str(), -1, &client, DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  SetTextColor(dc, previousColor);
  if (previousFont != nullptr) SelectObject(dc, previousFont);
  EndPaint(m_window, &paint);
}

void ScopePopup::DropPendingFonts() {
  // Fonts posted by SetPopupFont and not yet taken would go with the
  // window's queue: they are deleted here instead of leaked.
  MSG pending{};
  while (PeekMessageA(&pending, m_window, WM_SETFONT, WM_SETFONT, PM_REMOVE)) {
    if (pending.wParam != 0) DeleteObject(reinterpret_cast<HGDIOBJ>(pending.wParam));
  }
}

}  // namespace vistamere
