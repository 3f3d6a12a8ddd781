// Popup menus: items inserted and read back, check and enabled states, and
// TrackPopupMenu answered by the scripted user, with what the owner is told
// and what the user saw.
#include "platform/win32/window_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace standin::testing {
namespace {

class MenuTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    owner = Create("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(owner, nullptr);
  }

  // "&Open" 10, a separator, "Save &as..." 11 checked, "&Close" 12 grayed.
  HMENU FileMenu() {
    HMENU menu = CreatePopupMenu();
    EXPECT_NE(menu, nullptr);
    EXPECT_TRUE(AppendMenuA(menu, MF_STRING, 10, "&Open"));
    MENUITEMINFOA item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_TYPE;
    item.fType = MFT_SEPARATOR;
    EXPECT_TRUE(InsertMenuItemA(menu, 1, TRUE, &item));
    item.fMask = MIIM_TYPE | MIIM_ID | MIIM_STATE;
    item.fType = MFT_STRING;
    item.fState = MFS_CHECKED;
    item.wID = 11;
    char text[] = "Save &as...";
    item.dwTypeData = text;
    EXPECT_TRUE(InsertMenuItemA(menu, 2, TRUE, &item));
    EXPECT_TRUE(AppendMenuA(menu, MF_STRING | MF_GRAYED, 12, "&Close"));
    return menu;
  }

  HWND owner = nullptr;
};

