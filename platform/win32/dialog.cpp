// The dialog manager: dialogs built from templates, DefDlgProcA, the modal
// loop with its scripted user, the keyboard interface and the item
// functions.
#include "win32/dialog.h"

#include "win32/button.h"
#include "win32/codepage.h"
#include "win32/edit.h"
#include "win32/gdi.h"
#include "win32/hook.h"
#include "win32/input.h"
#include "win32/internal/control_paint.h"
#include "win32/internal/dialog_template.h"
#include "win32/internal/guard.h"
#include "win32/last_error.h"
#include "win32/resource.h"
#include "win32/static_control.h"
#include "win32/system_metrics.h"
#include "win32/window.h"
#include "win32/window_class.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <deque>
#include <memory>
#include <unordered_map>

namespace standin {
namespace {

constexpr char kDialogClass[] = "#32770";

struct DialogState {
  DLGPROC proc = nullptr;
  HFONT font = nullptr;
  bool ownsFont = false;
  SIZE base{4, 8};  // pixels per 4 horizontal and 8 vertical dialog units
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  WORD defId = IDOK;
  HWND savedFocus = nullptr;
  HWND disabledOwner = nullptr;  // re-enabled by EndDialog
  std::vector<HWND> items;  // creation order: the tab order
};
using StateRef = std::shared_ptr<DialogState>;

struct Answer {
  std::vector<DialogAction> actions;
};

struct DialogScript {
  std::unordered_map<HWND, StateRef> dialogs;
  std::deque<Answer> answers;
  std::vector<DialogEvent> events;
};

DialogScript& script() {
  static DialogScript* s = new DialogScript();
  return *s;
}

DialogState* state_of(HWND dialog) {
  auto it = script().dialogs.find(dialog);
  return it == script().dialogs.end() ? nullptr : it->second.get();
}

std::string to_ansi(const std::u16string& text) {
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<LPCWSTR>(text.c_str());
  const int length = static_cast<int>(text.size());
  const int needed = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string out(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, length, out.data(), needed, nullptr, nullptr);
  return out;
}

std::string window_text(HWND hwnd) {
  const int length = GetWindowTextLengthA(hwnd);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int got = GetWindowTextA(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(got, 0)));
  return text;
}

std::string class_name(HWND hwnd) {
  char name[64] = {};
  GetClassNameA(hwnd, name, sizeof name);
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

bool is_push_button(HWND hwnd) {
  return (SendMessageA(hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The dialog's controls in tab order: the template's, then any added since.
std::vector<HWND> items_of(HWND dialog) {
  std::vector<HWND> items;
  if (DialogState* s = state_of(dialog))
    for (HWND item : s->items)
      if (IsWindow(item) && GetParent(item) == dialog) items.push_back(item);
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if (std::find(items.begin(), items.end(), child) == items.end()) items.push_back(child);
  return items;
}

bool can_take_focus(HWND item) { return IsWindowVisible(item) && IsWindowEnabled(item); }

// The push button that shows as default follows the focus: a focused push
// button is the default, otherwise the dialog's default id is.
void update_default_button(HWND dialog, HWND focus) {
  DialogState* s = state_of(dialog);
  if (s == nullptr) return;
  HWND wanted = focus != nullptr && is_push_button(focus) ? focus : GetDlgItem(dialog, s->defId);
  if (wanted != nullptr && !is_push_button(wanted)) wanted = nullptr;
  for (HWND item : items_of(dialog)) {
    const LRESULT code = SendMessageA(item, WM_GETDLGCODE, 0, 0);
    if (item == wanted && (code & DLGC_UNDEFPUSHBUTTON) != 0) SendMessageA(item, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    if (item != wanted && (code & DLGC_DEFPUSHBUTTON) != 0) SendMessageA(item, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
}

void set_dialog_focus(HWND dialog, HWND item) {
  if (item == nullptr) return;
  SetFocus(item);
  if ((SendMessageA(item, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) SendMessageA(item, EM_SETSEL, 0, -1);
  update_default_button(dialog, item);
}

HWND focus_in(HWND dialog) {
  HWND focus = GetFocus();
  return focus != nullptr && IsChild(dialog, focus) ? focus : nullptr;
}

// Presses a command button as Enter or Escape does: nothing if it is there
// but disabled.
void press_command(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  if (item != nullptr && !IsWindowEnabled(item)) return;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(item));
}

void send_help(HWND dialog, HWND focus) {
  HELPINFO info{};
  info.cbSize = sizeof info;
  info.iContextType = HELPINFO_WINDOW;
  HWND about = focus != nullptr ? focus : dialog;
  info.iCtrlId = focus != nullptr ? GetDlgCtrlID(focus) : 0;
  info.hItemHandle = about;
  GetCursorPos(&info.MousePos);
  SendMessageA(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

// The mnemonic character of a caption ("&Font..." has 'f'), or 0.
char mnemonic_of(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

bool has_mnemonic(HWND item) {
  const std::string cls = class_name(item);
  if (cls == "STATIC") return (style_of(item) & SS_NOPREFIX) == 0;
  return cls == "BUTTON";
}

// A mnemonic moves to the control it names: a label's next control, a
// button itself (clicked as it takes the focus).
bool run_mnemonic(HWND dialog, char typed) {
  const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(typed)));
  const std::vector<HWND> items = items_of(dialog);
  for (std::size_t i = 0; i < items.size(); ++i) {
    HWND item = items[i];
    if (!IsWindowVisible(item) || !has_mnemonic(item) || mnemonic_of(window_text(item)) != wanted) continue;
    const LRESULT code = SendMessageA(item, WM_GETDLGCODE, 0, 0);
    const bool isLabel = (code & DLGC_STATIC) != 0 || class_name(item) == "STATIC";
    if (isLabel) {
      for (std::size_t j = i + 1; j < items.size(); ++j) {
        if (!can_take_focus(items[j]) || (SendMessageA(items[j], WM_GETDLGCODE, 0, 0) & DLGC_STATIC) != 0) continue;
        if (class_name(items[j]) == "STATIC") continue;
        set_dialog_focus(dialog, items[j]);
        return true;
      }
      return true;
    }
    if (!IsWindowEnabled(item)) continue;
    set_dialog_focus(dialog, item);
    SendMessageA(item, BM_CLICK, 0, 0);
    return true;
  }
  return false;
}

SIZE base_units_of(HFONT font) {
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return SIZE{8, 16};
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE extent{};
  GetTextExtentPoint32A(dc, kAlphabet, 52, &extent);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The average width of the alphabet, rounded.
  SIZE base{(extent.cx / 26 + 1) / 2, tm.tmHeight};
  if (base.cx <= 0) base.cx = 1;
  if (base.cy <= 0) base.cy = 1;
  return base;
}

void register_dialog_class() {
  WNDCLASSA wc{};
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_SAVEBITS;
  wc.lpfnWndProc = DefDlgProcA;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = kDialogClass;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  // The class may be there already, or have gone with a window system reset.
  RegisterClassA(&wc);
}

RECT units_to_pixels(const DialogState& s, short x, short y, short cx, short cy) {
  return RECT{MulDiv(x, s.base.cx, 4), MulDiv(y, s.base.cy, 8), MulDiv(x, s.base.cx, 4) + MulDiv(cx, s.base.cx, 4),
              MulDiv(y, s.base.cy, 8) + MulDiv(cy, s.base.cy, 8)};
}

HWND create_dialog(HINSTANCE module, const internal::DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param,
                   bool modal) {
  if (t.menu.isOrdinal() || !t.menu.text.empty() || t.windowClass.isOrdinal() || !t.windowClass.text.empty()) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return nullptr;
  }
  register_dialog_class();
  auto state = std::make_shared<DialogState>();
  state->proc = proc;
  state->modal = modal;
  if ((t.style & DS_SETFONT) != 0) {
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    state->font = CreateFontA(-MulDiv(t.pointSize, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, to_ansi(t.face).c_str());
    state->ownsFont = state->font != nullptr;
  }
  if (state->font == nullptr) state->font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  state->base = base_units_of(state->font);

  DWORD style = t.style & ~static_cast<DWORD>(WS_VISIBLE);
  DWORD exStyle = t.exStyle | WS_EX_CONTROLPARENT;
  if ((t.style & DS_MODALFRAME) != 0) exStyle |= WS_EX_DLGMODALFRAME;
  const RECT client = units_to_pixels(*state, t.x, t.y, t.cx, t.cy);
  RECT frame{0, 0, client.right - client.left, client.bottom - client.top};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  POINT origin{client.left, client.top};
  // Positions are relative to the owner's client area unless DS_ABSALIGN.
  if (owner != nullptr && (t.style & DS_ABSALIGN) == 0) ClientToScreen(owner, &origin);
  if ((t.style & (DS_CENTER | DS_CENTERMOUSE)) != 0) {
    RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner != nullptr && (t.style & DS_CENTERMOUSE) == 0) GetWindowRect(owner, &around);
    origin = POINT{(around.left + around.right - width) / 2, (around.top + around.bottom - height) / 2};
  }
  const std::string title = to_ansi(t.title);
  HWND dialog = CreateWindowExA(exStyle, kDialogClass, title.c_str(), style, origin.x, origin.y, width, height,
                                owner, nullptr, module, nullptr);
  if (dialog == nullptr) return nullptr;
  script().dialogs[dialog] = state;
  SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);

  bool foundDefault = false;
  for (const internal::DialogItemTemplate& item : t.items) {
    std::string cls;
    if (item.windowClass.isOrdinal()) {
      const char* name = internal::control_class_of_atom(item.windowClass.ordinal);
      cls = name != nullptr ? name : "";
    } else {
      cls = to_ansi(item.windowClass.text);
    }
    const std::string text = item.title.isOrdinal() ? std::string() : to_ansi(item.title.text);
    const RECT r = units_to_pixels(*state, item.x, item.y, item.cx, item.cy);
    HWND control = cls.empty() ? nullptr
                               : CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, cls.c_str(), text.c_str(),
                                                 item.style | WS_CHILD, r.left, r.top, r.right - r.left,
                                                 r.bottom - r.top, dialog,
                                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), module,
                                                 nullptr);
    if (control == nullptr) {
      if ((t.style & DS_NOFAILCREATE) != 0) continue;
      DestroyWindow(dialog);
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
    state->items.push_back(control);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(state->font), FALSE);
    if (!foundDefault && cls == "BUTTON" && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      state->defId = item.id;
      foundDefault = true;
    }
  }

  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  const LRESULT setFocus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(dialog)) return nullptr;
  // The focus goes where WM_INITDIALOG left it unless it asked for the
  // first tab stop; it is applied as the dialog activates.
  state->savedFocus = setFocus != 0 ? first : focus_in(dialog);
  if ((t.style & WS_VISIBLE) != 0 || modal) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

std::optional<internal::DialogTemplate> find_template(HINSTANCE module, LPCSTR name) {
  HRSRC found = FindResourceA(module, name, RT_DIALOG);
  if (found == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return std::nullopt;
  }
  const void* data = LockResource(LoadResource(module, found));
  auto parsed = internal::parse_dialog_template(data, SizeofResource(module, found));
  if (!parsed) SetLastError(ERROR_INVALID_DATA);
  return parsed;
}

std::vector<DialogItemSnapshot> snapshot_of(HWND dialog) {
  std::vector<DialogItemSnapshot> shots;
  HWND focus = GetFocus();
  for (HWND item : items_of(dialog)) {
    DialogItemSnapshot shot;
    shot.id = GetDlgCtrlID(item);
    shot.className = class_name(item);
    shot.text = window_text(item);
    shot.style = style_of(item);
    shot.enabled = IsWindowEnabled(item) != FALSE;
    shot.visible = (shot.style & WS_VISIBLE) != 0;
    shot.focused = item == focus;
    if (shot.className == "BUTTON") shot.check = static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0));
    GetWindowRect(item, &shot.rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<LPPOINT>(&shot.rect), 2);
    shots.push_back(std::move(shot));
  }
  return shots;
}

std::string describe(const DialogAction& a) {
  const std::string item = a.item.empty() ? std::to_string(a.id) : "\"" + a.item + "\"";
  switch (a.kind) {
    case DialogAction::Kind::kSetText: return "text " + item;
    case DialogAction::Kind::kClick: return "click " + item;
    case DialogAction::Kind::kCheck: return "check " + item;
    case DialogAction::Kind::kUncheck: return "uncheck " + item;
    case DialogAction::Kind::kFocus: return "focus " + item;
    case DialogAction::Kind::kEnter: return "enter";
    case DialogAction::Kind::kEscape: return "escape";
    case DialogAction::Kind::kHelp: return "help";
    case DialogAction::Kind::kHelpOn: return "help " + item;
  }
  return "?";
}

std::string without_ampersands(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "&x" shows x underlined, "&&" shows one ampersand.
    if (text[i] == '&' && ++i == text.size()) break;
    out += text[i];
  }
  return out;
}

HWND find_item(HWND dialog, const DialogAction& a) {
  if (a.item.empty()) return GetDlgItem(dialog, a.id);
  for (HWND item : items_of(dialog))
    if (without_ampersands(window_text(item)) == a.item) return item;
  return nullptr;
}

// A key pressed on the keyboard reaches the focus through the input queue.
void press_key(HWND dialog, UINT vk) {
  if (focus_in(dialog) == nullptr && GetFocus() != dialog) SetFocus(dialog);
  KeyDown(vk);
  KeyUp(vk);
}

// Runs one action; false when its item is missing (the script stops).
bool run_action(HWND dialog, const DialogAction& a) {
  using Kind = DialogAction::Kind;
  switch (a.kind) {
    case Kind::kEnter: press_key(dialog, VK_RETURN); return true;
    case Kind::kEscape: press_key(dialog, VK_ESCAPE); return true;
    case Kind::kHelp: press_key(dialog, VK_F1); return true;
    default: break;
  }
  HWND item = find_item(dialog, a);
  if (item == nullptr) return false;
  // A user cannot reach a hidden or disabled control: nothing happens.
  if (!can_take_focus(item)) return true;
  switch (a.kind) {
    case Kind::kSetText:
      set_dialog_focus(dialog, item);
      SendMessageA(item, EM_SETSEL, 0, -1);
      SendMessageA(item, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(a.text.c_str()));
      break;
    case Kind::kFocus: set_dialog_focus(dialog, item); break;
    case Kind::kHelpOn: send_help(dialog, item); break;
    case Kind::kClick:
      set_dialog_focus(dialog, item);
      SendMessageA(item, BM_CLICK, 0, 0);
      break;
    case Kind::kCheck:
    case Kind::kUncheck: {
      const bool wanted = a.kind == Kind::kCheck;
      const bool checked = SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
      set_dialog_focus(dialog, item);
      if (wanted != checked) SendMessageA(item, BM_CLICK, 0, 0);
      break;
    }
    default: break;
  }
  return true;
}

struct ModalRun {
  Answer answer;
  std::size_t next = 0;
  bool stopped = false;
  bool sawIdle = false;
  bool tookClosed = false;
};

// The user's turn: the next action, else Escape, else the dialog is ended.
void scripted_user_step(HWND dialog, DialogState& s, ModalRun& run, DialogEvent& event) {
  if (!run.sawIdle) {
    run.sawIdle = true;
    event.opened = snapshot_of(dialog);
    event.style = style_of(dialog);
    event.exStyle = static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE));
  }
  if (!run.stopped && run.next < run.answer.actions.size()) {
    const DialogAction& action = run.answer.actions[run.next++];
    if (run_action(dialog, action)) {
      ++event.actionsRun;
    } else {
      event.failedAction = describe(action);
      run.stopped = true;
    }
    return;
  }
  if (!event.escapedByDefault) {
    event.escapedByDefault = true;
    run.tookClosed = true;
    event.closed = snapshot_of(dialog);
    press_key(dialog, VK_ESCAPE);
    return;
  }
  event.forced = true;
  s.ended = true;
  s.result = IDCANCEL;
}

INT_PTR run_modal(HINSTANCE module, const internal::DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
  if (owner != nullptr && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  HWND top = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
  DialogScript& sc = script();
  ModalRun run;
  DialogEvent event;
  event.owner = owner;
  if (!sc.answers.empty()) {
    run.answer = std::move(sc.answers.front());
    sc.answers.pop_front();
    event.scripted = true;
  }
  const bool ownerWasEnabled = top != nullptr && IsWindowEnabled(top);
  if (ownerWasEnabled) EnableWindow(top, FALSE);
  HWND dialog = create_dialog(module, t, top, proc, param, true);
  if (dialog == nullptr) {
    if (ownerWasEnabled && IsWindow(top)) EnableWindow(top, TRUE);
    return -1;
  }
  StateRef state = sc.dialogs[dialog];
  if (ownerWasEnabled) state->disabledOwner = top;
  event.caption = window_text(dialog);
  bool quit = false;
  int quitCode = 0;
  while (!state->ended && IsWindow(dialog)) {
    MSG msg{};
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        quitCode = static_cast<int>(msg.wParam);
        break;
      }
      if (!CallMsgFilterA(&msg, MSGF_DIALOGBOX) && !IsDialogMessageA(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      continue;
    }
    scripted_user_step(dialog, *state, run, event);
  }
  if (IsWindow(dialog)) {
    if (!run.tookClosed) event.closed = snapshot_of(dialog);
    GetWindowRect(dialog, &event.rect);
  }
  if (!run.sawIdle) event.opened = event.closed;
  event.result = state->ended ? state->result : IDCANCEL;
  // The owner is enabled before the dialog goes, so the activation returns
  // to it.
  if (state->disabledOwner != nullptr && IsWindow(state->disabledOwner)) EnableWindow(state->disabledOwner, TRUE);
  state->disabledOwner = nullptr;
  if (IsWindow(dialog)) DestroyWindow(dialog);
  sc.events.push_back(std::move(event));
  if (quit) PostQuitMessage(quitCode);
  return state->ended ? state->result : IDCANCEL;
}

UINT get_item_int(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated != nullptr) *translated = FALSE;
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) return 0;
  const std::string text = window_text(item);
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos) return 0;
  bool negative = false;
  if (isSigned && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  const std::size_t digitsFrom = at;
  unsigned long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + static_cast<unsigned>(text[at] - '0');
    if (value > 0xFFFFFFFFull) return 0;
  }
  if (at == digitsFrom || text.find_first_not_of(' ', at) != std::string::npos) return 0;
  if (isSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
  if (translated != nullptr) *translated = TRUE;
  return static_cast<UINT>(negative ? 0u - static_cast<UINT>(value) : static_cast<UINT>(value));
}

}  // namespace

