// The status-bar button library's module-wide state and the procedures of
// its subclasses of the status bar, the bar's children and the main window.
#include "ui/status_bar_library.h"

#include <algorithm>
#include <memory>

#include "ui/status_bar_button_impl.h"

namespace vistamere {

namespace {

// Right margins with a tray: its icons take more room while the main window
// is restored than when it is maximized or minimized.
constexpr int kTrayMarginRestored = 32;
constexpr int kTrayMarginOther = 18;
// Without the old alert export the host's bar has a raised top line.
constexpr int kTopMarginNewerHost = 3;

std::unique_ptr<StatusBarLibrary>& Instance() {
  static std::unique_ptr<StatusBarLibrary> s_library;
  return s_library;
}

bool IsVisibleStyle(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

}  // namespace

StatusBarLibrary& StatusBarLibrary::Get() {
  std::unique_ptr<StatusBarLibrary>& instance = Instance();
  if (instance == nullptr) instance.reset(new StatusBarLibrary());
  return *instance;
}

StatusBarLibrary* StatusBarLibrary::Existing() { return Instance().get(); }

void StatusBarLibrary::Release() { Instance().reset(); }

StatusBarLibrary::StatusBarLibrary() {
  m_host = LoadLibraryA("Acad.exe");
  if (m_host != nullptr) {
    m_mainWindow = reinterpret_cast<MainWindowFunction>(GetProcAddress(m_host, "adsw_acadMainWnd"));
    if (m_mainWindow == nullptr) {
      FreeLibrary(m_host);
      m_host = nullptr;
    }
  }
  HMODULE program = GetModuleHandleA(nullptr);
  m_hasTray = program != nullptr && GetProcAddress(program, "??0AcTrayItem@@QAE@XZ") != nullptr;
  m_topMargin = program != nullptr && GetProcAddress(program, "ads_alert") != nullptr ? 0 : kTopMarginNewerHost;
  m_refreshLayout = RegisterWindowMessageA(kRefreshLayoutMessage);
  m_isPositionInFlux = RegisterWindowMessageA(kIsPositionInFluxMessage);
  m_gap = GetSystemMetrics(SM_CXDLGFRAME);
}

StatusBarLibrary::~StatusBarLibrary() {
  m_statusBarSubclass.Remove();
  m_children.clear();
  m_mainWindowSubclass.Remove();
  if (m_host != nullptr) FreeLibrary(m_host);
}

HWND StatusBarLibrary::MainWindow() const { return m_mainWindow != nullptr ? m_mainWindow() : nullptr; }

HWND StatusBarLibrary::StatusBar() {
  if (m_statusBar != nullptr) return IsWindow(m_statusBar) ? m_statusBar : nullptr;
  HWND main = MainWindow();
  if (main == nullptr) return nullptr;
  HWND bar = GetDlgItem(main, kStatusBarId);
  if (bar == nullptr) return nullptr;
  m_statusBar = bar;
  SubclassStatusBar(bar);
  (void)m_mainWindowSubclass.Install(main, &StatusBarLibrary::MainWindowProc, this);
  m_rightMargin = 0;
  if (m_hasTray) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    const bool restored = GetWindowPlacement(main, &placement) &&
                          (placement.showCmd == SW_SHOWNORMAL || placement.showCmd == SW_RESTORE);
    m_rightMargin = restored ? kTrayMarginRestored : kTrayMarginOther;
  }
  return bar;
}

void StatusBarLibrary::SubclassStatusBar(HWND bar) {
  (void)m_statusBarSubclass.Install(bar, &StatusBarLibrary::StatusBarProc, this);
  for (HWND child : ChildrenOf(bar)) WatchChild(child);
}

void StatusBarLibrary::WatchChild(HWND child) {
  WindowSubclass& subclass = m_children.emplace_back();
  if (!subclass.Install(child, &StatusBarLibrary::ChildProc, &subclass)) m_children.pop_back();
}

void StatusBarLibrary::AddButton(StatusBarButtonImpl* button) { m_buttons.push_back(button); }

void StatusBarLibrary::RemoveButton(StatusBarButtonImpl* button) {
  m_buttons.erase(std::remove(m_buttons.begin(), m_buttons.end(), button), m_buttons.end());
}

FreeSpanList StatusBarLibrary::FreeSpans(HWND placing, const std::vector<HWND>& ignore) const {
  RECT client{};
  GetClientRect(m_statusBar, &client);
  const int w = client.right - client.left;
  FreeSpanList spans(Span{m_rightMargin - m_gap, w + 2 * m_gap});
  POINT origin{0, 0};
  ScreenToClient(m_statusBar, &origin);
  for (HWND child : ChildrenOf(m_statusBar)) {
    if (child == placing || !IsWindow(child) || !IsVisibleStyle(child)) continue;
    int inFlux = 0;
    if (m_isPositionInFlux != 0 &&
        SendMessageA(child, m_isPositionInFlux, 0, reinterpret_cast<LPARAM>(&inFlux)) != 0 && inFlux != 0)
      continue;
    if (std::find(ignore.begin(), ignore.end(), child) != ignore.end()) continue;
    RECT r{};
    if (!GetWindowRect(child, &r)) continue;
    const int right = r.right + origin.x;
    int from = w - right;
    int extent = r.right - r.left;
    if (from >= w) continue;
    if (from < 0) {
      extent += from;
      from = 0;
    }
    if (extent <= 0) continue;
    if (from + extent >= w) extent = w - from;
    spans.Subtract(from, extent);
  }
  return spans;
}

void StatusBarLibrary::RelayoutAll(HWND skip, bool recompute) {
  if (m_statusBar == nullptr || !IsWindow(m_statusBar)) return;
  const std::vector<StatusBarButtonImpl*> buttons = m_buttons;
  auto stillHere = [this](StatusBarButtonImpl* button) {
    return std::find(m_buttons.begin(), m_buttons.end(), button) != m_buttons.end();
  };
  if (!recompute) {
    // Only x follows the bar's width: one deferred move for all.
    HDWP deferral = BeginDeferWindowPos(buttons.size() > 1 ? 4 : 1);
    for (StatusBarButtonImpl* button : buttons) {
      if (!stillHere(button) || button->Window() == skip) continue;
      if (deferral != nullptr) {
        deferral = button->Place(false, deferral, {});
      } else {
        button->Place(false, std::nullopt, {});
      }
    }
    if (deferral != nullptr) EndDeferWindowPos(deferral);
    return;
  }
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (!stillHere(buttons[i]) || buttons[i]->Window() == skip) continue;
    // Each button avoids only the buttons placed before it.
    std::vector<HWND> later;
    for (std::size_t j = i + 1; j < buttons.size(); ++j)
      if (stillHere(buttons[j])) later.push_back(buttons[j]->Window());
    buttons[i]->Place(true, std::nullopt, later);
  }
}