TEST_F(MenuTest, ItemsReadBackAsInsertedByPositionAndByCommand) {
  HMENU menu = FileMenu();
  // Before the item with identifier 12, by command.
  ASSERT_TRUE(InsertMenuA(menu, 12, MF_BYCOMMAND | MF_STRING, 13, "&Print"));
  EXPECT_EQ(GetMenuItemCount(menu), 5);
  const UINT ids[] = {10, static_cast<UINT>(-1), 11, 13, 12};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GetMenuItemID(menu, i), ids[i]);
  }
  EXPECT_EQ(GetMenuItemID(menu, 5), static_cast<UINT>(-1));
  EXPECT_EQ(GetMenuState(menu, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuState(menu, 11, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(GetMenuState(menu, 12, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(menu, 99, MF_BYCOMMAND), static_cast<UINT>(-1));

  // Text: the size query, an exact fit and a cut, with a guard byte after.
  EXPECT_EQ(GetMenuStringA(menu, 11, nullptr, 0, MF_BYCOMMAND), 11);
  char buffer[13];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(GetMenuStringA(menu, 11, buffer, 12, MF_BYCOMMAND), 11);
  EXPECT_STREQ(buffer, "Save &as...");
  EXPECT_EQ(buffer[12], 'x');
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(GetMenuStringA(menu, 2, buffer, 5, MF_BYPOSITION), 4);
  EXPECT_STREQ(buffer, "Save");
  EXPECT_EQ(buffer[5], 'x');

  ASSERT_TRUE(DeleteMenu(menu, 0, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1));  // the separator is first now
  EXPECT_FALSE(DeleteMenu(menu, 10, MF_BYCOMMAND));
  EXPECT_TRUE(DestroyMenu(menu));
}

TEST_F(MenuTest, ACutTextNeverSplitsADoubleByteCharacter) {
  LanguageScope chinese(2052);
  HMENU menu = CreatePopupMenu();
  // "启用(&E)" in code page 936: two double-byte characters, then "(&E)".
  ASSERT_TRUE(AppendMenuA(menu, MF_STRING, 1, "\xc6\xf4\xd3\xc3(&E)"));
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(GetMenuStringA(menu, 1, buffer, 4, MF_BYCOMMAND), 2);
  EXPECT_STREQ(buffer, "\xc6\xf4");
  EXPECT_EQ(GetMenuStringA(menu, 1, buffer, 5, MF_BYCOMMAND), 4);
  EXPECT_STREQ(buffer, "\xc6\xf4\xd3\xc3");
  DestroyMenu(menu);
}

TEST_F(MenuTest, CheckAndEnableReturnThePreviousState) {
  HMENU menu = FileMenu();
  EXPECT_EQ(CheckMenuItem(menu, 10, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
  EXPECT_EQ(CheckMenuItem(menu, 0, MF_BYPOSITION | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  EXPECT_EQ(CheckMenuItem(menu, 99, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
  EXPECT_EQ(EnableMenuItem(menu, 12, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(menu, 12, MF_BYCOMMAND | MF_DISABLED), MF_ENABLED);
  EXPECT_EQ(GetMenuState(menu, 12, MF_BYCOMMAND), static_cast<UINT>(MF_DISABLED));
  EXPECT_EQ(EnableMenuItem(menu, 99, MF_BYCOMMAND | MF_GRAYED), -1);
  DestroyMenu(menu);
}

TEST_F(MenuTest, RefusesWhatItCannotInsertWithTheReason) {
  HMENU menu = CreatePopupMenu();
  char text[] = "x";
  struct Row {
    const char* name;
    UINT size;
    UINT mask;
    UINT type;
    UINT where;
    BOOL byPosition;
    DWORD error;
  };
  const Row rows[] = {
      {"no size", 0, MIIM_ID, MFT_STRING, 0, TRUE, ERROR_INVALID_PARAMETER},
      {"a size too large", sizeof(MENUITEMINFOA) + 4, MIIM_ID, MFT_STRING, 0, TRUE, ERROR_INVALID_PARAMETER},
      {"a submenu", sizeof(MENUITEMINFOA), MIIM_SUBMENU, MFT_STRING, 0, TRUE, ERROR_CALL_NOT_IMPLEMENTED},
      {"an owner-drawn item", sizeof(MENUITEMINFOA), MIIM_TYPE, MFT_OWNERDRAW, 0, TRUE, ERROR_CALL_NOT_IMPLEMENTED},
      {"before an identifier no item has", sizeof(MENUITEMINFOA), MIIM_TYPE | MIIM_ID, MFT_STRING, 77, FALSE,
       ERROR_INVALID_PARAMETER},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MENUITEMINFOA item{};
    item.cbSize = row.size;
    item.fMask = row.mask;
    item.fType = row.type;
    item.dwTypeData = text;
    SetLastError(kSentinel);
    EXPECT_FALSE(InsertMenuItemA(menu, row.where, row.byPosition, &item));
    EXPECT_EQ(GetLastError(), row.error);
    EXPECT_EQ(GetMenuItemCount(menu), 0);
  }
  // The older structure without hbmpItem is taken.
  MENUITEMINFOA item{};
  item.cbSize = offsetof(MENUITEMINFOA, hbmpItem);
  item.fMask = MIIM_TYPE | MIIM_ID;
  item.dwTypeData = text;
  item.wID = 5;
  EXPECT_TRUE(InsertMenuItemA(menu, 0, TRUE, &item));
  EXPECT_TRUE(DestroyMenu(menu));

  SetLastError(kSentinel);
  EXPECT_FALSE(AppendMenuA(menu, MF_STRING, 1, "gone"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  EXPECT_FALSE(IsMenu(menu));
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  EXPECT_FALSE(DestroyMenu(menu));
}

TEST_F(MenuTest, TheScriptedUserChoosesByTextOrIdentifierOnlyWhatCanBeChosen) {
  struct Row {
    const char* name;
    std::optional<MenuAnswer> answer;  // none queued
    UINT result;
    bool missed;
  };
  const Row rows[] = {
      {"by identifier", MenuAnswer::Id(11), 11, false},
      {"by text as shown", MenuAnswer::Text("Save &as..."), 11, false},
      {"by text without mnemonics, any case", MenuAnswer::Text("OPEN"), 10, false},
      {"a grayed item", MenuAnswer::Id(12), 0, true},
      {"an identifier no item has", MenuAnswer::Id(99), 0, true},
      {"a text no item has", MenuAnswer::Text("Quit"), 0, true},
      {"Escape", MenuAnswer::Dismiss(), 0, false},
      {"no answer", std::nullopt, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ResetMenuScript();
    if (row.answer) QueueMenuAnswer(*row.answer);
    HMENU menu = FileMenu();
    SetLastError(kSentinel);
    EXPECT_EQ(static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 40, 50, 0, owner, nullptr)), row.result);
    if (row.result == 0) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    }
    const std::vector<ShownMenu> shown = ShownMenus();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].scripted, row.answer.has_value());
    EXPECT_EQ(shown[0].answerMissed, row.missed);
    EXPECT_EQ(shown[0].chosen, row.result != 0 ? std::optional<UINT>(row.result) : std::nullopt);
    DestroyMenu(menu);
  }
}

TEST_F(MenuTest, WithoutReturnCmdTheChoiceIsPostedToTheOwnerAfterTheMenuCloses) {
  HMENU menu = FileMenu();
  for (UINT message : {WM_GETTEXT, WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}) recorder.Ignore(message);
  constexpr ExpectedMessage kChosen[] = {
      {"owner", WM_ENTERMENULOOP, kSent | kWParam, TRUE},
      {"owner", WM_INITMENUPOPUP, kSent},
      {"owner", WM_MENUSELECT, kSent | kWParam, MAKEWPARAM(10, 0)},
      {"owner", WM_MENUSELECT, kSent | kWParam | kLParam, MAKEWPARAM(0, 0xFFFF), 0},
      {"owner", WM_EXITMENULOOP, kSent | kWParam, TRUE},
      {"owner", WM_COMMAND, kPosted | kWParam | kLParam, 10, 0},
  };
  QueueMenuAnswer(MenuAnswer::Text("&Open"));
  recorder.Clear();
  EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTBUTTON, 40, 50, 0, owner, nullptr));
  RunPendingMessages();
  EXPECT_MESSAGES(recorder, kChosen);

  constexpr ExpectedMessage kDismissed[] = {
      {"owner", WM_ENTERMENULOOP, kSent | kWParam, TRUE},
      {"owner", WM_INITMENUPOPUP, kSent},
      {"owner", WM_MENUSELECT, kSent | kWParam | kLParam, MAKEWPARAM(0, 0xFFFF), 0},
      {"owner", WM_EXITMENULOOP, kSent | kWParam, TRUE},
  };
  recorder.Clear();
  SetLastError(kSentinel);
  EXPECT_FALSE(TrackPopupMenu(menu, 0, 40, 50, 0, owner, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  RunPendingMessages();
  EXPECT_MESSAGES(recorder, kDismissed);
  DestroyMenu(menu);
}

TEST_F(MenuTest, TheRecordIsTheMenuAsShownAfterTheOwnerPreparedIt) {
  HMENU menu = FileMenu();
  // The owner brings the menu up to date when it is about to be shown.
  recorder.SetAnswer([](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_INITMENUPOPUP) return std::nullopt;
    CheckMenuItem(reinterpret_cast<HMENU>(wParam), 10, MF_BYCOMMAND | MF_CHECKED);
    EnableMenuItem(reinterpret_cast<HMENU>(wParam), 12, MF_BYCOMMAND | MF_ENABLED);
    return 0;
  });
  QueueMenuAnswer(MenuAnswer::Id(12));
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTALIGN, 40, 50, 0, owner, nullptr), 12);
  const std::vector<ShownMenu> shown = ShownMenus();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].owner, owner);
  EXPECT_EQ(shown[0].point, (POINT{40, 50}));
  EXPECT_EQ(shown[0].flags, static_cast<UINT>(TPM_RETURNCMD | TPM_RIGHTALIGN));
  struct Seen {
    bool separator;
    UINT id;
    const char* text;
    bool checked;
    bool enabled;
  };
  const Seen expected[] = {
      {false, 10, "&Open", true, true},
      {true, 0, "", false, true},
      {false, 11, "Save &as...", true, true},
      {false, 12, "&Close", false, true},
  };
  ASSERT_EQ(shown[0].items.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const ShownMenuItem& item = shown[0].items[i];
    EXPECT_EQ(item.separator, expected[i].separator);
    EXPECT_EQ(item.id, expected[i].id);
    EXPECT_EQ(item.text, expected[i].text);
    EXPECT_EQ(item.checked, expected[i].checked);
    EXPECT_EQ(item.enabled, expected[i].enabled);
  }
  DestroyMenu(menu);
}

TEST_F(MenuTest, AMenuTakesTheMouseCaptureAndOnlyOneIsShownAtATime) {
  HMENU menu = FileMenu();
  SetCapture(owner);
  std::optional<BOOL> nested;
  DWORD nestedError = 0;
  recorder.SetAnswer([&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_INITMENUPOPUP) return std::nullopt;
    SetLastError(kSentinel);
    nested = TrackPopupMenu(reinterpret_cast<HMENU>(wParam), TPM_RETURNCMD, 0, 0, 0, hwnd, nullptr);
    nestedError = GetLastError();
    return 0;
  });
  QueueMenuAnswer(MenuAnswer::Id(10));
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 40, 50, 0, owner, nullptr), 10);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(nested, std::optional<BOOL>(FALSE));
  EXPECT_EQ(nestedError, static_cast<DWORD>(ERROR_POPUP_ALREADY_ACTIVE));

  recorder.SetAnswer(nullptr);
  SetLastError(kSentinel);
  EXPECT_FALSE(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  DestroyMenu(menu);
  SetLastError(kSentinel);
  EXPECT_FALSE(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
}

TEST_F(MenuTest, AResetDestroysTheMenusAndForgetsTheAnswers) {
  FileMenu();
  QueueMenuAnswer(MenuAnswer::Id(10));
  EXPECT_EQ(LiveMenuCount(), 1u);
  ResetWindowSystem();
  EXPECT_EQ(LiveMenuCount(), 0u);
  HWND fresh = CreateWindowExA(0, "STATIC", "fresh", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HMENU menu = FileMenu();
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, fresh, nullptr), 0);
  EXPECT_TRUE(ShownMenus().size() == 1 && !ShownMenus()[0].scripted);
  DestroyMenu(menu);
}

}  // namespace
}  // namespace standin::testing
