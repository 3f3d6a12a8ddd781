// Window classes: registration, the atom table they share with registered
// messages, lookup for window creation and class data.
#include "win32/window_class.h"

#include "win32/internal/guard.h"
#include "win32/internal/window_system.h"
#include "win32/last_error.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

namespace standin::internal {
namespace {

constexpr ATOM kFirstAtom = 0xC000;
constexpr std::size_t kMaxNameLength = 255;

struct ClassTable {
  std::vector<std::unique_ptr<WindowClass>> classes;
  std::map<std::string, ATOM> atomsByName;  // lower-case names
  std::vector<std::string> namesByAtom;     // index atom - kFirstAtom
};

ClassTable& class_table() {
  static ClassTable* t = new ClassTable();
  return *t;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The class name a caller passes: a string, or an atom from MAKEINTATOM.
std::optional<std::string> class_name_of(LPCSTR name) {
  if (name == nullptr) return std::nullopt;
  if (IS_INTRESOURCE(name)) {
    const std::string* s = atom_name(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name)));
    if (s == nullptr) return std::nullopt;
    return *s;
  }
  return std::string(name);
}

enum class Scope { kLocal, kGlobal, kSystem };

Scope scope_of(const WindowClass& c) {
  if (c.isSystem) return Scope::kSystem;
  return (c.style & CS_GLOBALCLASS) != 0 ? Scope::kGlobal : Scope::kLocal;
}

WindowClass* find_in_scope(const std::string& name, HINSTANCE instance, Scope scope) {
  for (auto& c : class_table().classes) {
    if (scope_of(*c) != scope || !names_equal(c->name, name)) continue;
    if (scope == Scope::kLocal && c->instance != instance) continue;
    return c.get();
  }
  return nullptr;
}

WindowClass* find_class(LPCSTR name, HINSTANCE instance) {
  const auto n = class_name_of(name);
  if (!n) return nullptr;
  for (Scope scope : {Scope::kLocal, Scope::kGlobal, Scope::kSystem})
    if (WindowClass* c = find_in_scope(*n, instance, scope)) return c;
  return nullptr;
}

ATOM register_class(const WNDCLASSEXA& wc, bool isSystem) {
  if (wc.lpszClassName == nullptr || wc.lpfnWndProc == nullptr || wc.cbClsExtra < 0 ||
      wc.cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto name = class_name_of(wc.lpszClassName);
  if (!name || name->empty() || name->size() > kMaxNameLength) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto c = std::make_unique<WindowClass>();
  c->name = *name;
  c->style = wc.style;
  c->isSystem = isSystem;
  const Scope scope = scope_of(*c);
  if (find_in_scope(*name, wc.hInstance, scope) != nullptr) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  c->atom = add_atom(*name);
  if (c->atom == 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);  // the atom table is full
    return 0;
  }
  c->proc = wc.lpfnWndProc;
  c->classExtraBytes = wc.cbClsExtra;
  c->windowExtraBytes = wc.cbWndExtra;
  c->instance = wc.hInstance;
  c->icon = wc.hIcon;
  c->smallIcon = wc.hIconSm;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  if (wc.lpszMenuName != nullptr && !IS_INTRESOURCE(wc.lpszMenuName)) {
    c->menuNameText = wc.lpszMenuName;
    c->menuName = c->menuNameText.c_str();
  } else {
    c->menuName = wc.lpszMenuName;
  }
  c->extra.assign(static_cast<std::size_t>(wc.cbClsExtra), 0);
  const ATOM atom = c->atom;
  class_table().classes.push_back(std::move(c));
  return atom;
}

WNDCLASSEXA to_ex(const WNDCLASSA& wc) {
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof(ex);
  ex.style = wc.style;
  ex.lpfnWndProc = wc.lpfnWndProc;
  ex.cbClsExtra = wc.cbClsExtra;
  ex.cbWndExtra = wc.cbWndExtra;
  ex.hInstance = wc.hInstance;
  ex.hIcon = wc.hIcon;
  ex.hCursor = wc.hCursor;
  ex.hbrBackground = wc.hbrBackground;
  ex.lpszMenuName = wc.lpszMenuName;
  ex.lpszClassName = wc.lpszClassName;
  return ex;
}

// Class data shared by the Ptr and 32-bit forms. pointerSized tells whether
// the value is a pointer or handle (which a 32-bit LONG cannot carry).
struct ClassField {
  bool known = false;
  bool pointerSized = false;
};

ClassField class_field(int index) {
  switch (index) {
    case GCL_STYLE:
    case GCL_CBWNDEXTRA:
    case GCL_CBCLSEXTRA:
    case GCW_ATOM:
      return {true, false};
    case GCLP_MENUNAME:
    case GCLP_HBRBACKGROUND:
    case GCLP_HCURSOR:
    case GCLP_HICON:
    case GCLP_HMODULE:
    case GCLP_WNDPROC:
    case GCLP_HICONSM:
      return {true, true};
    default:
      return {false, false};
  }
}

bool read_extra(const std::vector<BYTE>& extra, int offset, std::size_t size, LONG_PTR* value) {
  if (offset < 0 || static_cast<std::size_t>(offset) + size > extra.size()) return false;
  if (size == sizeof(LONG)) {
    LONG v = 0;
    std::memcpy(&v, extra.data() + offset, size);
    *value = v;
  } else {
    std::memcpy(value, extra.data() + offset, size);
  }
  return true;
}

bool write_extra(std::vector<BYTE>& extra, int offset, std::size_t size, LONG_PTR value) {
  if (offset < 0 || static_cast<std::size_t>(offset) + size > extra.size()) return false;
  if (size == sizeof(LONG)) {
    const LONG v = static_cast<LONG>(value);
    std::memcpy(extra.data() + offset, &v, size);
  } else {
    std::memcpy(extra.data() + offset, &value, size);
  }
  return true;
}

ULONG_PTR get_class_value(HWND hwnd, int index, std::size_t extraSize) {
  Window* w = checked_window(hwnd);
  if (w == nullptr || w->windowClass == nullptr) return 0;
  const WindowClass& c = *w->windowClass;
  if (index >= 0) {
    LONG_PTR v = 0;
    if (!read_extra(c.extra, index, extraSize, &v)) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    return static_cast<ULONG_PTR>(v);
  }
  switch (index) {
    case GCL_STYLE: return c.style;
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c.windowExtraBytes);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c.classExtraBytes);
    case GCW_ATOM: return c.atom;
    case GCLP_MENUNAME: return reinterpret_cast<ULONG_PTR>(c.menuName);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c.smallIcon);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.proc);
    default: break;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

