// The host's main frame, MDI client and command-line window, and the start
// and stop of the host as a whole.
#include "cad/app/host_application.h"

#include <string>
#include <string_view>

#include "cad/app/command_input.h"
#include "cad/app/host_document.h"
#include "cad/app/host_exports.h"
#include "cad/app/internal/host_state.h"
#include "cad/app/internal/view_commands.h"
#include "cad/app/view_coordinates.h"
#include "cad/db/database.h"
#include "cad/ed/command_line.h"
#include "cad/ed/command_processor.h"
#include "cad/ed/selection.h"
#include "cad/rx/demand_loading.h"
#include "com/activation.h"
#include "win32/input.h"
#include "win32/last_error.h"
#include "win32/message.h"
#include "win32/module.h"
#include "win32/system_metrics.h"
#include "win32/window.h"
#include "win32/window_class.h"

namespace standin::internal {

HostState& host_state() {
  static auto* s = new HostState();
  return *s;
}

HINSTANCE host_instance() { return GetModuleHandleA(nullptr); }

void update_main_caption() {
  HostState& state = host_state();
  if (state.mainFrame == nullptr) return;
  std::string caption = hostProductName();
  if (state.current != nullptr) caption += " - [" + state.current->name() + "]";
  SetWindowTextA(state.mainFrame, caption.c_str());
}

void type_into_command_line(char character) {
  switch (character) {
    case '\r':
    case '\n':
      queueCommandInput("\n");
      return;
    case '\x1b':
      queueCommandInput("\x1b");
      return;
    case '\b': {
      std::string text = takeCommandInput();
      if (!text.empty() && std::string_view("\n\r \x1b\x03").find(text.back()) == std::string_view::npos) {
        text.pop_back();
      }
      queueCommandInput(text);
      return;
    }
    default:
      if (static_cast<unsigned char>(character) >= 0x20) queueCommandInput(std::string(1, character));
      return;
  }
}

}  // namespace standin::internal

