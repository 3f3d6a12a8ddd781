// The Vistamere command's settings dialog as a user meets it in the host:
// what it shows, what OK, Cancel and the font chooser change in the
// settings and the registry, the refused timer, help, and the remembered
// position.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scenario/module_scenario.h"
#include "win32/commdlg.h"
#include "win32/dialog.h"
#include "win32/help.h"
#include "win32/hook.h"
#include "win32/locale.h"
#include "win32/message_box.h"
#include "win32/system_metrics.h"

namespace hover_test {
namespace {

using standin::DialogAction;
using standin::DialogEvent;
using standin::DialogItemSnapshot;

constexpr const char* kDialogPath = "Software\\Quorvane\\Vistamere\\3.0\\Dialogs\\VistamereSettings";
constexpr int kOk = 1016;
constexpr int kHelp = 1017;
constexpr int kEnabled = 1018;
constexpr int kTimer = 1002;
constexpr int kFont = 1003;
constexpr int kFontCaption = 1004;
constexpr int kNested = 1022;
constexpr int kPreserve = 1021;
constexpr int kShowButton = 1020;
constexpr int kLoadAtStartup = 1019;

LOGFONTA Font(LONG height, const char* face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

class SettingsDialog : public ModuleScenario {
 protected:
  void SetUp() override {
    ModuleScenario::SetUp();
    ResetAnswers();
  }
  void TearDown() override {
    ResetAnswers();
    ModuleScenario::TearDown();
  }
  static void ResetAnswers() {
    standin::ResetDialogs();
    standin::ResetMessageBoxes();
    standin::ResetHelpRequests();
    standin::ResetFontDialog();
  }
  bool Full() const { return IsFullProduct(GetParam()); }

  // Types Vistamere with the user's answer to the dialog queued; the
  // dialog's record.
  DialogEvent Run(std::vector<DialogAction> actions) {
    const std::size_t before = standin::DialogEvents().size();
    standin::QueueDialogAnswer(std::move(actions));
    Type("Vistamere\n");
    const auto events = standin::DialogEvents();
    EXPECT_EQ(events.size(), before + 1) << "one dialog per command";
    return events.empty() ? DialogEvent{} : events.back();
  }
  static const DialogItemSnapshot& Item(const std::vector<DialogItemSnapshot>& items, int id) {
    static const DialogItemSnapshot kMissing{};
    for (const auto& item : items)
      if (item.id == id) return item;
    ADD_FAILURE() << "no control " << id;
    return kMissing;
  }
  std::string StoredPosition() const { return ReadStored(HKEY_CURRENT_USER, kDialogPath, "Position").AsString(); }
};

TEST_P(SettingsDialog, OpensWithTheTemplateAndTheCurrentSettings) {
  StoreDword(HKEY_CURRENT_USER, kSettingsPath, "TimerInterval", 750);
  StoreDword(HKEY_CURRENT_USER, kSettingsPath, "Invasive", 0);
  StoreDword(HKEY_CURRENT_USER, kSettingsPath, "AutoLoad", 0);
  StoreDword(HKEY_CURRENT_USER, kSettingsPath, "FontHeight", static_cast<DWORD>(-13));
  Load();
  const DialogEvent e = Run({});
  EXPECT_EQ(e.caption, "Vistamere(tm) Settings");
  EXPECT_EQ(e.owner, adsw_acadMainWnd());
  EXPECT_TRUE(e.escapedByDefault) << "nobody answered: Escape";
  const DWORD styles = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  EXPECT_EQ(e.style & styles, styles);
  // The modal frame, and the caption's question mark of context help.
  EXPECT_EQ(e.exStyle & (WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP),
            static_cast<DWORD>(WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP));

  // The template: texts, kinds and rectangles in dialog units of the
  // template font (derived from the widest control; rounding allows 1 pixel).
  // A 13-pixel font is 10 points at 96 pixels per inch.
  struct Row {
    int id;
    const char* text;
    DWORD kind;  // the style bits of the control's kind
    DWORD kindMask;
    RECT units;  // x, y, cx, cy
  };
  const Row kRows[] = {
      {kOk, "OK", BS_DEFPUSHBUTTON, 0xF, {189, 7, 50, 14}},
      {IDCANCEL, "Cancel", BS_PUSHBUTTON, 0xF, {189, 27, 50, 14}},
      {kHelp, "Help...", BS_PUSHBUTTON, 0xF, {189, 47, 50, 14}},
      {kEnabled, "&Enable Vistamere popup window", BS_AUTOCHECKBOX, 0xF, {14, 12, 160, 10}},
      {kTimer, "750", ES_AUTOHSCROLL, ES_AUTOHSCROLL, {71, 30, 36, 12}},
      {kFont, "&Font...", BS_PUSHBUTTON, 0xF, {14, 52, 50, 14}},
      {kFontCaption, "Arial (10 pt)", SS_LEFT, SS_TYPEMASK, {68, 56, 105, 8}},
      {kNested, "Show &nested objects by default", BS_AUTOCHECKBOX, 0xF, {14, 75, 160, 10}},
      {kPreserve, "&Preserve 'Previous' selection set", BS_AUTOCHECKBOX, 0xF, {14, 89, 160, 10}},
      {kShowButton, "&Display Vistamere button in AutoCAD status bar", BS_AUTOCHECKBOX, 0xF, {7, 109, 232, 10}},
      {kLoadAtStartup, "&Load Vistamere automatically when AutoCAD starts", BS_AUTOCHECKBOX, 0xF, {7, 123, 232, 10}},
  };
  const RECT wide = Item(e.opened, kShowButton).rect;
  const double perUnitX = (wide.right - wide.left) / 232.0;
  const double perUnitY = (wide.bottom - wide.top) / 10.0;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.text);
    const DialogItemSnapshot& item = Item(e.opened, row.id);
    EXPECT_EQ(item.text, row.text);
    EXPECT_EQ(item.style & row.kindMask, row.kind);
    EXPECT_EQ((item.style & WS_TABSTOP) != 0, row.id != kFontCaption);
    EXPECT_NEAR(item.rect.left, row.units.left * perUnitX, 1.5);
    EXPECT_NEAR(item.rect.top, row.units.top * perUnitY, 1.5);
    EXPECT_NEAR(item.rect.right - item.rect.left, row.units.right * perUnitX, 1.5);
    EXPECT_NEAR(item.rect.bottom - item.rect.top, row.units.bottom * perUnitY, 1.5);
  }
  EXPECT_EQ(Item(e.opened, kTimer).style & WS_BORDER, static_cast<DWORD>(WS_BORDER));
  // The settings: enabled, not nested, preserving (Invasive 0), button
  // shown, not loading at start-up; only AutoCAD lets the user change that.
  EXPECT_EQ(Item(e.opened, kEnabled).check, 1u);
  EXPECT_EQ(Item(e.opened, kNested).check, 0u);
  EXPECT_EQ(Item(e.opened, kPreserve).check, 1u);
  EXPECT_EQ(Item(e.opened, kShowButton).check, 1u);
  EXPECT_EQ(Item(e.opened, kLoadAtStartup).check, 0u);
  EXPECT_EQ(Item(e.opened, kLoadAtStartup).enabled, Full());
  // Escape changed nothing.
  EXPECT_EQ(Stored("TimerInterval").AsDword(), 750u);
  EXPECT_EQ(Stored("Invasive").AsDword(), 0u);
  EXPECT_TRUE(IsWindowEnabled(adsw_acadMainWnd()));
}

TEST_P(SettingsDialog, OkAppliesEachFieldToItsSetting) {
  struct Row {
    const char* name;
    DialogAction action;
    const char* setting;
    DWORD stored;
  };
  const Row kRows[] = {
      {"enabled off", DialogAction::Check(kEnabled, false), "Enabled", 0},
      {"timer", DialogAction::SetText(kTimer, "750"), "TimerInterval", 750},
      {"timer at its upper limit", DialogAction::SetText(kTimer, "32767"), "TimerInterval", 32767},
      {"timer at zero", DialogAction::SetText(kTimer, " 0 "), "TimerInterval", 0},
      {"nested on", DialogAction::Check(kNested, true), "DefaultShowNested", 1},
      {"preserve on is not invasive", DialogAction::Check(kPreserve, true), "Invasive", 0},
      {"button off", DialogAction::Check(kShowButton, false), "ShowButton", 0},
      // On LT the box is disabled: the click does nothing.
      {"load at start-up off", DialogAction::Check(kLoadAtStartup, false), "AutoLoad", Full() ? 0u : 1u},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    StartOver();
    ResetAnswers();
    Load();
    const DialogEvent e = Run({row.action, DialogAction::Click(kOk)});
    EXPECT_FALSE(e.escapedByDefault);
    EXPECT_EQ(Stored(row.setting).AsDword(), row.stored);
    // The others keep their defaults.
    if (std::strcmp(row.setting, "Enabled") != 0) {
      EXPECT_EQ(Stored("Enabled").AsDword(), 1u);
    }
    if (std::strcmp(row.setting, "TimerInterval") != 0) {
      EXPECT_EQ(Stored("TimerInterval").AsDword(), 500u);
    }
  }
  // The application took them too: Enter (the default button) and the
  // settings list.
  StartOver();
  ResetAnswers();
  Load();
  Run({DialogAction::SetText(kTimer, "650"), DialogAction::Check(kNested, true), DialogAction::Enter()});
  EXPECT_EQ(Settings(), "(650 1 0 1 1 1 -1)");
}

TEST_P(SettingsDialog, AnInvalidTimerIsRefusedWithTheFrameworksMessageAndNothingChanges) {
  struct Row {
    const char* name;
    const char* typed;
    const char* message;
  };
  constexpr Row kRows[] = {
      {"above the range", "40000", "Please enter an integer between 0 and 32767."},
      {"just above", "32768", "Please enter an integer between 0 and 32767."},
      {"negative", "-1", "Please enter an integer between 0 and 32767."},
      {"not a number", "5oo", "Please enter an integer."},
      {"empty", "", "Please enter an integer."},
      {"beyond any integer", "99999999999999999999", "Please enter an integer."},
  };
  Load();
  const DWORD storedTimer = Stored("TimerInterval").AsDword();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    ResetAnswers();
    const DialogEvent e =
        Run({DialogAction::Check(kEnabled, false), DialogAction::SetText(kTimer, row.typed), DialogAction::Click(kOk)});
    ASSERT_TRUE(standin::LastMessageBox().has_value());
    EXPECT_EQ(standin::LastMessageBox()->text, row.message);
    EXPECT_EQ(standin::MessageBoxEvents().size(), 1u);
    // The dialog stayed open with the focus on the timer, until Escape.
    EXPECT_TRUE(e.escapedByDefault);
    EXPECT_EQ(e.result, IDCANCEL);
    EXPECT_TRUE(Item(e.closed, kTimer).focused);
    EXPECT_EQ(Stored("TimerInterval").AsDword(), storedTimer);
    EXPECT_EQ(Stored("Enabled").AsDword(), 1u);
    EXPECT_EQ(Settings(), "(500 1 0 1 1 0 -1)");
  }
}

