// Menus: the items of popup menus, and TrackPopupMenu answered by the
// scripted user.
//
// Status: popup menus of string items and separators, by command or by
// position. Submenus, bitmap and owner-drawn items fail with
// ERROR_CALL_NOT_IMPLEMENTED. While TrackPopupMenu is open the menu is
// drawn over every window (menu_paint.cpp), its chosen item highlighted.
#include "win32/menu.h"

#include "win32/input.h"
#include "win32/internal/guard.h"
#include "win32/internal/menu_paint.h"
#include "win32/internal/window_system.h"
#include "win32/last_error.h"
#include "win32/message.h"
#include "win32/window.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <deque>
#include <map>
#include <memory>

using standin::internal::guarded;

namespace {

struct Item {
  UINT type = MFT_STRING;
  UINT state = 0;
  UINT id = 0;
  ULONG_PTR data = 0;
  std::string text;
};

struct Menu {
  std::vector<Item> items;
};

struct Menus {
  std::map<HMENU, std::unique_ptr<Menu>> live;
  std::uintptr_t nextHandle = 0x60000;
  std::deque<standin::MenuAnswer> answers;
  std::vector<standin::ShownMenu> shown;
  bool tracking = false;
};

Menus& menus() {
  static auto* s = new Menus();
  return *s;
}

Menu* find_menu(HMENU handle) {
  auto it = menus().live.find(handle);
  return it == menus().live.end() ? nullptr : it->second.get();
}

Menu* checked_menu(HMENU handle) {
  Menu* menu = find_menu(handle);
  if (menu == nullptr) SetLastError(ERROR_INVALID_MENU_HANDLE);
  return menu;
}

// The index of the item that (item, byPosition) names; -1 when none does.
int find_index(const Menu& menu, UINT item, bool byPosition) {
  if (byPosition) return item < menu.items.size() ? static_cast<int>(item) : -1;
  for (std::size_t i = 0; i < menu.items.size(); ++i)
    if ((menu.items[i].type & MFT_SEPARATOR) == 0 && menu.items[i].id == item) return static_cast<int>(i);
  return -1;
}

// Item types the stand-in draws: text and separators, with the layout bits.
bool is_supported_type(UINT type) {
  return (type & (MFT_BITMAP | MFT_OWNERDRAW)) == 0;
}

BOOL insert_item(HMENU handle, UINT where, bool byPosition, Item item) {
  Menu* menu = checked_menu(handle);
  if (menu == nullptr) return FALSE;
  if (!is_supported_type(item.type)) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
  }
  std::size_t at = menu->items.size();
  if (byPosition) {
    if (where < at) at = where;
  } else {
    const int index = find_index(*menu, where, false);
    if (index < 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    at = static_cast<std::size_t>(index);
  }
  menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  return TRUE;
}

// The item of the flat AppendMenuA / InsertMenuA form.
bool item_from_flags(UINT flags, UINT_PTR id, LPCSTR text, Item& item) {
  if ((flags & (MF_POPUP | MF_BITMAP | MF_OWNERDRAW)) != 0) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return false;
  }
  if ((flags & MF_SEPARATOR) != 0) {
    item.type = MFT_SEPARATOR;
    return true;
  }
  item.type = MFT_STRING | (flags & (MF_MENUBARBREAK | MF_MENUBREAK));
  item.state = flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_DEFAULT);
  item.id = static_cast<UINT>(id);
  if (text != nullptr) item.text = text;
  return true;
}

// Text as the user reads it: without "&" mnemonic marks ("&&" is one "&"),
// and without regard to ASCII case.
std::string readable(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
  }
  return out;
}

bool names_item(const standin::MenuAnswer& answer, const Item& item) {
  if ((item.type & MFT_SEPARATOR) != 0) return false;
  switch (answer.kind) {
    case standin::MenuAnswer::Kind::kId: return item.id == answer.id;
    case standin::MenuAnswer::Kind::kText:
      return item.text == answer.text || readable(item.text) == readable(answer.text);
    case standin::MenuAnswer::Kind::kDismiss: return false;
  }
  return false;
}

bool is_choosable(const Item& item) {
  return (item.type & MFT_SEPARATOR) == 0 && (item.state & (MF_GRAYED | MF_DISABLED)) == 0;
}

