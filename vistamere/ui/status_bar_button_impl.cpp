// StatusBarButtonImpl: creation, placing, the button window's procedure and
// the drag loop.
#include "ui/status_bar_button_impl.h"

#include "ui/free_span_list.h"
#include "ui/status_bar_library.h"

namespace vistamere {

StatusBarButtonImpl::StatusBarButtonImpl(StatusBarButton* owner, HBITMAP bitmap, ButtonStyle style, int width)
    : m_owner(owner), m_toggle(style == ButtonStyle::kToggle) {
  StatusBarLibrary& library = StatusBarLibrary::Get();
  HWND bar = library.StatusBar();
  if (bar != nullptr) {
    const DWORD kind = m_toggle ? (BS_PUSHLIKE | BS_BITMAP | BS_AUTOCHECKBOX) : BS_BITMAP;
    m_window = CreateWindowExA(0, "Button", "", WS_CHILD | BS_CENTER | BS_VCENTER | kind, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, bar, nullptr, GetModuleHandleA(nullptr),
                               nullptr);
  }
  m_width = width;
  if (m_width == 0) {
    BITMAP info{};
    if (bitmap != nullptr && GetObjectA(bitmap, sizeof info, &info) != 0) {
      m_width = info.bmWidth + 2 * GetSystemMetrics(SM_CXBORDER);
    } else if (bar != nullptr) {
      RECT client{};
      GetClientRect(bar, &client);
      m_width = client.bottom - client.top - library.TopMargin();
    }
  }
  if (m_window == nullptr) return;
  if (!m_subclass.Install(m_window, &StatusBarButtonImpl::ButtonProc, this)) {
    // A button whose messages the library cannot see would be a button it
    // cannot place or drag: there is none.
    DestroyWindow(m_window);
    m_window = nullptr;
    return;
  }
  library.AddButton(this);
  const auto font = static_cast<WPARAM>(SendMessageA(bar, WM_GETFONT, 0, 0));
  SendMessageA(m_window, WM_SETFONT, font, FALSE);
  if (bitmap != nullptr) SetImage(bitmap);
  Place(true, std::nullopt, {});
}

StatusBarButtonImpl::~StatusBarButtonImpl() {
  if (m_window != nullptr && IsWindow(m_window)) DestroyWindow(m_window);
  if (StatusBarLibrary* library = StatusBarLibrary::Existing()) library->RemoveButton(this);
  m_subclass.Remove();
}

StatusBarButton* StatusBarButtonImpl::AttachedOwner() const {
  return m_owner != nullptr && m_owner->m_impl.get() == this ? m_owner : nullptr;
}

void StatusBarButtonImpl::OnClick() {
  if (StatusBarButton* owner = AttachedOwner()) owner->OnClick();
}

void StatusBarButtonImpl::Show(bool show) {
  if (m_window != nullptr) ShowWindow(m_window, show ? SW_SHOW : SW_HIDE);
}

int StatusBarButtonImpl::GetPosition() const {
  if (m_dragging) return kPositionDragging;
  if (m_automatic) return kPositionAutomatic;
  return m_offset;
}

void StatusBarButtonImpl::SetPosition(int offset) {
  m_automatic = offset == kPositionAutomatic;
  if (!m_automatic) m_offset = offset;
  Place(true, std::nullopt, {});
  StatusBarLibrary* library = StatusBarLibrary::Existing();
  if (m_window != nullptr && library != nullptr && library->KnownStatusBar() != nullptr)
    PostMessageA(library->KnownStatusBar(), library->RefreshLayoutMessage(), 0, reinterpret_cast<LPARAM>(m_window));
}

void StatusBarButtonImpl::SetImage(HBITMAP bitmap) {
  if (m_window == nullptr) return;
  const LONG style = GetWindowLongA(m_window, GWL_STYLE);
  SetWindowLongA(m_window, GWL_STYLE, style | BS_BITMAP);
  SendMessageA(m_window, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
}

LRESULT StatusBarButtonImpl::CallPrevious(UINT message, WPARAM wParam, LPARAM lParam) const {
  return m_subclass.CallPrevious(m_window, message, wParam, lParam);
}

HDWP StatusBarButtonImpl::Place(bool recompute, std::optional<HDWP> deferral, const std::vector<HWND>& ignore) {
  StatusBarLibrary* library = StatusBarLibrary::Existing();
  HWND bar = library != nullptr ? library->KnownStatusBar() : nullptr;
  if (m_window == nullptr || bar == nullptr) return deferral.value_or(nullptr);
  if (recompute) {
    PositionRequest request;
    request.automatic = m_automatic;
    request.preferred = m_automatic ? 0 : m_offset;
    request.width = m_width;
    request.gap = library->Gap();
    int offset = FindPosition(library->FreeSpans(m_window, ignore), request);
    if (StatusBarButton* owner = AttachedOwner()) offset = owner->OnPositionChanged(offset);
    m_offset = offset;
  }
  RECT client{};
  GetClientRect(bar, &client);
  const int x = client.right - m_offset - m_width;
  const int y = library->TopMargin();
  const int height = client.bottom - library->TopMargin();
  if (deferral) {
    return DeferWindowPos(*deferral, m_window, nullptr, x, y, m_width, height,
                          SWP_NOZORDER | SWP_NOCOPYBITS | SWP_NOOWNERZORDER);
  }
  MoveWindow(m_window, x, y, m_width, height, TRUE);
  return nullptr;
}

LRESULT StatusBarButtonImpl::ButtonProc(void* context, HWND hwnd, UINT message, WPARAM wParam,
                                        LPARAM lParam) noexcept {
  auto* button = static_cast<StatusBarButtonImpl*>(context);
  try {
    return button->OnMessage(message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

LRESULT StatusBarButtonImpl::DefaultProcessing(UINT message, WPARAM wParam, LPARAM lParam) {
  if (StatusBarButton* owner = AttachedOwner()) return owner->WindowProc(message, wParam, lParam);
  return CallPrevious(message, wParam, lParam);
}

LRESULT StatusBarButtonImpl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  StatusBarLibrary* library = StatusBarLibrary::Existing();
  switch (message) {
    case WM_SETFOCUS:
      if (library != nullptr) library->FocusBeforeButton() = reinterpret_cast<HWND>(wParam);
      break;
    case BM_SETSTATE:
      // The release of the button gives the focus back where it came from.
      if (wParam == 0 && library != nullptr && library->FocusBeforeButton() != nullptr && GetFocus() == m_window) {
        const HWND back = library->FocusBeforeButton();
        library->FocusBeforeButton() = nullptr;
        SetFocus(back);
      }
      break;
    case BM_SETSTYLE:
      // Never a default push button.
      wParam &= ~static_cast<WPARAM>(1);
      break;
    case WM_CONTEXTMENU:
      if (StatusBarButton* owner = AttachedOwner(); owner != nullptr && owner->HandlesContextMenu()) return 0;
      break;
    default:
      if (library != nullptr && library->IsPositionInFluxMessage() != 0 &&
          message == library->IsPositionInFluxMessage()) {
        // Any window may send this: without an integer to answer in there
        // is nothing to write.
        if (lParam != 0)
          *reinterpret_cast<int*>(lParam) = m_inFlux || !IsWindowVisible(m_window) ? 1 : 0;
        return 1;
      }
      break;
  }
  const LRESULT result = DefaultProcessing(message, wParam, lParam);
  switch (message) {
    case WM_LBUTTONDOWN: {
      if (library != nullptr && library->KnownStatusBar() != nullptr)
        PostMessageA(library->KnownStatusBar(), WM_LBUTTONUP, 0, 0);
      if (!m_draggable) break;
      m_dragArmed = true;
      const int x = GET_X_LPARAM(lParam);
      const int y = GET_Y_LPARAM(lParam);
      const int halfX = GetSystemMetrics(SM_CXDRAG) >> 1;
      const int halfY = GetSystemMetrics(SM_CYDRAG) >> 1;
      m_dragThreshold = RECT{x - halfX, y - halfY, x + halfX, y + halfY};
      m_grabOffset = m_width - x;
      break;
    }
    case WM_LBUTTONUP:
      m_dragArmed = false;
      break;
    case WM_MOUSEMOVE: {
      if ((wParam & MK_LBUTTON) == 0 || !m_dragArmed) break;
      const int x = GET_X_LPARAM(lParam);
      const int y = GET_Y_LPARAM(lParam);
      const bool inside = x > m_dragThreshold.left && x < m_dragThreshold.right && y > m_dragThreshold.top &&
                          y < m_dragThreshold.bottom;
      if (!inside) RunDragLoop();
      break;
    }
    default:
      break;
  }
  return result;
}

void StatusBarButtonImpl::RunDragLoop() {
  StatusBarLibrary* library = StatusBarLibrary::Existing();
  HWND bar = library != nullptr ? library->KnownStatusBar() : nullptr;
  if (bar == nullptr) return;
  RECT client{};
  GetClientRect(bar, &client);
  const int barWidth = client.right - client.left;
  m_dragArmed = false;
  m_dragging = true;
  SetCapture(nullptr);
  SetCapture(bar);
  SendMessageA(m_window, WM_ENTERSIZEMOVE, 0, 0);
  const int savedOffset = m_offset;
  const bool savedAutomatic = m_automatic;
  m_automatic = false;

  bool cancelled = false;
  auto dispatch = [](const MSG& msg) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  };
  MSG msg{};
  while (GetMessageA(&msg, nullptr, 0, 0) != -1) {
    const UINT message = msg.message;
    // Other buttons' layouts wait: this one is in the user's hand.
    if (message == library->RefreshLayoutMessage()) continue;
    if (message == WM_MOUSEMOVE) {
      // The bar holds the capture: x is in its client coordinates.
      PositionRequest request;
      request.preferred = barWidth - m_grabOffset - GET_X_LPARAM(msg.lParam);
      request.width = m_width;
      request.gap = library->Gap();
      const int offset = FindPosition(library->FreeSpans(m_window, {}), request);
      if (offset != m_offset) {
        m_offset = offset;
        Place(false, std::nullopt, {});
      }
      continue;
    }
    if (message == WM_LBUTTONUP) break;
    if (message == WM_KEYDOWN) {
      if (msg.wParam == VK_CONTROL || msg.wParam == VK_SHIFT || msg.wParam == VK_CAPITAL) {
        dispatch(msg);
        continue;
      }
      cancelled = true;
      if (msg.wParam != VK_ESCAPE) dispatch(msg);
      break;
    }
    if (message == WM_QUIT) {
      // The quit is the host's: it is asked for again once the drag is over.
      cancelled = true;
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN || (message == WM_DESTROY && msg.hwnd == m_window)) {
      cancelled = true;
      dispatch(msg);
      break;
    }
    dispatch(msg);
  }
  if (cancelled) {
    m_offset = savedOffset;
    m_automatic = savedAutomatic;
    SendMessageA(m_window, WM_CANCELMODE, 0, 0);
  }
  SendMessageA(m_window, WM_EXITSIZEMOVE, 0, 0);
  SetCapture(nullptr);
  m_dragging = false;
  Place(true, std::nullopt, {});
  PostMessageA(bar, library->RefreshLayoutMessage(), 0, reinterpret_cast<LPARAM>(m_window));
}

}  // namespace vistamere
