// The system "EDIT" class, single-line: typing, deleting, the selection and
// the text limit, with change notifications to the parent.
//
// Status: single-line editing only (ES_MULTILINE behaves as single-line).
// Double-byte characters are inserted and deleted as a whole.
// FIXME: a click puts the caret at the end of the text, as character
// positions need font metrics. The text and selection are drawn
// (edit_paint.cpp), without scrolling to the caret and without the caret.
#include "win32/edit.h"

#include "win32/input.h"
#include "win32/internal/control_paint.h"
#include "win32/internal/edit_paint.h"
#include "win32/internal/window_system.h"
#include "win32/message.h"
#include "win32/update.h"
#include "win32/window.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

using namespace standin::internal;

namespace {

constexpr std::size_t kDefaultLimit = 32767;
constexpr std::size_t kMaxLimit = 0x7FFFFFFE;

struct EditState {
  std::size_t selStart = 0;
  std::size_t selEnd = 0;
  std::size_t limit = kDefaultLimit;
  bool modified = false;
  // The first half of a double-byte character typed as two WM_CHAR
  // messages; it is inserted together with the second half.
  int pendingLead = -1;
  bool focused = false;
  HFONT font = nullptr;
};

std::unordered_map<HWND, EditState>& states() {
  static auto* s = new std::unordered_map<HWND, EditState>();
  return *s;
}

DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)); }

void notify(HWND hwnd, WORD code) {
  const HWND parent = GetParent(hwnd);
  if (parent == nullptr) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
               reinterpret_cast<LPARAM>(hwnd));
}

std::string& text_of(HWND hwnd) { return find_window(hwnd)->text; }

// Character boundaries: the start of the character that ends at pos.
std::size_t previous_boundary(const std::string& text, std::size_t pos) {
  std::size_t i = 0;
  std::size_t last = 0;
  while (i < pos) {
    last = i;
    i += (is_lead_byte(text[i]) && i + 1 < text.size()) ? 2 : 1;
  }
  return last;
}

std::size_t next_boundary(const std::string& text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  return std::min(text.size(), pos + ((is_lead_byte(text[pos]) && pos + 1 < text.size()) ? 2 : 1));
}

void set_selection(EditState& s, const std::string& text, LONG_PTR start, LONG_PTR end) {
  const std::size_t size = text.size();
  if (start < 0) {
    // -1 deselects, leaving the caret where the selection ended.
    s.selStart = s.selEnd;
    return;
  }
  std::size_t a = static_cast<std::size_t>(start);
  std::size_t b = end < 0 ? size : static_cast<std::size_t>(end);
  a = std::min(a, size);
  b = std::min(b, size);
  if (a > b) std::swap(a, b);
  s.selStart = a;
  s.selEnd = b;
}

// Replaces the selection by text, within the limit when typing. false when
// nothing changed.
bool replace_selection(HWND hwnd, std::string_view insert, bool typing) {
  EditState& s = states()[hwnd];
  std::string& text = text_of(hwnd);
  const std::size_t kept = text.size() - (s.selEnd - s.selStart);
  if (typing && kept + insert.size() > s.limit) {
    notify(hwnd, EN_MAXTEXT);
    return false;
  }
  if (insert.empty() && s.selStart == s.selEnd) return false;
  text.replace(s.selStart, s.selEnd - s.selStart, insert);
  s.selStart += insert.size();
  s.selEnd = s.selStart;
  s.modified = true;
  InvalidateRect(hwnd, nullptr, TRUE);
  notify(hwnd, EN_UPDATE);
  if (IsWindow(hwnd)) notify(hwnd, EN_CHANGE);
  return true;
}

void delete_around(HWND hwnd, bool backwards) {
  EditState& s = states()[hwnd];
  const std::string& text = text_of(hwnd);
  if (s.selStart == s.selEnd) {
    if (backwards) {
      if (s.selStart == 0) return;
      s.selStart = previous_boundary(text, s.selStart);
    } else {
      if (s.selEnd >= text.size()) return;
      s.selEnd = next_boundary(text, s.selEnd);
    }
  }
  replace_selection(hwnd, "", false);
}