TEST_P(SettingsDialog, TheFontChooserChangesThePopupOnlyOnOk) {
  Load();
  const LOGFONTA courier = Font(-16, "Courier New");
  standin::QueueFontDialogAnswer(courier);
  DialogEvent e = Run({DialogAction::Click(kFont), DialogAction::Escape()});
  ASSERT_EQ(standin::FontDialogEvents().size(), 1u);
  EXPECT_STREQ(standin::FontDialogEvents()[0].initial.lfFaceName, "Arial");
  EXPECT_EQ(Item(e.closed, kFontCaption).text, "Courier New (12 pt)");
  EXPECT_EQ(Stored("FontTypeface").AsString(), "Arial") << "Cancel drops the chosen font";
  LOGFONTA used{};
  GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(session().Popup(), WM_GETFONT, 0, 0)), sizeof used, &used);
  EXPECT_STREQ(used.lfFaceName, "Arial");

  standin::QueueFontDialogAnswer(courier);
  e = Run({DialogAction::ClickOn("Font..."), DialogAction::Click(kOk)});
  EXPECT_EQ(Stored("FontTypeface").AsString(), "Courier New");
  EXPECT_EQ(static_cast<LONG>(Stored("FontHeight").AsDword()), -16);
  standin::RunPendingMessages();
  GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(session().Popup(), WM_GETFONT, 0, 0)), sizeof used, &used);
  EXPECT_STREQ(used.lfFaceName, "Courier New");
}