DialogAction DialogAction::SetText(int id, std::string text) {
  return DialogAction{Kind::kSetText, id, {}, std::move(text)};
}
DialogAction DialogAction::SetTextOf(std::string caption, std::string text) {
  return DialogAction{Kind::kSetText, 0, std::move(caption), std::move(text)};
}
DialogAction DialogAction::Click(int id) { return DialogAction{Kind::kClick, id, {}, {}}; }
DialogAction DialogAction::ClickOn(std::string caption) { return DialogAction{Kind::kClick, 0, std::move(caption), {}}; }
DialogAction DialogAction::Check(int id, bool checked) {
  return DialogAction{checked ? Kind::kCheck : Kind::kUncheck, id, {}, {}};
}
DialogAction DialogAction::Focus(int id) { return DialogAction{Kind::kFocus, id, {}, {}}; }
DialogAction DialogAction::Enter() { return DialogAction{Kind::kEnter, 0, {}, {}}; }
DialogAction DialogAction::Escape() { return DialogAction{Kind::kEscape, 0, {}, {}}; }
DialogAction DialogAction::Help() { return DialogAction{Kind::kHelp, 0, {}, {}}; }
DialogAction DialogAction::HelpOn(int id) { return DialogAction{Kind::kHelpOn, id, {}, {}}; }