ULONG_PTR set_class_value(HWND hwnd, int index, LONG_PTR value, std::size_t extraSize) {
  Window* w = checked_window(hwnd);
  if (w == nullptr || w->windowClass == nullptr) return 0;
  WindowClass& c = *w->windowClass;
  if (index >= 0) {
    LONG_PTR old = 0;
    if (!read_extra(c.extra, index, extraSize, &old) ||
        !write_extra(c.extra, index, extraSize, value)) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    return static_cast<ULONG_PTR>(old);
  }
  const ULONG_PTR old = get_class_value(hwnd, index, extraSize);
  switch (index) {
    case GCL_STYLE: c.style = static_cast<UINT>(value); break;
    case GCLP_HBRBACKGROUND: c.background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: c.cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCLP_HICON: c.icon = reinterpret_cast<HICON>(value); break;
    case GCLP_HICONSM: c.smallIcon = reinterpret_cast<HICON>(value); break;
    case GCLP_HMODULE: c.instance = reinterpret_cast<HINSTANCE>(value); break;
    case GCLP_WNDPROC: c.proc = reinterpret_cast<WNDPROC>(value); break;
    case GCLP_MENUNAME: {
      const auto* name = reinterpret_cast<LPCSTR>(value);
      if (name != nullptr && !IS_INTRESOURCE(name)) {
        c.menuNameText = name;
        c.menuName = c.menuNameText.c_str();
      } else {
        c.menuName = name;
      }
      break;
    }
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
  return old;
}

}  // namespace

bool names_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

ATOM add_atom(std::string_view name) {
  ClassTable& t = class_table();
  const std::string key = lower(name);
  auto it = t.atomsByName.find(key);
  if (it != t.atomsByName.end()) return it->second;
  if (t.namesByAtom.size() >= 0x10000u - kFirstAtom) return 0;
  const ATOM atom = static_cast<ATOM>(kFirstAtom + t.namesByAtom.size());
  t.namesByAtom.emplace_back(name);
  t.atomsByName.emplace(key, atom);
  return atom;
}

const std::string* atom_name(ATOM atom) {
  ClassTable& t = class_table();
  if (atom < kFirstAtom || static_cast<std::size_t>(atom - kFirstAtom) >= t.namesByAtom.size())
    return nullptr;
  return &t.namesByAtom[atom - kFirstAtom];
}

WindowClass* find_class_for_creation(LPCSTR name, HINSTANCE instance) {
  return find_class(name, instance);
}

void register_system_classes() {
  struct SystemClass {
    const char* name;
    UINT style;
    WNDPROC proc;
  };
  static const SystemClass kSystemClasses[] = {
      {"#32769", CS_DBLCLKS, DefWindowProcA},
      {"BUTTON", CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW | CS_PARENTDC, button_window_proc},
      {"STATIC", CS_DBLCLKS | CS_PARENTDC, static_window_proc},
      {"EDIT", CS_DBLCLKS | CS_PARENTDC, edit_window_proc},
  };
  for (const SystemClass& s : kSystemClasses) {
    if (find_in_scope(s.name, nullptr, Scope::kSystem) != nullptr) continue;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = s.style;
    wc.lpfnWndProc = s.proc;
    wc.lpszClassName = s.name;
    register_class(wc, true);
  }
}

