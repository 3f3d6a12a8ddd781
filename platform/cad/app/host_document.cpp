// The host's documents: their frame and view windows, the current
// document, and the document messages to the loaded modules.
#include "cad/app/host_document.h"

#include <algorithm>
#include <cmath>

#include "cad/app/document_manager.h"
#include "cad/app/host_application.h"
#include "cad/app/internal/host_state.h"
#include "cad/app/internal/view_fit.h"
#include "cad/app/paint/drawing_painter.h"
#include "cad/app/paint/view_refresh.h"
#include "cad/db/database.h"
#include "cad/ed/editor.h"
#include "cad/ed/prompts.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/rx_dictionary.h"
#include "win32/input.h"
#include "win32/last_error.h"
#include "win32/message.h"
#include "win32/system_metrics.h"
#include "win32/update.h"
#include "win32/window.h"
#include "win32/window_class.h"
#include "win32/gdi.h"

namespace {

using standin::HostDocument;
using standin::internal::guarded_window_proc;
using standin::internal::host_state;
using standin::internal::HostState;

// Documents being closed: their kUnloadDwgMsg is running, so a second
// close (from a module's handler) is refused.
std::vector<const HostDocument*>& closing() {
  static auto* s = new std::vector<const HostDocument*>();
  return *s;
}

bool is_closing(const HostDocument* document) {
  return std::find(closing().begin(), closing().end(), document) != closing().end();
}

std::vector<std::unique_ptr<HostDocument>>::iterator find_document(const HostDocument* document) {
  auto& documents = host_state().documents;
  return std::find_if(documents.begin(), documents.end(),
                      [&](const std::unique_ptr<HostDocument>& d) { return d.get() == document; });
}

bool is_held(const HostDocument* document) {
  return document != nullptr && find_document(document) != host_state().documents.end();
}

// The document messages carry the document as their packet.
void send_to_modules(AcRx::AppMsgCode message, HostDocument* document) {
  if (AcRxDynamicLinker* linker = acrxDynamicLinker) linker->sendMessageToAll(message, document->appDocument());
}

void fit_view(HWND frame) {
  HostDocument* document = standin::documentOfWindow(frame);
  if (document == nullptr || document->viewWindow() == nullptr) return;
  RECT client{};
  GetClientRect(frame, &client);
  MoveWindow(document->viewWindow(), 0, 0, client.right, client.bottom, TRUE);
}

void fit_frame(HWND frame) {
  RECT client{};
  GetClientRect(host_state().mdiClient, &client);
  MoveWindow(frame, 0, 0, client.right, client.bottom, TRUE);
}

// A frame or view that goes away on its own (the window system reset under
// a running host) leaves its document without windows, never with a stale
// handle.
void forget_document_window(HWND hwnd) {
  for (const auto& document : host_state().documents) {
    if (document->frameWindow() == hwnd) document->attachWindows(nullptr, nullptr);
    if (document->viewWindow() == hwnd) document->attachWindows(document->frameWindow(), nullptr);
  }
}

LRESULT CALLBACK document_frame_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return guarded_window_proc([&]() -> LRESULT {
    switch (message) {
      case WM_SIZE:
        fit_view(hwnd);
        return 0;
      case WM_NCDESTROY:
        forget_document_window(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
      default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
  });
}

LRESULT CALLBACK view_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return guarded_window_proc([&]() -> LRESULT {
    switch (message) {
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN: {
        HostDocument* document = standin::documentOfWindow(hwnd);
        if (document != nullptr && document != standin::currentDocument()) {
          // A click into another drawing makes it current, but not while a
          // command or a prompt works on this one.
          if (acedAcadInQuiescentState()) standin::activateDocument(document);
          return 0;
        }
        SetFocus(hwnd);
        // A left click answers a prompt that waits for a pick.
        double x = 0.0, y = 0.0;
        const POINT pixel{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (message == WM_LBUTTONDOWN && document != nullptr && standin::isPickAwaited() &&
            standin::viewPixelToWorld(*document, pixel, x, y)) {
          standin::deliverPick(AcGePoint3d(x, y, document->view().targetZ));
        }
        return 0;
      }
      case WM_CHAR:
        standin::internal::type_into_command_line(static_cast<char>(wParam));
        return 0;
      case WM_PAINT: {
        // The drawing, from the document's view, over what needs painting.
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd, &ps)) {
          if (const HostDocument* document = standin::documentOfWindow(hwnd))
            standin::internal::paint_document_view(*document, dc, ps.rcPaint);
          EndPaint(hwnd, &ps);
        }
        return 0;
      }
      case WM_NCDESTROY:
        forget_document_window(hwnd);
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

constexpr ClassSpec kDocumentClasses[] = {
    {kHostDocumentFrameClass, document_frame_proc, COLOR_APPWORKSPACE},
    {kHostViewClass, view_proc, COLOR_WINDOW},
};

// The window system's current drawing follows the current document.
void make_current(HostDocument* document) {
  HostState& state = host_state();
  state.current = document;
  standin::setCurrentDatabase(document != nullptr ? document->database() : nullptr);
  standin::internal::update_main_caption();
}

// The document whose frame is on top of the MDI client's children.
HostDocument* topmost_document() {
  const HostState& state = host_state();
  if (state.mdiClient == nullptr) return state.documents.empty() ? nullptr : state.documents.back().get();
  for (HWND child = GetWindow(state.mdiClient, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (HostDocument* document = standin::documentOfWindow(child)) return document;
  }
  return nullptr;
}

// Tells the modules (with the document as the current drawing), then
// destroys its windows and its database. The caller picks the next current
// document.
void close_one(HostDocument* document) {
  HostState& state = host_state();
  closing().push_back(document);
  // The closing document is the current one while its modules hear of it.
  HostDocument* previous = state.current;
  state.current = document;
  standin::setCurrentDatabase(document->database());
  send_to_modules(AcRx::kUnloadDwgMsg, document);
  closing().erase(std::find(closing().begin(), closing().end(), document));
  standin::internal::stop_following_drawing_changes(*document);
  state.current = previous == document || !is_held(previous) ? nullptr : previous;
  if (HWND frame = document->frameWindow()) DestroyWindow(frame);
  auto it = find_document(document);
  if (it != state.documents.end()) state.documents.erase(it);
}

}  // namespace

namespace standin {

HostDocument::HostDocument(std::unique_ptr<AcDbDatabase> database, std::string name)
    : m_database(std::move(database)), m_name(std::move(name)),
      m_appDocument(std::make_unique<AcApDocument>(this, m_name)) {}

// However the document goes, its drawing is no longer watched for it.
HostDocument::~HostDocument() { internal::stop_following_drawing_changes(*this); }

bool HostDocument::setView(const ViewGeometry& geometry) {
  if (!std::isfinite(geometry.centerX) || !std::isfinite(geometry.centerY) || !std::isfinite(geometry.height) ||
      geometry.height <= 0.0 || !std::isfinite(geometry.targetX) || !std::isfinite(geometry.targetY) ||
      !std::isfinite(geometry.targetZ)) {
    return false;
  }
  m_geometry = geometry;
  if (m_view != nullptr) InvalidateRect(m_view, nullptr, TRUE);
  return true;
}

HostDocument* openDocument(std::unique_ptr<AcDbDatabase> database, const char* name) {
  HostState& state = host_state();
  if (state.mainFrame == nullptr || state.mdiClient == nullptr) return nullptr;
  if (database == nullptr) database = std::make_unique<AcDbDatabase>();
  auto owned = std::make_unique<HostDocument>(std::move(database), name != nullptr ? name : "");
  HostDocument* document = owned.get();

  const int id = state.nextFrameId++;
  RECT client{};
  GetClientRect(state.mdiClient, &client);
  HWND frame = CreateWindowExA(0, kHostDocumentFrameClass, document->name().c_str(),
                               WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, client.right,
                               client.bottom, state.mdiClient, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               internal::host_instance(), nullptr);
  if (frame == nullptr) return nullptr;
  RECT frameClient{};
  GetClientRect(frame, &frameClient);
  HWND view = CreateWindowExA(0, kHostViewClass, "", WS_CHILD | WS_VISIBLE, 0, 0, frameClient.right,
                              frameClient.bottom, frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kHostViewId)),
                              internal::host_instance(), nullptr);
  if (view == nullptr) {
    DestroyWindow(frame);
    return nullptr;
  }
  document->attachWindows(frame, view);
  document->setView(internal::initial_view(*document));
  internal::follow_drawing_changes(*document);
  state.documents.push_back(std::move(owned));
  activateDocument(document);
  send_to_modules(AcRx::kLoadDwgMsg, document);
  // A module may have closed it again while handling the message.
  return is_held(document) ? document : nullptr;
}

bool closeDocument(HostDocument* document) {
  if (!is_held(document) || is_closing(document)) return false;
  HostState& state = host_state();
  const bool wasCurrent = state.current == document;
  close_one(document);
  if (!wasCurrent) {
    make_current(state.current);
  } else if (HostDocument* next = topmost_document()) {
    activateDocument(next);
  } else {
    make_current(nullptr);
    if (state.mainFrame != nullptr) SetFocus(state.mainFrame);
  }
  return true;
}

bool activateDocument(HostDocument* document) {
  if (!is_held(document)) return false;
  if (HWND frame = document->frameWindow()) {
    SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  make_current(document);
  if (HWND view = document->viewWindow()) SetFocus(view);
  return true;
}

void closeAllDocuments() { internal::close_all_documents(); }

HostDocument* currentDocument() { return host_state().current; }

std::vector<HostDocument*> documents() {
  std::vector<HostDocument*> list;
  for (const auto& document : host_state().documents) list.push_back(document.get());
  return list;
}

HostDocument* documentOfWindow(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  for (const auto& document : host_state().documents) {
    if (document->frameWindow() == hwnd || document->viewWindow() == hwnd) return document.get();
  }
  return nullptr;
}

bool viewPixelToWorld(const HostDocument& document, POINT pixel, double& x, double& y) {
  RECT client{};
  if (document.viewWindow() == nullptr || !GetClientRect(document.viewWindow(), &client)) return false;
  if (client.right <= 0 || client.bottom <= 0) return false;
  const ViewGeometry& view = document.view();
  const double unitsPerPixel = view.height / client.bottom;
  x = view.centerX + (pixel.x - client.right / 2.0) * unitsPerPixel;
  y = view.centerY + (client.bottom / 2.0 - pixel.y) * unitsPerPixel;
  return true;
}

}  // namespace standin

namespace standin::internal {

void fit_document_frames() {
  const HostState& state = host_state();
  if (state.mdiClient == nullptr) return;
  for (const auto& document : state.documents) {
    if (document->frameWindow() != nullptr) fit_frame(document->frameWindow());
  }
}

void close_all_documents() {
  HostState& state = host_state();
  // Newest first; no other document is activated in between.
  while (!state.documents.empty() && !is_closing(state.documents.back().get())) {
    close_one(state.documents.back().get());
  }
  make_current(nullptr);
}

bool register_document_classes() {
  for (const ClassSpec& entry : kDocumentClasses) {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = entry.proc;
    wc.hInstance = host_instance();
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(entry.background + 1));
    wc.lpszClassName = entry.name;
    if (RegisterClassA(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  }
  return true;
}

void unregister_document_classes() {
  for (const ClassSpec& entry : kDocumentClasses) UnregisterClassA(entry.name, host_instance());
}

}  // namespace standin::internal