void type_character(HWND hwnd, unsigned char c) {
  const DWORD style = style_of(hwnd);
  if ((style & ES_READONLY) != 0) return;
  EditState& s = states()[hwnd];
  if (s.pendingLead >= 0) {
    const char pair[2] = {static_cast<char>(s.pendingLead), static_cast<char>(c)};
    s.pendingLead = -1;
    replace_selection(hwnd, std::string_view(pair, 2), true);
    return;
  }
  if (is_lead_byte(static_cast<char>(c)) && (style & ES_NUMBER) == 0) {
    s.pendingLead = c;
    return;
  }
  if (c == '\b') {
    delete_around(hwnd, true);
    return;
  }
  if (c < 0x20 || c == 0x7F) return;  // control characters are not text here
  if ((style & ES_NUMBER) != 0 && !std::isdigit(c)) return;
  char ch = static_cast<char>(c);
  if ((style & ES_UPPERCASE) != 0) ch = static_cast<char>(std::toupper(c));
  if ((style & ES_LOWERCASE) != 0) ch = static_cast<char>(std::tolower(c));
  replace_selection(hwnd, std::string_view(&ch, 1), true);
}

void move_caret(HWND hwnd, UINT vk) {
  EditState& s = states()[hwnd];
  const std::string& text = text_of(hwnd);
  const bool extend = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  // The caret is the end that moves; without Shift the selection collapses.
  std::size_t caret = s.selEnd;
  switch (vk) {
    case VK_LEFT: caret = caret == 0 ? 0 : previous_boundary(text, caret); break;
    case VK_RIGHT: caret = next_boundary(text, caret); break;
    case VK_HOME: caret = 0; break;
    case VK_END: caret = text.size(); break;
    default: return;
  }
  if (extend) {
    const std::size_t anchor = s.selStart;
    s.selStart = std::min(anchor, caret);
    s.selEnd = std::max(anchor, caret);
  } else {
    s.selStart = s.selEnd = caret;
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

}  // namespace

namespace standin::internal {

LRESULT CALLBACK edit_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      states()[hwnd] = EditState{};
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
      states().erase(hwnd);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: {
      const LRESULT r = DefWindowProcA(hwnd, message, wParam, lParam);
      EditState& s = states()[hwnd];
      // As on Win32 the caret goes to the start of the new text.
      s.selStart = s.selEnd = 0;
      s.modified = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      notify(hwnd, EN_CHANGE);
      return r;
    }
    case WM_CHAR:
      type_character(hwnd, static_cast<unsigned char>(wParam));
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_DELETE) {
        if ((style_of(hwnd) & ES_READONLY) == 0) delete_around(hwnd, false);
        return 0;
      }
      move_caret(hwnd, static_cast<UINT>(wParam));
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      if (!IsWindow(hwnd)) return 0;
      EditState& s = states()[hwnd];
      s.selStart = s.selEnd = text_of(hwnd).size();
      return 0;
    }
    case WM_SETFOCUS:
      states()[hwnd].focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      notify(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      states()[hwnd].focused = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      notify(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_PAINT: {
      EditLook look;
      if (const auto it = states().find(hwnd); it != states().end()) {
        look.font = it->second.font;
        look.selStart = it->second.selStart;
        look.selEnd = it->second.selEnd;
        look.focused = it->second.focused;
      }
      PaintCycle cycle(hwnd);
      if (cycle.dc() != nullptr) paint_edit(hwnd, cycle.dc(), look);
      return 0;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_SETFONT:
      states()[hwnd].font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam) != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: {
      const auto it = states().find(hwnd);
      return it != states().end() ? reinterpret_cast<LRESULT>(it->second.font) : 0;
    }
    case EM_GETSEL: {
      const EditState& s = states()[hwnd];
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s.selStart);
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(s.selEnd);
      if (s.selStart > 0xFFFF || s.selEnd > 0xFFFF) return -1;
      return MAKELRESULT(s.selStart, s.selEnd);
    }
    case EM_SETSEL:
      set_selection(states()[hwnd], text_of(hwnd), static_cast<LONG_PTR>(static_cast<int>(wParam)),
                    static_cast<LONG_PTR>(static_cast<int>(lParam)));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case EM_REPLACESEL: {
      const auto* insert = reinterpret_cast<LPCSTR>(lParam);
      replace_selection(hwnd, insert != nullptr ? insert : "", false);
      return 0;
    }
    case EM_LIMITTEXT:
      states()[hwnd].limit = wParam == 0 ? kMaxLimit : std::min<std::size_t>(wParam, kMaxLimit);
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(states()[hwnd].limit);
    case EM_GETMODIFY:
      return states()[hwnd].modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      states()[hwnd].modified = wParam != 0;
      return 0;
    case EM_SETREADONLY: {
      Window* w = find_window(hwnd);
      if (w == nullptr) return FALSE;
      if (wParam) {
        w->style |= ES_READONLY;
      } else {
        w->style &= ~static_cast<DWORD>(ES_READONLY);
      }
      return TRUE;
    }
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace standin::internal
