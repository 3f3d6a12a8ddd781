// ScopeStatusButton: pictures, click, menu and the remembered position.
#include "ui/scope_status_button.h"

#include <memory>
#include <string>
#include <type_traits>

#include "core/vistamere_app.h"
#include "host/host_environment.h"
#include "host/module_strings.h"

namespace vistamere {

namespace {

constexpr UINT kEnabledBitmap = 214;
constexpr UINT kDisabledBitmap = 215;
// The command name the button sends (the settings command's, which is also
// the options command's without its "-").
constexpr UINT kCommandNameText = 17;

struct MenuRow {
  UINT command;  // 0: a separator
  UINT text;
};

// The menu top to bottom; "Load at startup" only on AutoCAD itself.
constexpr MenuRow kMenuRows[] = {
    {kMenuExit, 26},
    {0, 0},
    {kMenuLoadAtStartup, 28},
    {kMenuEnabled, 30},
    {kMenuShowNested, 29},
    {kMenuPreservePrevious, 27},
    {0, 0},
    {kMenuSettingsDialog, 31},
};

// The menu texts, loaded on the first menu and kept.
const std::string& MenuText(UINT id) {
  static std::string s_texts[6];
  static bool s_loaded = false;
  if (!s_loaded) {
    for (UINT text = 26; text <= 31; ++text) s_texts[text - 26] = LoadModuleString(ModuleInstance(), text);
    s_loaded = true;
  }
  return s_texts[id - 26];
}

HBITMAP LoadModuleBitmap(UINT id) {
  ModuleResourceScope resources;
  return LoadBitmapA(ModuleInstance(), MAKEINTRESOURCEA(id));
}

bool HasCurrentDocument() {
  AcApDocManager* manager = acDocManagerPtr();
  return manager != nullptr && manager->curDocument() != nullptr;
}

struct MenuDeleter {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using OwnedMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;

}  // namespace

ScopeButtonBitmaps::ScopeButtonBitmaps() {
  disabled.reset(LoadModuleBitmap(kDisabledBitmap));
  enabled.reset(LoadModuleBitmap(kEnabledBitmap));
}

ScopeStatusButton::ScopeStatusButton(VistamereApp& app)
    : ScopeButtonBitmaps(), StatusBarButton(disabled.get(), ButtonStyle::kToggle, 0), m_app(app) {}

void ScopeStatusButton::ShowEnabled(bool isEnabled) {
  SetImage(isEnabled ? enabled.get() : disabled.get());
  if (HWND button = Window()) SendMessageA(button, BM_SETCHECK, isEnabled ? BST_CHECKED : BST_UNCHECKED, 0);
}

LRESULT ScopeStatusButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_RBUTTONDOWN) {
    ShowMenu(lParam);
    return 0;
  }
  if (message == WM_COMMAND && LOWORD(wParam) >= kMenuExit && LOWORD(wParam) <= kMenuSettingsDialog) {
    Carry(LOWORD(wParam));
    return 0;
  }
  return CallPreviousWindowProc(message, wParam, lParam);
}

int ScopeStatusButton::OnPositionChanged(int proposed) {
  // The position in force before this layout: a drag in progress is not
  // settled, and the proposal itself is written at the next layout.
  const int current = GetPosition();
  if (current != kPositionDragging && current != m_app.ButtonPosition()) m_app.SetButtonPosition(current);
  return proposed;
}

void ScopeStatusButton::OnClick() {
  if (!HasCurrentDocument()) {
    m_app.SetEnabled(!m_app.Enabled());
    return;
  }
  // The options command, transparently; Enter at its first prompt switches
  // the popup and hides it.
  SendCommandString((std::string("'_-") + LoadModuleString(kCommandNameText) + "\n\n").c_str());
}

void ScopeStatusButton::Carry(UINT command) {
  switch (command) {
    case kMenuLoadAtStartup: m_app.SetAutoLoad(!m_app.AutoLoad()); break;
    case kMenuEnabled: m_app.SetEnabled(!m_app.Enabled()); break;
    case kMenuPreservePrevious: m_app.SetInvasive(!m_app.Invasive()); break;
    case kMenuShowNested: m_app.SetDefaultShowNested(!m_app.DefaultShowNested()); break;
    case kMenuSettingsDialog:
      if (!HasCurrentDocument()) {
        m_app.RunSettingsDialog();
      } else {
        SendCommandString((std::string("'") + LoadModuleString(kCommandNameText) + "\n").c_str());
      }
      break;
    default: break;  // kMenuExit only closes the menu.
  }
}

void ScopeStatusButton::ShowMenu(LPARAM point) {
  OwnedMenu menu(CreatePopupMenu());
  if (menu == nullptr) return;
  const bool onAutoCAD = IsProductAutoCAD();
  UINT position = 0;
  for (const MenuRow& row : kMenuRows) {
    if (row.command == kMenuLoadAtStartup && !onAutoCAD) continue;
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    if (row.command == 0) {
      item.fMask = MIIM_TYPE;
      item.fType = MFT_SEPARATOR;
    } else {
      bool checked = false;
      switch (row.command) {
        case kMenuLoadAtStartup: checked = m_app.AutoLoad(); break;
        case kMenuEnabled: checked = m_app.Enabled(); break;
        case kMenuShowNested: checked = m_app.DefaultShowNested(); break;
        case kMenuPreservePrevious: checked = !m_app.Invasive(); break;
        default: break;
      }
      item.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE;
      item.fType = MFT_STRING;
      item.fState = checked ? MFS_CHECKED : 0;
      item.wID = row.command;
      item.dwTypeData = const_cast<char*>(MenuText(row.text).c_str());
    }
    InsertMenuItemA(menu.get(), position++, TRUE, &item);
  }
  POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
  ClientToScreen(Window(), &at);
  // The choice comes back to WindowProc as WM_COMMAND.
  TrackPopupMenu(menu.get(), TPM_RIGHTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, Window(), nullptr);
}

}  // namespace vistamere