TEST_P(SettingsDialog, TheFontChooserKeepsTheUsersOtherChanges) {
  Load();
  standin::QueueFontDialogCancel();
  const DialogEvent e = Run({DialogAction::Check(kNested, true), DialogAction::SetText(kTimer, "900"),
                             DialogAction::Click(kFont), DialogAction::Click(kOk)});
  EXPECT_EQ(standin::FontDialogEvents().size(), 1u);
  EXPECT_EQ(Item(e.closed, kNested).check, 1u);
  EXPECT_EQ(Stored("DefaultShowNested").AsDword(), 1u);
  EXPECT_EQ(Stored("TimerInterval").AsDword(), 900u);
  EXPECT_EQ(Stored("FontTypeface").AsString(), "Arial");
}

TEST_P(SettingsDialog, HelpOpensTheDialogsTopicInTheModulesHelpFile) {
  Load();
  struct Row {
    const char* name;
    DialogAction action;
  };
  const Row kRows[] = {
      {"the Help button", DialogAction::Click(kHelp)},
      {"F1 on a control", DialogAction::Help()},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    standin::ResetHelpRequests();
    Run({DialogAction::Focus(kNested), row.action, DialogAction::Escape()});
    const auto requests = standin::HelpRequests();
    ASSERT_EQ(requests.size(), 1u) << "F1 gives no second, control help request";
    EXPECT_EQ(requests[0].command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(requests[0].data, 500u);
    EXPECT_EQ(requests[0].owner, adsw_acadMainWnd());
    const std::string module = GetParam().path;
    EXPECT_EQ(requests[0].file, module.substr(0, module.rfind('/') + 1) + "Vistam.hlp");
  }
}

TEST_P(SettingsDialog, HelpOnAControlOpensItsTopicInAPopup) {
  Load();
  Run({DialogAction::HelpOn(kTimer), DialogAction::HelpOn(kNested), DialogAction::Escape()});
  const auto requests = standin::HelpRequests();
  ASSERT_EQ(requests.size(), 2u);
  for (std::size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(requests[i].command, static_cast<UINT>(HELP_CONTEXTPOPUP));
    EXPECT_EQ(requests[i].owner, adsw_acadMainWnd());
  }
  EXPECT_EQ(requests[0].data, static_cast<ULONG_PTR>(kTimer));
  EXPECT_EQ(requests[1].data, static_cast<ULONG_PTR>(kNested));
}

TEST_P(SettingsDialog, TheStoredPositionPlacesTheDialog) {
  Load();
  const RECT centred = Run({}).rect;
  const int width = centred.right - centred.left;
  const int height = centred.bottom - centred.top;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  struct Row {
    const char* name;
    const char* stored;
    LONG left;  // -1: centred
    LONG top;
  };
  const Row kRows[] = {
      {"two numbers", "300,200", 300, 200},
      {"blanks before the numbers", " 40, 30", 40, 30},
      {"no comma", "300", -1, -1},
      {"the comma first", ",200", -1, -1},
      {"empty", "", -1, -1},
      {"letters read as zero", "x,y", 0, 0},
      // Out of the screen: moved back inside it.
      {"past the right and bottom", "5000,4000", screenWidth - width, screenHeight - height},
      {"left of and above the screen", "-300,-20", 0, 0},
      {"beyond any integer", "99999999999999999999,-99999999999999999999", screenWidth - width, 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    StoreString(HKEY_CURRENT_USER, kDialogPath, "Position", row.stored);
    const RECT rect = Run({}).rect;
    EXPECT_EQ(rect.left, row.left < 0 ? centred.left : row.left);
    EXPECT_EQ(rect.top, row.top < 0 ? centred.top : row.top);
    EXPECT_EQ(rect.right - rect.left, width);
    // Closing stores where it was.
    EXPECT_EQ(StoredPosition(), std::to_string(rect.left) + "," + std::to_string(rect.top));
  }
}

// Reads the stored position while the font dialog is open.
std::string* s_positionWhileFontDialogOpen = nullptr;
LRESULT CALLBACK WatchFontDialog(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_DESTROYWND && s_positionWhileFontDialogOpen != nullptr) {
    char name[64] = {};
    GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
    if (std::strcmp(name, "Standin.FontDialog") == 0)
      *s_positionWhileFontDialogOpen = ReadStored(HKEY_CURRENT_USER, kDialogPath, "Position").AsString();
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_P(SettingsDialog, OpeningTheFontDialogAlreadyStoresThePosition) {
  Load();
  ASSERT_EQ(StoredPosition(), "");
  std::string seen;
  s_positionWhileFontDialogOpen = &seen;
  HHOOK hook = SetWindowsHookExA(WH_CBT, WatchFontDialog, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  standin::QueueFontDialogCancel();
  const DialogEvent e = Run({DialogAction::Click(kFont), DialogAction::Escape()});
  UnhookWindowsHookEx(hook);
  s_positionWhileFontDialogOpen = nullptr;
  EXPECT_EQ(seen, std::to_string(e.rect.left) + "," + std::to_string(e.rect.top));
}

TEST_P(SettingsDialog, TheChineseHostShowsTheChineseDialogAndMessage) {
  struct LanguageScope {
    LANGID saved = standin::UiLanguage();
    ~LanguageScope() { standin::SetUiLanguage(saved); }
  } language;
  standin::SetUiLanguage(2052);
  Load();
  const DialogEvent e = Run({DialogAction::SetText(kTimer, "40000"), DialogAction::Enter()});
  EXPECT_EQ(e.caption, "Vistamere(tm) \xc9\xe8\xd6\xc3");
  EXPECT_EQ(Item(e.opened, kOk).text, "\xc8\xb7\xb6\xa8");
  EXPECT_EQ(Item(e.opened, kTimer).text, "500");
  ASSERT_TRUE(standin::LastMessageBox().has_value());
  EXPECT_EQ(standin::LastMessageBox()->text,
            "\xc7\xeb\xca\xe4\xc8\xeb\xd2\xbb\xb8\xf6\xbd\xe9\xd3\xda 0 \xba\xcd 32767 "
            "\xd6\xae\xbc\xe4\xb5\xc4\xd5\xfb\xca\xfd\xa1\xa3");
  EXPECT_EQ(Settings(), "(500 1 0 1 1 0 -1)");
}

INSTANTIATE_TEST_SUITE_P(Builds, SettingsDialog, ::testing::ValuesIn(kBothBuildsBothProducts), CaseName);

}  // namespace
}  // namespace hover_test