namespace {

// Posted to the command-line window when input waits in the queue.
constexpr UINT kCommandInputMessage = WM_USER + 1;
// Posted to the main frame as the host starts: the applications registered
// to load at start-up load once its message loop runs, after the host's
// own start (and its first drawings), as the host does.
constexpr UINT kLoadStartupApplicationsMessage = WM_USER + 2;

using standin::internal::guarded_window_proc;
using standin::internal::host_state;
using standin::internal::HostState;

// Stacks the MDI client, the command line and the status bar in the main
// frame's client area.
void layout_main_frame(HWND frame) {
  HostState& state = host_state();
  RECT client{};
  GetClientRect(frame, &client);
  const int width = client.right;
  const int height = client.bottom;
  const int barTop = height - kHostStatusBarHeight;
  const int commandTop = barTop - kHostCommandLineHeight;
  if (state.statusBar) MoveWindow(state.statusBar, 0, barTop, width, kHostStatusBarHeight, TRUE);
  if (state.commandLine) MoveWindow(state.commandLine, 0, commandTop, width, kHostCommandLineHeight, TRUE);
  if (state.mdiClient) MoveWindow(state.mdiClient, 0, 0, width, commandTop > 0 ? commandTop : 0, TRUE);
}

void forget_window(HWND hwnd) {
  HostState& state = host_state();
  if (state.mainFrame == hwnd) state.mainFrame = nullptr;
  if (state.mdiClient == hwnd) state.mdiClient = nullptr;
  if (state.commandLine == hwnd) {
    state.commandLine = nullptr;
    standin::setCommandInputWindow(nullptr, 0);
  }
  if (state.statusBar == hwnd) state.statusBar = nullptr;
}

LRESULT CALLBACK main_frame_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return guarded_window_proc([&]() -> LRESULT {
    switch (message) {
      case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) layout_main_frame(hwnd);
        return 0;
      case WM_SETFOCUS:
        // As a framework frame does: the focus belongs in the active view.
        if (HWND view = adsw_acadDocWnd()) SetFocus(view);
        return 0;
      case WM_COPYDATA:
        return standin::acceptCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
      case kLoadStartupApplicationsMessage:
        standin::loadStartupApplications();
        return 0;
      case WM_CLOSE:
        // Closing the frame ends the host's message loop; stopHost tears
        // the windows down.
        PostQuitMessage(0);
        return 0;
      case WM_NCDESTROY:
        forget_window(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
      default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
  });
}

LRESULT CALLBACK mdi_client_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return guarded_window_proc([&]() -> LRESULT {
    switch (message) {
      case WM_SIZE:
        standin::internal::fit_document_frames();
        return 0;
      case WM_NCDESTROY:
        forget_window(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
      default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
  });
}

// The command-line window takes the focus when clicked, as the host's
// docked command line does; its text lives with the command line itself.
// Typed input runs from its message loop: the window is told when input
// arrives and hands it to the command processor.
LRESULT CALLBACK command_line_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return guarded_window_proc([&]() -> LRESULT {
    switch (message) {
      case kCommandInputMessage:
        standin::runCommandInput();
        return 0;
      case WM_CHAR:
        standin::internal::type_into_command_line(static_cast<char>(wParam));
        return 0;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        SetFocus(hwnd);
        return 0;
      case WM_NCDESTROY:
        forget_window(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
      default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
  });
}

struct ClassSpec {
  const char* name;
  WNDPROC proc;
  int background;
};

constexpr ClassSpec kFrameClasses[] = {
    {kHostMainFrameClass, main_frame_proc, COLOR_BTNFACE},
    {kHostMdiClientClass, mdi_client_proc, COLOR_APPWORKSPACE},
    {kHostCommandLineClass, command_line_proc, COLOR_WINDOW},
};

bool register_frame_classes() {
  for (const ClassSpec& entry : kFrameClasses) {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = entry.proc;
    wc.hInstance = standin::internal::host_instance();
    // The classic colour-index brush: the system colour plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(entry.background + 1));
    wc.lpszClassName = entry.name;
    if (RegisterClassA(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  }
  return true;
}

void unregister_frame_classes() {
  for (const ClassSpec& entry : kFrameClasses) UnregisterClassA(entry.name, standin::internal::host_instance());
}

void unregister_all_classes() {
  standin::internal::unregister_document_classes();
  standin::internal::unregister_status_bar_class();
  unregister_frame_classes();
}

HWND create_child(const char* className, DWORD style, int id, HWND parent) {
  return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0,
                         parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         standin::internal::host_instance(), nullptr);
}

}  // namespace

extern "C" HWND adsw_acadMainWnd() { return host_state().mainFrame; }

extern "C" HWND adsw_acadDocWnd() {
  const HostState& state = host_state();
  return state.current != nullptr ? state.current->viewWindow() : nullptr;
}

namespace standin {

bool startHost(const HostProfile& profile) {
  stopHost();
  setHostProfile(profile);
  HostState& state = host_state();
  state.nextFrameId = kHostFirstDocumentFrameId;
  // The host runs its user interface in a COM apartment, so that modules and
  // macros can create automation objects from the start.
  state.comInitialized = SUCCEEDED(CoInitialize(nullptr));
  if (!register_frame_classes() || !internal::register_document_classes() ||
      !internal::register_status_bar_class()) {
    unregister_all_classes();
    return false;
  }
  state.mainFrame = CreateWindowExA(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, kHostMainFrameClass, hostProductName(),
                                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, kHostMainFrameX, kHostMainFrameY,
                                    kHostMainFrameWidth, kHostMainFrameHeight, nullptr, nullptr,
                                    internal::host_instance(), nullptr);
  if (state.mainFrame != nullptr) {
    state.mdiClient = create_child(kHostMdiClientClass, WS_CLIPCHILDREN, kHostMdiClientId, state.mainFrame);
    state.commandLine = create_child(kHostCommandLineClass, 0, kHostCommandLineId, state.mainFrame);
    state.statusBar = internal::create_status_bar(state.mainFrame, profile.version);
  }
  if (!state.mainFrame || !state.mdiClient || !state.commandLine || !state.statusBar) {
    stopHost();
    return false;
  }
  layout_main_frame(state.mainFrame);
  setHostExports(defaultHostExports(profile.version));
  ShowWindow(state.mainFrame, SW_SHOWNORMAL);
  clearCommandInput();
  internal::register_host_commands();
  setCommandInputWindow(state.commandLine, kCommandInputMessage);
  // Picks convert the pickbox with the current view's scale.
  setViewScaleProvider(currentViewScale);
  PostMessageA(state.mainFrame, kLoadStartupApplicationsMessage, 0, 0);
  return true;
}

void stopHost() {
  internal::close_all_documents();
  HostState& state = host_state();
  if (state.mainFrame != nullptr) DestroyWindow(state.mainFrame);
  // Destroying the frame destroyed its children; forget any that a
  // failed start left without a frame.
  for (HWND* child : {&state.mdiClient, &state.commandLine, &state.statusBar}) {
    if (*child != nullptr && IsWindow(*child)) DestroyWindow(*child);
    *child = nullptr;
  }
  state.mainFrame = nullptr;
  unregister_all_classes();
  setCommandInputWindow(nullptr, 0);
  setViewScaleProvider(nullptr);
  internal::unregister_host_commands();
  clearCommandInput();
  setHostExports(0);
  // Last, after the modules have gone: this frees the servers still loaded.
  if (state.comInitialized) CoUninitialize();
  state.comInitialized = false;
}

bool isHostRunning() { return host_state().mainFrame != nullptr; }

HWND hostMdiClientWindow() { return host_state().mdiClient; }
HWND hostCommandLineWindow() { return host_state().commandLine; }
HWND hostStatusBarWindow() { return host_state().statusBar; }

}  // namespace standin