void unregister_application_classes() {
  auto& classes = class_table().classes;
  classes.erase(std::remove_if(classes.begin(), classes.end(),
                               [](const auto& c) { return !c->isSystem; }),
                classes.end());
}

}  // namespace standin::internal

using namespace standin::internal;

extern "C" ATOM RegisterClassA(const WNDCLASSA* wndClass) {
  return guarded(static_cast<ATOM>(0), [&]() -> ATOM {
    if (wndClass == nullptr) {
      SetLastError(ERROR_NOACCESS);
      return 0;
    }
    return register_class(to_ex(*wndClass), false);
  });
}

extern "C" ATOM RegisterClassExA(const WNDCLASSEXA* wndClass) {
  return guarded(static_cast<ATOM>(0), [&]() -> ATOM {
    if (wndClass == nullptr) {
      SetLastError(ERROR_NOACCESS);
      return 0;
    }
    if (wndClass->cbSize != sizeof(WNDCLASSEXA)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    return register_class(*wndClass, false);
  });
}

extern "C" BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    const auto name = class_name_of(className);
    WindowClass* c = nullptr;
    if (name) {
      // Only the instance that registered a class can unregister it, global
      // classes included.
      c = find_in_scope(*name, instance, Scope::kLocal);
      if (c == nullptr) {
        c = find_in_scope(*name, instance, Scope::kGlobal);
        if (c != nullptr && c->instance != instance) c = nullptr;
      }
    }
    if (c == nullptr) {
      SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
      return FALSE;
    }
    if (c->windowCount > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
    auto& classes = class_table().classes;
    classes.erase(std::remove_if(classes.begin(), classes.end(),
                                 [c](const auto& p) { return p.get() == c; }),
                  classes.end());
    return TRUE;
  });
}

extern "C" BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA wndClass) {
  const WindowClass* c = find_class(className, instance);
  if (c == nullptr) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (wndClass == nullptr) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  const UINT size = wndClass->cbSize;
  wndClass->cbSize = size;
  wndClass->style = c->style;
  wndClass->lpfnWndProc = c->proc;
  wndClass->cbClsExtra = c->classExtraBytes;
  wndClass->cbWndExtra = c->windowExtraBytes;
  wndClass->hInstance = c->instance;
  wndClass->hIcon = c->icon;
  wndClass->hCursor = c->cursor;
  wndClass->hbrBackground = c->background;
  wndClass->lpszMenuName = c->menuName;
  wndClass->lpszClassName = className;
  wndClass->hIconSm = c->smallIcon;
  return c->atom;
}

extern "C" BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wndClass) {
  if (wndClass == nullptr) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof(ex);
  const BOOL atom = GetClassInfoExA(instance, className, &ex);
  if (atom == 0) return FALSE;
  wndClass->style = ex.style;
  wndClass->lpfnWndProc = ex.lpfnWndProc;
  wndClass->cbClsExtra = ex.cbClsExtra;
  wndClass->cbWndExtra = ex.cbWndExtra;
  wndClass->hInstance = ex.hInstance;
  wndClass->hIcon = ex.hIcon;
  wndClass->hCursor = ex.hCursor;
  wndClass->hbrBackground = ex.hbrBackground;
  wndClass->lpszMenuName = ex.lpszMenuName;
  wndClass->lpszClassName = ex.lpszClassName;
  return atom;
}

extern "C" int GetClassNameA(HWND hwnd, LPSTR className, int maxCount) {
  Window* w = checked_window(hwnd);
  if (w == nullptr || w->windowClass == nullptr || maxCount <= 0 || className == nullptr)
    return 0;
  const std::string& name = w->windowClass->name;
  const std::size_t n = std::min(name.size(), static_cast<std::size_t>(maxCount - 1));
  std::memcpy(className, name.data(), n);
  className[n] = '\0';
  return static_cast<int>(n);
}

extern "C" ULONG_PTR GetClassLongPtrA(HWND hwnd, int index) {
  return get_class_value(hwnd, index, sizeof(LONG_PTR));
}

extern "C" ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR newValue) {
  if (index == GCW_ATOM || index == GCL_CBWNDEXTRA || index == GCL_CBCLSEXTRA) {
    if (checked_window(hwnd) != nullptr) SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return set_class_value(hwnd, index, newValue, sizeof(LONG_PTR));
}

extern "C" DWORD GetClassLongA(HWND hwnd, int index) {
  if (index < 0 && (!class_field(index).known || class_field(index).pointerSized)) {
    if (checked_window(hwnd) != nullptr) SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return static_cast<DWORD>(get_class_value(hwnd, index, sizeof(LONG)));
}

extern "C" DWORD SetClassLongA(HWND hwnd, int index, LONG newValue) {
  if (index < 0 && (index != GCL_STYLE)) {
    if (checked_window(hwnd) != nullptr) SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return static_cast<DWORD>(set_class_value(hwnd, index, newValue, sizeof(LONG)));
}
