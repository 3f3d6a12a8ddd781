// The dialog manager: templates in dialog units, the modal loop and its
// scripted user, Enter/Escape and the default button, Tab, arrows and
// mnemonics, F1, and the item functions.
#include "platform/win32/gdi_test_support.h"

#include "win32/dialog.h"
#include "win32/module.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace gdi_test;
using standin::testing::WindowRectOf;
using standin::DialogAction;

constexpr int kName = 10;
constexpr int kWrap = 11;
constexpr int kDisabled = 12;
constexpr int kApply = 13;
constexpr int kMore = 14;

// What the options dialog's procedure saw.
struct Seen {
  std::vector<int> commands;  // WM_COMMAND ids with BN_CLICKED
  std::vector<int> helpIds;   // WM_HELP control ids
  bool endsOnCancel = true;
  HWND owner = nullptr;
  bool ownerDisabledAtInit = false;
  std::string nameAtOk;
};
Seen* s_seen = nullptr;

INT_PTR CALLBACK OptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      s_seen->ownerDisabledAtInit = s_seen->owner != nullptr && !IsWindowEnabled(s_seen->owner);
      if (lParam != 0) SetDlgItemTextA(dialog, kName, reinterpret_cast<const char*>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      s_seen->commands.push_back(LOWORD(wParam));
      if (LOWORD(wParam) == IDOK) {
        char name[64] = {};
        GetDlgItemTextA(dialog, kName, name, sizeof name);
        s_seen->nameAtOk = name;
        EndDialog(dialog, IDOK);
      } else if (LOWORD(wParam) == IDCANCEL && s_seen->endsOnCancel) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    case WM_HELP:
      s_seen->helpIds.push_back(reinterpret_cast<HELPINFO*>(lParam)->iCtrlId);
      return TRUE;
    default:
      return FALSE;
  }
}

class DialogTest : public GdiWindowTest {
 protected:
  void SetUp() override {
    GdiWindowTest::SetUp();
    standin::ResetDialogs();
    s_seen = &m_seen;
    m_owner = CreateWindowExA(0, kClass, "Main", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 50, 600, 400, nullptr,
                              nullptr, TestInstance(), nullptr);
    m_seen.owner = m_owner;
  }
  void TearDown() override {
    standin::ResetDialogs();
    s_seen = nullptr;
    GdiWindowTest::TearDown();
  }

  INT_PTR RunOptions(std::vector<DialogAction> actions, const char* name = nullptr) {
    standin::QueueDialogAnswer(std::move(actions));
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(700), m_owner, OptionsProc,
                           reinterpret_cast<LPARAM>(name));
  }
  static const standin::DialogItemSnapshot* Item(const std::vector<standin::DialogItemSnapshot>& items, int id) {
    for (const auto& item : items)
      if (item.id == id) return &item;
    return nullptr;
  }

  Seen m_seen;
  HWND m_owner = nullptr;
};

TEST_F(DialogTest, AModalRunDisablesTheOwnerAndReturnsWhatEndDialogWasGiven) {
  EXPECT_EQ(RunOptions({DialogAction::SetText(kName, "report"), DialogAction::Enter()}, "draft"), IDOK);
  EXPECT_TRUE(m_seen.ownerDisabledAtInit);
  EXPECT_EQ(m_seen.nameAtOk, "report");
  EXPECT_TRUE(IsWindowEnabled(m_owner));
  EXPECT_EQ(GetActiveWindow(), m_owner);

  const auto events = standin::DialogEvents();
  ASSERT_EQ(events.size(), 1u);
  const standin::DialogEvent& e = events[0];
  EXPECT_EQ(e.caption, "Options");
  EXPECT_TRUE(e.scripted);
  EXPECT_EQ(e.actionsRun, 2u);
  EXPECT_FALSE(e.escapedByDefault);
  EXPECT_EQ(e.result, IDOK);
  // As the user first saw it: the text WM_INITDIALOG set, the focus on the
  // first tab stop.
  ASSERT_NE(Item(e.opened, kName), nullptr);
  EXPECT_EQ(Item(e.opened, kName)->text, "draft");
  EXPECT_TRUE(Item(e.opened, IDOK)->focused);
  EXPECT_EQ(Item(e.closed, kName)->text, "report");
}

