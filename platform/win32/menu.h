// Menus: popup menus built item by item, their check and enabled states, and
// TrackPopupMenu, which the scripted user answers.
//
//   HMENU menu = CreatePopupMenu();
//   AppendMenuA(menu, MF_STRING | MF_CHECKED, 0x202, "&Enabled");
//   standin::QueueMenuAnswer(standin::MenuAnswer::Text("Enabled"));   // the user's choice
//   UINT id = TrackPopupMenu(menu, TPM_RETURNCMD, x, y, 0, owner, nullptr);   // 0x202
//   DestroyMenu(menu);
//
// A menu shown to the user is answered at once from the queued answers: an
// item named by its text (with or without its "&" mnemonics, case ignored)
// or its identifier. With no answer queued, or one that names no item the
// user could choose (a separator, a disabled or grayed item), the menu is
// dismissed as Escape does. Every shown menu is recorded as the user saw it
// (standin::ShownMenus).
//
// Status: popup menus of command items and separators. Submenus, bitmaps,
// owner-drawn items and menu bars are not implemented: inserting one fails
// with ERROR_CALL_NOT_IMPLEMENTED.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "win32/win32_types.h"

// Item flags of AppendMenuA, InsertMenuA, CheckMenuItem, EnableMenuItem and
// GetMenuState.
#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L

// MENUITEMINFOA.
#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
#define MIIM_TYPE 0x00000010
#define MIIM_DATA 0x00000020
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080
#define MIIM_FTYPE 0x00000100

#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_RADIOCHECK 0x00000200L
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RIGHTORDER 0x00002000L
#define MFT_RIGHTJUSTIFY 0x00004000L

#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_UNHILITE MF_UNHILITE
#define MFS_DEFAULT MF_DEFAULT

// TrackPopupMenu flags.
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

// WM_MENUSELECT with this lParam and 0xFFFF in the high word of wParam: the
// menu closed.
#define MF_MENU_CLOSED 0xFFFF

struct MENUITEMINFOA {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPSTR dwTypeData;
  UINT cch;
  HBITMAP hbmpItem;
};
using LPMENUITEMINFOA = MENUITEMINFOA*;
using LPCMENUITEMINFOA = const MENUITEMINFOA*;

extern "C" {

// An empty popup menu. It lives until DestroyMenu (or a window system
// reset). Failure: nullptr with ERROR_OUTOFMEMORY.
HMENU CreatePopupMenu();
// Frees the menu and its items. Failure: FALSE, ERROR_INVALID_MENU_HANDLE.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// Inserts an item before the item at (byPosition TRUE) or with the
// identifier item; a position past the end appends, an identifier no item
// has fails. cbSize is sizeof(MENUITEMINFOA), or the older size without
// hbmpItem. fMask MIIM_TYPE takes fType and, for MFT_STRING, the text in
// dwTypeData (nullptr: an empty text); MIIM_FTYPE and MIIM_STRING set the
// two apart; MIIM_ID, MIIM_STATE and MIIM_DATA take wID, fState and
// dwItemData. Failure: FALSE with ERROR_INVALID_MENU_HANDLE,
// ERROR_INVALID_PARAMETER (bad size, no item, no identifier found) or
// ERROR_CALL_NOT_IMPLEMENTED (submenus, bitmaps, owner-drawn items).
BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info);
// Appends a string item (MF_STRING, with MF_CHECKED, MF_GRAYED, MF_DISABLED)
// or a separator (MF_SEPARATOR; identifier and text ignored). Failure as
// InsertMenuItemA.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
// Inserts as AppendMenuA does, before the item that position names
// (MF_BYPOSITION) or the item with that identifier (MF_BYCOMMAND).
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text);
// Removes an item (its text goes with it). Failure: FALSE with
// ERROR_INVALID_MENU_HANDLE or ERROR_INVALID_PARAMETER (no such item).
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// Sets MF_CHECKED or MF_UNCHECKED on the item (MF_BYCOMMAND or
// MF_BYPOSITION); returns the previous check state (MF_CHECKED or
// MF_UNCHECKED), or (DWORD)-1 when there is no such item or menu.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
// Sets MF_ENABLED, MF_GRAYED or MF_DISABLED; returns the previous state of
// those bits, or (BOOL)-1 when there is no such item or menu.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
// The item's flags (MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_SEPARATOR);
// (UINT)-1 when there is no such item or menu.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Failure: -1 with ERROR_INVALID_MENU_HANDLE.
int GetMenuItemCount(HMENU menu);
// The identifier of the item at position; (UINT)-1 for a separator, a bad
// position or menu.
UINT GetMenuItemID(HMENU menu, int position);
// Copies up to maxCount - 1 bytes of the item's text and a terminator,
// never splitting a double-byte character; returns the bytes copied (text
// nullptr: the text's length). 0 when there is no such item.
int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int maxCount, UINT flags);
// Shows the menu at the screen point (x, y) to the user, owned by owner:
// WM_ENTERMENULOOP (wParam TRUE), WM_INITMENUPOPUP (unless TPM_NONOTIFY),
// the choice (WM_MENUSELECT for the item, then WM_MENUSELECT with
// MF_MENU_CLOSED), WM_EXITMENULOOP. The mouse capture ends. With
// TPM_RETURNCMD: returns the chosen identifier, 0 when dismissed. Without:
// a chosen item's WM_COMMAND (wParam the identifier, lParam 0) is posted to
// owner; returns TRUE when an item was chosen, FALSE when dismissed (last
// error 0). Failure: 0 with ERROR_INVALID_MENU_HANDLE,
// ERROR_INVALID_WINDOW_HANDLE (owner), or ERROR_POPUP_ALREADY_ACTIVE while
// another popup menu is shown.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

}  // extern "C"

#define ERROR_POPUP_ALREADY_ACTIVE 1446L

namespace standin {

// What the scripted user answers to the next menu shown: the item with that
// identifier, the item with that text, or Escape.
struct MenuAnswer {
  enum class Kind { kId, kText, kDismiss };
  Kind kind = Kind::kDismiss;
  UINT id = 0;
  std::string text;

  static MenuAnswer Id(UINT id) { return MenuAnswer{Kind::kId, id, {}}; }
  static MenuAnswer Text(std::string text) { return MenuAnswer{Kind::kText, 0, std::move(text)}; }
  static MenuAnswer Dismiss() { return MenuAnswer{}; }
};
// The answer to the next menu shown; answers are taken in order, one a menu.
void QueueMenuAnswer(MenuAnswer answer);

// One item of a shown menu, as the user saw it.
struct ShownMenuItem {
  bool separator = false;
  UINT id = 0;
  std::string text;
  bool checked = false;
  bool enabled = true;  // neither MF_GRAYED nor MF_DISABLED
};

// A menu that was shown: where, how, what it held, and how it ended.
struct ShownMenu {
  HWND owner = nullptr;
  POINT point{};
  UINT flags = 0;
  std::vector<ShownMenuItem> items;
  bool scripted = false;  // an answer was queued for it
  // The answer naming an item that could not be chosen (none, disabled, a
  // separator): the menu was dismissed.
  bool answerMissed = false;
  std::optional<UINT> chosen;  // the chosen item's identifier; none: dismissed
};
// Every menu shown since the last reset, oldest first.
std::vector<ShownMenu> ShownMenus();
// The menus that exist now (created and not destroyed), for leak checks.
std::size_t LiveMenuCount();
// Drops the queued answers and the record of shown menus.
void ResetMenuScript();

}  // namespace standin