void QueueDialogAnswer(std::vector<DialogAction> actions) { script().answers.push_back(Answer{std::move(actions)}); }

std::vector<DialogEvent> DialogEvents() { return script().events; }

void ResetDialogs() {
  script().answers.clear();
  script().events.clear();
}

}  // namespace standin

using standin::internal::guarded;

extern "C" INT_PTR DialogBoxIndirectParamA(HINSTANCE module, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                           DLGPROC proc, LPARAM initParam) {
  return guarded(static_cast<INT_PTR>(-1), [&]() -> INT_PTR {
    auto parsed = standin::internal::parse_dialog_template(dialogTemplate, SIZE_MAX);
    if (!parsed) {
      SetLastError(ERROR_INVALID_DATA);
      return -1;
    }
    return standin::run_modal(module, *parsed, owner, proc, initParam);
  });
}

extern "C" INT_PTR DialogBoxParamA(HINSTANCE module, LPCSTR templateName, HWND owner, DLGPROC proc,
                                   LPARAM initParam) {
  return guarded(static_cast<INT_PTR>(-1), [&]() -> INT_PTR {
    auto parsed = standin::find_template(module, templateName);
    if (!parsed) return -1;
    return standin::run_modal(module, *parsed, owner, proc, initParam);
  });
}

extern "C" HWND CreateDialogIndirectParamA(HINSTANCE module, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                           DLGPROC proc, LPARAM initParam) {
  return guarded(static_cast<HWND>(nullptr), [&]() -> HWND {
    auto parsed = standin::internal::parse_dialog_template(dialogTemplate, SIZE_MAX);
    if (!parsed) {
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
    return standin::create_dialog(module, *parsed, owner, proc, initParam, false);
  });
}

extern "C" HWND CreateDialogParamA(HINSTANCE module, LPCSTR templateName, HWND owner, DLGPROC proc,
                                   LPARAM initParam) {
  return guarded(static_cast<HWND>(nullptr), [&]() -> HWND {
    auto parsed = standin::find_template(module, templateName);
    if (!parsed) return nullptr;
    return standin::create_dialog(module, *parsed, owner, proc, initParam, false);
  });
}

extern "C" BOOL EndDialog(HWND dialog, INT_PTR result) {
  standin::DialogState* s = standin::state_of(dialog);
  if (s == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  s->ended = true;
  s->result = result;
  // As the real one does: the owner comes back at once and the dialog hides.
  if (s->disabledOwner != nullptr && IsWindow(s->disabledOwner)) EnableWindow(s->disabledOwner, TRUE);
  s->disabledOwner = nullptr;
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

extern "C" LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace standin;
  StateRef keep;
  if (auto it = script().dialogs.find(dialog); it != script().dialogs.end()) keep = it->second;
  if (keep != nullptr && keep->proc != nullptr) {
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    const INT_PTR handled = keep->proc(dialog, message, wParam, lParam);
    if (handled != 0) {
      switch (message) {
        case WM_INITDIALOG:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
          return handled;
        default:
          return IsWindow(dialog) ? GetWindowLongPtrA(dialog, DWLP_MSGRESULT) : 0;
      }
    }
    if (message == WM_INITDIALOG) return 0;
  }
  DialogState* s = keep.get();
  switch (message) {
    case WM_CLOSE:
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    case DM_GETDEFID:
      return s != nullptr ? MAKELONG(s->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (s == nullptr) return FALSE;
      s->defId = static_cast<WORD>(wParam);
      update_default_button(dialog, focus_in(dialog));
      return TRUE;
    case WM_GETFONT:
      return s != nullptr ? reinterpret_cast<LRESULT>(s->font) : 0;
    case WM_SETFONT:
      return 0;
    case WM_ACTIVATE: {
      const LRESULT r = DefWindowProcA(dialog, message, wParam, lParam);
      if (s == nullptr) return r;
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (HWND focus = focus_in(dialog)) s->savedFocus = focus;
      } else {
        HWND target = s->savedFocus != nullptr && IsWindow(s->savedFocus) ? s->savedFocus
                                                                         : GetNextDlgTabItem(dialog, nullptr, FALSE);
        if (target != nullptr) set_dialog_focus(dialog, target);
      }
      return r;
    }
    case WM_SETFOCUS:
      if (s != nullptr) {
        HWND target = s->savedFocus != nullptr && IsWindow(s->savedFocus) ? s->savedFocus
                                                                         : GetNextDlgTabItem(dialog, nullptr, FALSE);
        if (target != nullptr) set_dialog_focus(dialog, target);
      }
      return 0;
    case WM_NEXTDLGCTL: {
      HWND target = lParam != 0 ? reinterpret_cast<HWND>(wParam)
                                : GetNextDlgTabItem(dialog, focus_in(dialog), wParam != 0);
      set_dialog_focus(dialog, target);
      return 0;
    }
    case WM_ERASEBKGND: {
      // The dialog's own procedure picks the background through WM_CTLCOLORDLG.
      RECT client{};
      GetClientRect(dialog, &client);
      const HDC dc = reinterpret_cast<HDC>(wParam);
      FillRect(dc, &client, standin::internal::control_brush(dialog, dc, WM_CTLCOLORDLG, COLOR_BTNFACE, dialog));
      return TRUE;
    }
    case WM_HELP: {
      // Passed up to the owner, as for any top-level window.
      HWND owner = GetWindow(dialog, GW_OWNER);
      return owner != nullptr ? SendMessageA(owner, WM_HELP, wParam, lParam) : 0;
    }
    case WM_NCDESTROY: {
      const LRESULT r = DefWindowProcA(dialog, message, wParam, lParam);
      if (s != nullptr && s->ownsFont) DeleteObject(s->font);
      script().dialogs.erase(dialog);
      return r;
    }
    default:
      return DefWindowProcA(dialog, message, wParam, lParam);
  }
}

extern "C" BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
  using namespace standin;
  if (msg == nullptr || dialog == nullptr || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  const LRESULT code = SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
  if ((code & DLGC_WANTMESSAGE) == 0) {
    switch (msg->message) {
      case WM_KEYDOWN:
        switch (msg->wParam) {
          case VK_TAB:
            if ((code & DLGC_WANTTAB) != 0) break;
            set_dialog_focus(dialog,
                             GetNextDlgTabItem(dialog, focus_in(dialog), (GetKeyState(VK_SHIFT) & 0x8000) != 0));
            return TRUE;
          case VK_LEFT:
          case VK_UP:
          case VK_RIGHT:
          case VK_DOWN: {
            if ((code & DLGC_WANTARROWS) != 0) break;
            const bool previous = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(dialog, focus_in(dialog), previous);
            set_dialog_focus(dialog, next);
            if (next != nullptr && (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0)
              SendMessageA(next, BM_CLICK, 0, 0);
            return TRUE;
          }
          case VK_RETURN: {
            HWND focus = focus_in(dialog);
            if (focus != nullptr && is_push_button(focus)) {
              press_command(dialog, GetDlgCtrlID(focus));
            } else {
              const LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
              press_command(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
            }
            return TRUE;
          }
          case VK_ESCAPE:
            press_command(dialog, IDCANCEL);
            return TRUE;
          case VK_F1:
            send_help(dialog, focus_in(dialog));
            return TRUE;
          default:
            break;
        }
        break;
      case WM_CHAR:
        // Enter, Escape and Tab did their work on the key press.
        if (msg->wParam == '\r' || msg->wParam == 0x1B || msg->wParam == '\t') return TRUE;
        if ((code & DLGC_WANTCHARS) == 0 && run_mnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
        break;
      case WM_SYSCHAR:
        if (run_mnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
        break;
      default:
        break;
    }
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}

extern "C" UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  return guarded(0u, [&] { return standin::get_item_int(dialog, id, translated, isSigned); });
}

extern "C" BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  if (isSigned) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  } else {
    std::snprintf(text, sizeof text, "%u", value);
  }
  return SetDlgItemTextA(dialog, id, text);
}

extern "C" UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) {
    if (text != nullptr && maxCount > 0) text[0] = '\0';
    return 0;
  }
  const int got = GetWindowTextA(item, text, maxCount);
  return got > 0 ? static_cast<UINT>(got) : 0u;
}

extern "C" BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? SetWindowTextA(item, text) : FALSE;
}

extern "C" BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) return FALSE;
  SendMessageA(item, BM_SETCHECK, check, 0);
  return TRUE;
}