TEST_F(DialogTest, TheUsersActionsPressTheButtonsTheyName) {
  struct Row {
    const char* name;
    std::vector<DialogAction> actions;
    std::vector<int> commands;
    INT_PTR result;
    bool escapedByDefault;
    const char* failedAction;
  };
  const Row kRows[] = {
      {"enter on the edit presses the default button", {DialogAction::Focus(kName), DialogAction::Enter()}, {IDOK},
       IDOK, false, ""},
      {"enter on a push button presses that one",
       {DialogAction::Focus(kApply), DialogAction::Enter(), DialogAction::Escape()}, {kApply, IDCANCEL}, IDCANCEL,
       false, ""},
      {"escape cancels", {DialogAction::Escape()}, {IDCANCEL}, IDCANCEL, false, ""},
      {"a caption names a button without its ampersand", {DialogAction::ClickOn("Apply"), DialogAction::Escape()},
       {kApply, IDCANCEL}, IDCANCEL, false, ""},
      {"a doubled ampersand is one", {DialogAction::ClickOn("More & less"), DialogAction::Escape()},
       {kMore, IDCANCEL}, IDCANCEL, false, ""},
      {"checking a checked box does not click it again",
       {DialogAction::Check(kWrap, true), DialogAction::Check(kWrap, true), DialogAction::Escape()},
       {kWrap, IDCANCEL}, IDCANCEL, false, ""},
      {"a disabled control takes no click", {DialogAction::Click(kDisabled), DialogAction::Escape()}, {IDCANCEL},
       IDCANCEL, false, ""},
      {"with the answer used up the user presses escape", {DialogAction::Click(kApply)}, {kApply, IDCANCEL},
       IDCANCEL, true, ""},
      {"a missing item stops the answer", {DialogAction::Click(99), DialogAction::Click(kApply)}, {IDCANCEL},
       IDCANCEL, true, "click 99"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    standin::ResetDialogs();
    m_seen.commands.clear();
    EXPECT_EQ(RunOptions(row.actions), row.result);
    EXPECT_EQ(m_seen.commands, row.commands);
    const auto events = standin::DialogEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].escapedByDefault, row.escapedByDefault);
    EXPECT_EQ(events[0].failedAction, row.failedAction);
    EXPECT_EQ(Item(events[0].closed, kDisabled)->check, static_cast<UINT>(BST_UNCHECKED));
    EXPECT_TRUE(IsWindowEnabled(m_owner));
  }
}

TEST_F(DialogTest, AnUnansweredDialogIsCancelledAndOneIgnoringEscapeIsEnded) {
  EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(700), m_owner, OptionsProc, 0), IDCANCEL);
  ASSERT_EQ(standin::DialogEvents().size(), 1u);
  EXPECT_FALSE(standin::DialogEvents()[0].scripted);
  EXPECT_TRUE(standin::DialogEvents()[0].escapedByDefault);
  EXPECT_FALSE(standin::DialogEvents()[0].forced);

  m_seen.endsOnCancel = false;
  EXPECT_EQ(RunOptions({DialogAction::Click(kApply)}), IDCANCEL);
  ASSERT_EQ(standin::DialogEvents().size(), 2u);
  EXPECT_TRUE(standin::DialogEvents()[1].forced);
  EXPECT_TRUE(IsWindowEnabled(m_owner));
  EXPECT_FALSE(IsWindow(FindWindowA("#32770", "Options")));
}

TEST_F(DialogTest, F1AsksForHelpAboutTheFocusedControl) {
  RunOptions({DialogAction::Focus(kWrap), DialogAction::Help(), DialogAction::Focus(kName), DialogAction::Help()});
  EXPECT_EQ(m_seen.helpIds, (std::vector<int>{kWrap, kName}));
}