standin::ShownMenu snapshot(const Menu& menu, HWND owner, int x, int y, UINT flags) {
  standin::ShownMenu shown;
  shown.owner = owner;
  shown.point = POINT{x, y};
  shown.flags = flags;
  for (const Item& item : menu.items) {
    standin::ShownMenuItem seen;
    seen.separator = (item.type & MFT_SEPARATOR) != 0;
    seen.id = seen.separator ? 0 : item.id;
    seen.text = seen.separator ? std::string() : item.text;
    seen.checked = (item.state & MF_CHECKED) != 0;
    seen.enabled = (item.state & (MF_GRAYED | MF_DISABLED)) == 0;
    shown.items.push_back(std::move(seen));
  }
  return shown;
}

BOOL track_popup_menu(HMENU handle, UINT flags, int x, int y, HWND owner) {
  Menus& all = menus();
  if (checked_menu(handle) == nullptr) return FALSE;
  if (owner == nullptr || !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (all.tracking) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  struct Tracking {
    bool& flag;
    ~Tracking() { flag = false; }
  } tracking{all.tracking};
  all.tracking = true;

  // The menu holds the mouse while it is open.
  if (GetCapture() != nullptr) ReleaseCapture();
  const bool notify = (flags & TPM_NONOTIFY) == 0;
  SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
  if (notify && IsWindow(owner) && find_menu(handle) != nullptr)
    SendMessageA(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(handle), MAKELPARAM(0, FALSE));

  // The owner may have changed or destroyed the menu while it was told.
  std::optional<UINT> chosen;
  int chosenRow = -1;
  standin::internal::MenuOnScreen onScreen;
  std::optional<standin::ShownMenu> drawn;
  if (const Menu* menu = find_menu(handle)) {
    standin::ShownMenu shown = snapshot(*menu, owner, x, y, flags);
    onScreen.Show(shown, -1);
    drawn = shown;
    if (!all.answers.empty()) {
      const standin::MenuAnswer answer = all.answers.front();
      all.answers.pop_front();
      shown.scripted = true;
      if (answer.kind != standin::MenuAnswer::Kind::kDismiss) {
        auto it = std::find_if(menu->items.begin(), menu->items.end(),
                               [&](const Item& item) { return names_item(answer, item); });
        if (it != menu->items.end() && is_choosable(*it)) {
          chosen = it->id;
          chosenRow = static_cast<int>(it - menu->items.begin());
        } else {
          shown.answerMissed = true;
        }
      }
    }
    shown.chosen = chosen;
    all.shown.push_back(std::move(shown));
  }

  // The chosen item is highlighted while its selection is told.
  if (drawn && chosenRow >= 0) onScreen.Show(*drawn, chosenRow);
  if (IsWindow(owner) && chosen)
    SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(*chosen, 0), reinterpret_cast<LPARAM>(handle));
  onScreen.Hide();
  if (IsWindow(owner)) SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, MF_MENU_CLOSED), 0);
  if (IsWindow(owner)) SendMessageA(owner, WM_EXITMENULOOP, TRUE, 0);

  if ((flags & TPM_RETURNCMD) != 0) {
    SetLastError(ERROR_SUCCESS);
    return chosen ? static_cast<BOOL>(*chosen) : 0;
  }
  if (!chosen) {
    SetLastError(ERROR_SUCCESS);
    return FALSE;
  }
  // The command comes after the menu has closed, as the menu loop posts it.
  if (IsWindow(owner)) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(*chosen, 0), 0);
  return TRUE;
}

}  // namespace

namespace standin::internal {

void reset_menus() {
  Menus& all = menus();
  all.live.clear();
  all.answers.clear();
  all.shown.clear();
  all.tracking = false;
}

}  // namespace standin::internal

namespace standin {

void QueueMenuAnswer(MenuAnswer answer) { menus().answers.push_back(std::move(answer)); }

std::vector<ShownMenu> ShownMenus() { return menus().shown; }

std::size_t LiveMenuCount() { return menus().live.size(); }

void ResetMenuScript() {
  menus().answers.clear();
  menus().shown.clear();
}

}  // namespace standin