template <typename Body>
void StatusBarLibrary::WithButtonsInFlux(const std::vector<StatusBarButtonImpl*>& buttons, Body&& body) {
  struct OutOfFlux {
    StatusBarLibrary& library;
    const std::vector<StatusBarButtonImpl*>& buttons;
    ~OutOfFlux() {
      for (StatusBarButtonImpl* button : buttons)
        if (std::find(library.m_buttons.begin(), library.m_buttons.end(), button) != library.m_buttons.end())
          button->SetInFlux(false);
    }
  };
  for (StatusBarButtonImpl* button : buttons) button->SetInFlux(true);
  OutOfFlux restore{*this, buttons};
  body();
}

template <typename Body>
void StatusBarLibrary::WithAutomaticButtonsInFlux(Body&& body) {
  std::vector<StatusBarButtonImpl*> automatic;
  for (StatusBarButtonImpl* button : m_buttons)
    if (button->IsAutomatic()) automatic.push_back(button);
  WithButtonsInFlux(automatic, std::forward<Body>(body));
}

LRESULT StatusBarLibrary::StatusBarProc(void* context, HWND hwnd, UINT message, WPARAM wParam,
                                        LPARAM lParam) noexcept {
  auto* library = static_cast<StatusBarLibrary*>(context);
  try {
    return library->OnStatusBarMessage(hwnd, message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

LRESULT StatusBarLibrary::OnStatusBarMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && lParam != 0) {
    for (StatusBarButtonImpl* button : m_buttons) {
      if (button->Window() == reinterpret_cast<HWND>(lParam)) {
        button->OnClick();
        return 0;
      }
    }
  }
  const LRESULT result = m_statusBarSubclass.CallPrevious(hwnd, message, wParam, lParam);
  if (message == WM_WINDOWPOSCHANGED) {
    RelayoutAll(nullptr, false);
  } else if (message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_CREATE && lParam != 0) {
    WatchChild(reinterpret_cast<HWND>(lParam));
  } else if (m_refreshLayout != 0 && message == m_refreshLayout) {
    RelayoutAll(reinterpret_cast<HWND>(lParam), true);
  }
  return result;
}

LRESULT StatusBarLibrary::ChildProc(void* context, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  auto* subclass = static_cast<WindowSubclass*>(context);
  try {
    StatusBarLibrary* library = Existing();
    if (library == nullptr) return subclass->CallPrevious(hwnd, message, wParam, lParam);
    return library->OnChildMessage(*subclass, hwnd, message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

LRESULT StatusBarLibrary::OnChildMessage(WindowSubclass& subclass, HWND hwnd, UINT message, WPARAM wParam,
                                         LPARAM lParam) {
  if (message == WM_WINDOWPOSCHANGED) {
    const UINT flags = lParam != 0 ? reinterpret_cast<const WINDOWPOS*>(lParam)->flags : 0;
    LRESULT result = 0;
    if ((flags & SWP_SHOWWINDOW) != 0) {
      // The automatic buttons left of a pane that appears may move: they are
      // no obstacles while the pane's own handling runs.
      RECT child{};
      GetWindowRect(hwnd, &child);
      std::vector<StatusBarButtonImpl*> affected;
      for (StatusBarButtonImpl* button : m_buttons) {
        RECT r{};
        if (button->IsAutomatic() && GetWindowRect(button->Window(), &r) && r.right + m_gap <= child.right)
          affected.push_back(button);
      }
      WithButtonsInFlux(affected, [&] { result = subclass.CallPrevious(hwnd, message, wParam, lParam); });
    } else {
      result = subclass.CallPrevious(hwnd, message, wParam, lParam);
    }
    if ((flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) != 0 || (flags & SWP_NOSIZE) == 0) RelayoutAll(nullptr, true);
    return result;
  }
  if (message == WM_DESTROY) {
    const LRESULT result = subclass.CallPrevious(hwnd, message, wParam, lParam);
    // The subclass goes with its list node; nothing of it is used after.
    m_children.remove_if([&](const WindowSubclass& watched) { return &watched == &subclass; });
    return result;
  }
  return subclass.CallPrevious(hwnd, message, wParam, lParam);
}

LRESULT StatusBarLibrary::MainWindowProc(void* context, HWND hwnd, UINT message, WPARAM wParam,
                                         LPARAM lParam) noexcept {
  auto* library = static_cast<StatusBarLibrary*>(context);
  try {
    return library->OnMainWindowMessage(hwnd, message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

LRESULT StatusBarLibrary::OnMainWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The low four bits of a system command are the system's own.
  const WPARAM command = wParam & 0xFFF0;
  if (message != WM_SYSCOMMAND || !m_hasTray ||
      (command != SC_MINIMIZE && command != SC_MAXIMIZE && command != SC_RESTORE))
    return m_mainWindowSubclass.CallPrevious(hwnd, message, wParam, lParam);
  m_rightMargin = command == SC_RESTORE ? kTrayMarginRestored : kTrayMarginOther;
  LRESULT result = 0;
  WithAutomaticButtonsInFlux([&] { result = m_mainWindowSubclass.CallPrevious(hwnd, message, wParam, lParam); });
  RelayoutAll(nullptr, true);
  return result;
}

}  // namespace vistamere