TEST_F(DialogTest, ControlsArePlacedInDialogUnitsOfTheTemplateFont) {
  HWND small = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(700), m_owner, OptionsProc, 0);
  HWND big = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(701), m_owner, OptionsProc, 0);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(big, nullptr);
  struct Row {
    const char* name;
    HWND dialog;
    int id;
    RECT units;
  };
  const Row kRows[] = {
      {"client area", small, 0, {0, 0, 200, 100}},
      {"OK", small, IDOK, {140, 7, 190, 21}},
      {"edit", small, kName, {40, 7, 130, 19}},
      {"check box", small, kWrap, {7, 27, 107, 37}},
      {"big client area", big, 0, {0, 0, 200, 100}},
      {"big edit", big, kName, {40, 7, 130, 19}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    RECT expected = row.units;
    ASSERT_TRUE(MapDialogRect(row.dialog, &expected));
    RECT actual{};
    if (row.id == 0) {
      GetClientRect(row.dialog, &actual);
    } else {
      HWND item = GetDlgItem(row.dialog, row.id);
      GetWindowRect(item, &actual);
      MapWindowPoints(nullptr, row.dialog, reinterpret_cast<LPPOINT>(&actual), 2);
    }
    EXPECT_EQ(actual, expected);
  }
  // The units follow the font: twice the points, about twice the pixels.
  RECT smallUnit{0, 0, 400, 800};
  RECT bigUnit{0, 0, 400, 800};
  MapDialogRect(small, &smallUnit);
  MapDialogRect(big, &bigUnit);
  EXPECT_GT(smallUnit.right, 400) << "an 8-point character is wider than 4 pixels";
  EXPECT_NEAR(static_cast<double>(bigUnit.right) / smallUnit.right, 2.0, 0.35);
  EXPECT_NEAR(static_cast<double>(bigUnit.bottom) / smallUnit.bottom, 2.0, 0.35);

  // DS_MODALFRAME gives the modal frame; the position is in dialog units
  // from the owner's client origin, DS_CENTER centres on the owner.
  EXPECT_NE(GetWindowLongA(small, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0);
  RECT origin{10, 20, 10, 20};
  MapDialogRect(small, &origin);
  POINT ownerClient{0, 0};
  ClientToScreen(m_owner, &ownerClient);
  RECT smallRect = WindowRectOf(small);
  EXPECT_EQ(smallRect.left, ownerClient.x + origin.left);
  EXPECT_EQ(smallRect.top, ownerClient.y + origin.top);
  const RECT ownerRect = WindowRectOf(m_owner);
  const RECT bigRect = WindowRectOf(big);
  EXPECT_LE(std::abs((bigRect.left + bigRect.right) - (ownerRect.left + ownerRect.right)), 1);
  EXPECT_LE(std::abs((bigRect.top + bigRect.bottom) - (ownerRect.top + ownerRect.bottom)), 1);
  DestroyWindow(small);
  DestroyWindow(big);
}

class ModelessDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    m_dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(700), m_owner, OptionsProc, 0);
    ASSERT_NE(m_dialog, nullptr);
    ShowWindow(m_dialog, SW_SHOW);
    SetActiveWindow(m_dialog);
  }
  void TearDown() override {
    if (IsWindow(m_dialog)) DestroyWindow(m_dialog);
    DialogTest::TearDown();
  }
  // Offers a key message for the focused control to the dialog manager.
  void Key(UINT message, WPARAM key) {
    MSG msg{};
    msg.hwnd = GetFocus();
    msg.message = message;
    msg.wParam = key;
    EXPECT_TRUE(IsDialogMessageA(m_dialog, &msg));
  }
  int FocusId() const { return GetDlgCtrlID(GetFocus()); }
  bool IsDefault(int id) const {
    return (GetWindowLongA(GetDlgItem(m_dialog, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  }

  HWND m_dialog = nullptr;
};

TEST_F(ModelessDialogTest, TabArrowsAndMnemonicsMoveTheFocusAndTheDefaultButtonFollows) {
  ASSERT_EQ(FocusId(), IDOK);
  struct Step {
    const char* name;
    UINT message;
    WPARAM key;
    int focus;
    int defaultButton;
    std::vector<int> commands;
  };
  const Step kSteps[] = {
      {"tab to Cancel, which becomes the default", WM_KEYDOWN, VK_TAB, IDCANCEL, IDCANCEL, {}},
      {"tab skips the label", WM_KEYDOWN, VK_TAB, kName, IDOK, {}},
      {"typed letters go to the edit, not to a mnemonic", WM_CHAR, 'a', kName, IDOK, {}},
      {"tab to the check box", WM_KEYDOWN, VK_TAB, kWrap, IDOK, {}},
      {"tab skips the disabled box", WM_KEYDOWN, VK_TAB, kApply, kApply, {}},
      {"a letter on a button is a mnemonic", WM_CHAR, 'w', kWrap, IDOK, {kWrap}},
      {"arrows stay in the group and skip the disabled box", WM_KEYDOWN, VK_DOWN, kApply, kApply, {}},
      {"alt and the label's letter go to the next control", WM_SYSCHAR, 'N', kName, IDOK, {}},
      {"a mnemonic after a doubled ampersand", WM_SYSCHAR, 'r', kMore, kMore, {kMore}},
      {"tab wraps to the first", WM_KEYDOWN, VK_TAB, IDOK, IDOK, {}},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    m_seen.commands.clear();
    Key(step.message, step.key);
    EXPECT_EQ(FocusId(), step.focus);
    for (int id : {IDOK, IDCANCEL, kApply, kMore}) EXPECT_EQ(IsDefault(id), id == step.defaultButton) << id;
    EXPECT_EQ(m_seen.commands, step.commands);
  }
  EXPECT_EQ(IsDlgButtonChecked(m_dialog, kWrap), static_cast<UINT>(BST_CHECKED));
  char name[8] = {};
  GetDlgItemTextA(m_dialog, kName, name, sizeof name);
  EXPECT_STREQ(name, "a");
  EXPECT_EQ(GetNextDlgTabItem(m_dialog, GetDlgItem(m_dialog, IDOK), TRUE), GetDlgItem(m_dialog, kMore));
}

TEST_F(ModelessDialogTest, DefaultIdAndCloseBox) {
  EXPECT_EQ(SendMessageA(m_dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  SendMessageA(m_dialog, DM_SETDEFID, kApply, 0);
  SetFocus(GetDlgItem(m_dialog, kName));
  Key(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(m_seen.commands, (std::vector<int>{kApply}));
  // The close box is Cancel, posted.
  SendMessageA(m_dialog, WM_CLOSE, 0, 0);
  standin::RunPendingMessages();
  EXPECT_EQ(m_seen.commands, (std::vector<int>{kApply, IDCANCEL}));
}

TEST_F(ModelessDialogTest, ItemIntegersReadAsTyped) {
  struct Row {
    const char* name;
    const char* text;
    BOOL isSigned;
    UINT value;
    BOOL translated;
  };
  constexpr Row kRows[] = {
      {"plain", "500", FALSE, 500, TRUE},
      {"leading and trailing blanks", "  42 ", FALSE, 42, TRUE},
      {"negative signed", "-5", TRUE, static_cast<UINT>(-5), TRUE},
      {"negative unsigned", "-5", FALSE, 0, FALSE},
      {"trailing letter", "4x", FALSE, 0, FALSE},
      {"empty", "", FALSE, 0, FALSE},
      {"blanks only", "   ", TRUE, 0, FALSE},
      {"sign only", "-", TRUE, 0, FALSE},
      {"unsigned maximum", "4294967295", FALSE, UINT_MAX, TRUE},
      {"past unsigned maximum", "4294967296", FALSE, 0, FALSE},
      {"signed maximum", "2147483647", TRUE, INT_MAX, TRUE},
      {"past signed maximum", "2147483648", TRUE, 0, FALSE},
      {"signed minimum", "-2147483648", TRUE, static_cast<UINT>(INT_MIN), TRUE},
      {"a long number", "123456789012345678901234567890", FALSE, 0, FALSE},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    SetDlgItemTextA(m_dialog, kName, row.text);
    BOOL translated = static_cast<BOOL>(kSentinel);
    EXPECT_EQ(GetDlgItemInt(m_dialog, kName, &translated, row.isSigned), row.value);
    EXPECT_EQ(translated, row.translated);
  }
  BOOL translated = TRUE;
  EXPECT_EQ(GetDlgItemInt(m_dialog, 99, &translated, FALSE), 0u);
  EXPECT_FALSE(translated);

  SetDlgItemInt(m_dialog, kName, static_cast<UINT>(-7), TRUE);
  char text[5] = {'x', 'x', 'x', 'x', '#'};
  EXPECT_EQ(GetDlgItemTextA(m_dialog, kName, text, 4), 2u);
  EXPECT_STREQ(text, "-7");
  SetDlgItemInt(m_dialog, kName, 4000000000u, FALSE);
  EXPECT_EQ(GetDlgItemTextA(m_dialog, kName, text, 4), 3u) << "cut to the buffer";
  EXPECT_STREQ(text, "400");
  EXPECT_EQ(text[4], '#');
  EXPECT_EQ(GetDlgItemTextA(m_dialog, 99, text, 4), 0u);
  EXPECT_STREQ(text, "");

  EXPECT_TRUE(CheckDlgButton(m_dialog, kWrap, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(m_dialog, kWrap), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(SendDlgItemMessageA(m_dialog, kWrap, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_FALSE(CheckDlgButton(m_dialog, 99, BST_CHECKED));
}

TEST_F(DialogTest, BadTemplatesAndOwnersFail) {
  SetLastError(kSentinel);
  EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(999), m_owner, OptionsProc, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(700), reinterpret_cast<HWND>(0x7777),
                            OptionsProc, 0),
            0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  // The extended form starts with version 1 and 0xFFFF.
  const WORD extended[16] = {1, 0xFFFF};
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(extended), m_owner, OptionsProc, 0),
            -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_FALSE(EndDialog(m_owner, 1));
  EXPECT_TRUE(standin::DialogEvents().empty());
  EXPECT_TRUE(IsWindowEnabled(m_owner));
}

}  // namespace