extern "C" UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0u;
}

extern "C" BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  BOOL any = FALSE;
  for (int id = first; id <= last; ++id) {
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) continue;
    SendMessageA(item, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    any = TRUE;
  }
  return any;
}

extern "C" LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? SendMessageA(item, message, wParam, lParam) : 0;
}

extern "C" HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  using namespace standin;
  const std::vector<HWND> items = items_of(dialog);
  if (items.empty()) return nullptr;
  const auto found = std::find(items.begin(), items.end(), control);
  const std::size_t n = items.size();
  const std::size_t start = found == items.end() ? (previous ? 0 : n - 1) : static_cast<std::size_t>(found - items.begin());
  for (std::size_t step = 1; step <= n; ++step) {
    const std::size_t i = previous ? (start + n - step % n) % n : (start + step) % n;
    HWND item = items[i];
    if ((style_of(item) & WS_TABSTOP) != 0 && can_take_focus(item)) return item;
  }
  return found == items.end() ? nullptr : control;
}

extern "C" HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  using namespace standin;
  const std::vector<HWND> items = items_of(dialog);
  const auto found = std::find(items.begin(), items.end(), control);
  if (found == items.end()) return GetNextDlgTabItem(dialog, nullptr, FALSE);
  // The group: from the WS_GROUP control at or before control up to the
  // next WS_GROUP control.
  std::size_t first = static_cast<std::size_t>(found - items.begin());
  while (first > 0 && (style_of(items[first]) & WS_GROUP) == 0) --first;
  std::size_t last = first + 1;
  while (last < items.size() && (style_of(items[last]) & WS_GROUP) == 0) ++last;
  const std::size_t n = last - first;
  const std::size_t at = static_cast<std::size_t>(found - items.begin()) - first;
  for (std::size_t step = 1; step < n; ++step) {
    const std::size_t i = first + (previous ? (at + n - step) % n : (at + step) % n);
    if (can_take_focus(items[i])) return items[i];
  }
  return control;
}

extern "C" BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  standin::DialogState* s = standin::state_of(dialog);
  if (s == nullptr || rect == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  rect->left = MulDiv(rect->left, s->base.cx, 4);
  rect->right = MulDiv(rect->right, s->base.cx, 4);
  rect->top = MulDiv(rect->top, s->base.cy, 8);
  rect->bottom = MulDiv(rect->bottom, s->base.cy, 8);
  return TRUE;
}

extern "C" LONG GetDialogBaseUnits() {
  const SIZE base = standin::base_units_of(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  return MAKELONG(base.cx, base.cy);
}