extern "C" {

HMENU CreatePopupMenu() {
  return guarded(static_cast<HMENU>(nullptr), []() -> HMENU {
    Menus& all = menus();
    const auto handle = reinterpret_cast<HMENU>(all.nextHandle);
    all.nextHandle += 4;
    all.live.emplace(handle, std::make_unique<Menu>());
    return handle;
  });
}

BOOL DestroyMenu(HMENU menu) {
  auto it = menus().live.find(menu);
  if (it == menus().live.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  menus().live.erase(it);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return find_menu(menu) != nullptr; }

BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    if (checked_menu(menu) == nullptr) return FALSE;
    if (info == nullptr ||
        (info->cbSize != sizeof(MENUITEMINFOA) && info->cbSize != offsetof(MENUITEMINFOA, hbmpItem))) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    if ((info->fMask & (MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_BITMAP)) != 0) {
      SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
      return FALSE;
    }
    Item entry;
    bool hasText = false;
    if ((info->fMask & MIIM_TYPE) != 0) {
      entry.type = info->fType;
      hasText = (info->fType & MFT_SEPARATOR) == 0;
    }
    if ((info->fMask & MIIM_FTYPE) != 0) entry.type = info->fType;
    if ((info->fMask & MIIM_STRING) != 0) hasText = true;
    if (hasText && info->dwTypeData != nullptr) entry.text = info->dwTypeData;
    if ((info->fMask & MIIM_ID) != 0) entry.id = info->wID;
    if ((info->fMask & MIIM_STATE) != 0) entry.state = info->fState;
    if ((info->fMask & MIIM_DATA) != 0) entry.data = info->dwItemData;
    return insert_item(menu, item, byPosition != FALSE, std::move(entry));
  });
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    if (checked_menu(menu) == nullptr) return FALSE;
    Item entry;
    if (!item_from_flags(flags, id, text, entry)) return FALSE;
    return insert_item(menu, static_cast<UINT>(-1), true, std::move(entry));
  });
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL {
    if (checked_menu(menu) == nullptr) return FALSE;
    Item entry;
    if (!item_from_flags(flags, id, text, entry)) return FALSE;
    return insert_item(menu, position, (flags & MF_BYPOSITION) != 0, std::move(entry));
  });
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  Menu* m = checked_menu(menu);
  if (m == nullptr) return FALSE;
  const int index = find_index(*m, position, (flags & MF_BYPOSITION) != 0);
  if (index < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  m->items.erase(m->items.begin() + index);
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return DeleteMenu(menu, position, flags); }

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  Menu* m = find_menu(menu);
  const int index = m != nullptr ? find_index(*m, item, (check & MF_BYPOSITION) != 0) : -1;
  if (index < 0) return static_cast<DWORD>(-1);
  UINT& state = m->items[static_cast<std::size_t>(index)].state;
  const DWORD previous = state & MF_CHECKED;
  state = (state & ~static_cast<UINT>(MF_CHECKED)) | (check & MF_CHECKED);
  return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  Menu* m = find_menu(menu);
  const int index = m != nullptr ? find_index(*m, item, (enable & MF_BYPOSITION) != 0) : -1;
  if (index < 0) return -1;
  UINT& state = m->items[static_cast<std::size_t>(index)].state;
  const UINT bits = MF_GRAYED | MF_DISABLED;
  const BOOL previous = static_cast<BOOL>(state & bits);
  state = (state & ~bits) | (enable & bits);
  return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  Menu* m = find_menu(menu);
  const int index = m != nullptr ? find_index(*m, item, (flags & MF_BYPOSITION) != 0) : -1;
  if (index < 0) return static_cast<UINT>(-1);
  const Item& entry = m->items[static_cast<std::size_t>(index)];
  return (entry.state & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_DEFAULT)) | (entry.type & MFT_SEPARATOR);
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = checked_menu(menu);
  return m == nullptr ? -1 : static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
  Menu* m = find_menu(menu);
  if (m == nullptr || position < 0 || static_cast<std::size_t>(position) >= m->items.size())
    return static_cast<UINT>(-1);
  const Item& entry = m->items[static_cast<std::size_t>(position)];
  return (entry.type & MFT_SEPARATOR) != 0 ? static_cast<UINT>(-1) : entry.id;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int maxCount, UINT flags) {
  Menu* m = find_menu(menu);
  const int index = m != nullptr ? find_index(*m, item, (flags & MF_BYPOSITION) != 0) : -1;
  if (index < 0) return 0;
  const std::string& source = m->items[static_cast<std::size_t>(index)].text;
  if (text == nullptr) return static_cast<int>(source.size());
  if (maxCount <= 0) return 0;
  // A double-byte character is copied whole or not at all.
  const std::size_t room = static_cast<std::size_t>(maxCount - 1);
  std::size_t count = 0;
  while (count < source.size()) {
    const std::size_t width = standin::internal::is_lead_byte(source[count]) && count + 1 < source.size() ? 2 : 1;
    if (count + width > room) break;
    count += width;
  }
  std::memcpy(text, source.data(), count);
  text[count] = '\0';
  return static_cast<int>(count);
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect) {
  return guarded(static_cast<BOOL>(FALSE), [&]() -> BOOL { return track_popup_menu(menu, flags, x, y, owner); });
}

}  // extern "C"
