// The message box: a modal window for the time it is open, answered at once
// by the scripted user's queued answers.
#include "win32/message_box.h"

#include "win32/internal/guard.h"
#include "win32/last_error.h"
#include "win32/message.h"
#include "win32/system_metrics.h"
#include "win32/window.h"
#include "win32/window_class.h"

#include <deque>
#include <span>

namespace standin {
namespace {

struct MessageBoxScript {
  std::deque<int> answers;
  std::vector<MessageBoxEvent> events;
};

MessageBoxScript& script() {
  static MessageBoxScript* s = new MessageBoxScript();
  return *s;
}

constexpr char kBoxClass[] = "Standin.MessageBox";

// The buttons of each button set, in the order the box shows them.
std::span<const int> buttons_of(UINT type) {
  static constexpr int kOk[] = {IDOK};
  static constexpr int kOkCancel[] = {IDOK, IDCANCEL};
  static constexpr int kAbortRetryIgnore[] = {IDABORT, IDRETRY, IDIGNORE};
  static constexpr int kYesNoCancel[] = {IDYES, IDNO, IDCANCEL};
  static constexpr int kYesNo[] = {IDYES, IDNO};
  static constexpr int kRetryCancel[] = {IDRETRY, IDCANCEL};
  static constexpr int kCancelTryContinue[] = {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
  switch (type & MB_TYPEMASK) {
    case MB_OK: return kOk;
    case MB_OKCANCEL: return kOkCancel;
    case MB_ABORTRETRYIGNORE: return kAbortRetryIgnore;
    case MB_YESNOCANCEL: return kYesNoCancel;
    case MB_YESNO: return kYesNo;
    case MB_RETRYCANCEL: return kRetryCancel;
    case MB_CANCELTRYCONTINUE: return kCancelTryContinue;
    default: return {};
  }
}

// What Escape gives: Cancel where there is one, else No, else OK. A box
// with neither (Abort/Retry/Ignore) takes no Escape; the user who walks
// away has aborted.
int escape_answer(std::span<const int> buttons) {
  for (int wanted : {IDCANCEL, IDNO, IDOK})
    for (int id : buttons)
      if (id == wanted) return id;
  return IDABORT;
}

bool has_button(std::span<const int> buttons, int id) {
  for (int b : buttons)
    if (b == id) return true;
  return false;
}

HWND open_box_window(HWND owner, const char* caption) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = kBoxClass;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  // The class may be there already, or have gone with a window system reset.
  RegisterClassA(&wc);
  HWND box = CreateWindowExA(WS_EX_DLGMODALFRAME, kBoxClass, caption, WS_POPUP | WS_CAPTION | WS_SYSMENU, 200, 200,
                             320, 140, owner, nullptr, nullptr, nullptr);
  if (box != nullptr) ShowWindow(box, SW_SHOW);
  return box;
}

int message_box(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const std::span<const int> buttons = buttons_of(type);
  if (buttons.empty()) {
    SetLastError(ERROR_INVALID_MSGBOX_STYLE);
    return 0;
  }
  if (owner != nullptr && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  MessageBoxEvent event;
  event.owner = owner;
  event.text = text != nullptr ? text : "";
  event.caption = caption != nullptr ? caption : "Error";
  event.type = type;

  // The box is modal to the owner's top-level window.
  HWND disabled = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
  if (disabled != nullptr && !IsWindowEnabled(disabled)) disabled = nullptr;
  if (disabled != nullptr) EnableWindow(disabled, FALSE);
  HWND box = open_box_window(owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr, event.caption.c_str());

  MessageBoxScript& s = script();
  event.result = escape_answer(buttons);
  if (!s.answers.empty()) {
    const int answer = s.answers.front();
    s.answers.pop_front();
    if (has_button(buttons, answer)) {
      event.result = answer;
      event.scripted = true;
    }
  }

  if (disabled != nullptr && IsWindow(disabled)) EnableWindow(disabled, TRUE);
  if (box != nullptr) DestroyWindow(box);
  s.events.push_back(event);
  return event.result;
}

}  // namespace

void QueueMessageBoxAnswer(int id) { script().answers.push_back(id); }

std::optional<MessageBoxEvent> LastMessageBox() {
  if (script().events.empty()) return std::nullopt;
  return script().events.back();
}

std::vector<MessageBoxEvent> MessageBoxEvents() { return script().events; }

void ResetMessageBoxes() {
  script().answers.clear();
  script().events.clear();
}

}  // namespace standin

extern "C" int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return standin::internal::guarded(0, [&] { return standin::message_box(owner, text, caption, type); });
}
