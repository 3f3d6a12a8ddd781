// The application object: its setters and what they store, when hovering
// is armed, the hooks as a user drives them, and start-up and shut-down.
#include "core/vistamere_app.h"
#include "ui/scope_status_button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cad/app/command_input.h"
#include "cad/ed/command_line.h"
#include "cad/ed/editor.h"
#include "core/hover_editor_reactor.h"
#include "describe/describe_object.h"
#include "hover/scope_popup.h"
#include "vistamere/hover/hover_fixture.h"

namespace vistamere::test {
namespace {

using hover_test::kOnCircle;
using hover_test::kOnLine;
using hover_test::kSettingsPath;
using hover_test::ReadStored;
using hover_test::StoreDword;
using ::testing::HasSubstr;

using Application = HoverFixture;

DWORD Stored(const char* name) { return ReadStored(HKEY_CURRENT_USER, kSettingsPath, name).AsDword(); }

TEST_F(Application, SettersStoreTheirValueAndReturnThePreviousOne) {
  VistamereApp app;
  struct Case {
    const char* name;
    std::function<int(VistamereApp&)> set;
    int previous;
    const char* value;
    DWORD stored;
    std::function<int(const VistamereApp&)> field;
    int fieldValue;
  };
  const std::vector<Case> kCases = {
      {"interval", [](VistamereApp& a) { return a.SetTimerInterval(750); }, 500, "TimerInterval", 750,
       [](const VistamereApp& a) { return a.TimerInterval(); }, 750},
      {"interval again", [](VistamereApp& a) { return a.SetTimerInterval(0); }, 750, "TimerInterval", 0,
       [](const VistamereApp& a) { return a.TimerInterval(); }, 0},
      {"enabled", [](VistamereApp& a) { return int{a.SetEnabled(false)}; }, 1, "Enabled", 0,
       [](const VistamereApp& a) { return int{a.Enabled()}; }, 0},
      {"nested", [](VistamereApp& a) { return int{a.SetDefaultShowNested(true)}; }, 0, "DefaultShowNested", 1,
       [](const VistamereApp& a) { return int{a.DefaultShowNested()}; }, 1},
      {"invasive", [](VistamereApp& a) { return int{a.SetInvasive(false)}; }, 1, "Invasive", 0,
       [](const VistamereApp& a) { return int{a.Invasive()}; }, 0},
      {"auto-load", [](VistamereApp& a) { return int{a.SetAutoLoad(false)}; }, 1, "AutoLoad", 0,
       [](const VistamereApp& a) { return int{a.AutoLoad()}; }, 0},
      {"button shown", [](VistamereApp& a) { return int{a.SetShowButton(false)}; }, 1, "ShowButton", 0,
       [](const VistamereApp& a) { return int{a.ShowButton()}; }, 0},
      // A negative position is stored as -1 (automatic); the field keeps it.
      {"button position -5", [](VistamereApp& a) { return a.SetButtonPosition(-5); }, -1, "ButtonPosition",
       0xFFFFFFFF, [](const VistamereApp& a) { return a.ButtonPosition(); }, -5},
      {"button position 120", [](VistamereApp& a) { return a.SetButtonPosition(120); }, -5, "ButtonPosition", 120,
       [](const VistamereApp& a) { return a.ButtonPosition(); }, 120},
      {"button position 0", [](VistamereApp& a) { return a.SetButtonPosition(0); }, 120, "ButtonPosition", 0,
       [](const VistamereApp& a) { return a.ButtonPosition(); }, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.set(app), c.previous);
    EXPECT_EQ(Stored(c.value), c.stored);
    EXPECT_EQ(ReadStored(HKEY_CURRENT_USER, kSettingsPath, c.value).type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(c.field(app), c.fieldValue);
  }
}

TEST_F(Application, AutoLoadKeepsTheHostsStartupBitInStep) {
  VistamereApp app;
  StoreDword(HKEY_CURRENT_USER, app.AppKeyPath(), "LoadCtrls", 14);
  const struct {
    bool autoLoad;
    DWORD flags;
  } kSteps[] = {{false, 12}, {false, 12}, {true, 14}, {true, 14}, {false, 12}};
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.autoLoad);
    app.SetAutoLoad(step.autoLoad);
    EXPECT_EQ(ReadStored(HKEY_CURRENT_USER, app.AppKeyPath(), "LoadCtrls").AsDword(), step.flags);
  }
  EXPECT_THAT(app.AppKeyPath(), ::testing::StartsWith(acrxProductKey()));
  EXPECT_THAT(app.AppKeyPath(), ::testing::EndsWith("\\Applications\\Vistamere"));
}

TEST_F(Application, HoverIsArmedOnlyWhenEnabledAndADocumentIsCurrent) {
  VistamereApp app;
  EXPECT_TRUE(app.IsHoverArmed());
  app.SetEnabled(false);
  EXPECT_FALSE(app.IsHoverArmed());
  app.SetEnabled(true);
  standin::closeDocument(session().document());
  EXPECT_FALSE(app.IsHoverArmed());
}

TEST_F(Application, ForcedFlagIsSetAndReturnsItsPreviousValue) {
  VistamereApp app;
  EXPECT_FALSE(app.IsForced());
  EXPECT_FALSE(app.SetForced(true));
  EXPECT_TRUE(app.IsForced());
  EXPECT_TRUE(app.SetForced(false));
  EXPECT_FALSE(app.IsForced());
}

TEST_F(Application, StartupBringsEverythingAndShutdownTakesItAway) {
  const std::size_t windows = standin::LiveWindowCount();
  const std::size_t hooks = standin::LiveHookCount();
  const std::size_t gdiObjects = standin::LiveGdiObjectCount();
  standin::clearCommandLine();
  VistamereApp app;
  ASSERT_TRUE(app.Startup());
  EXPECT_THAT(standin::commandLineText(), HasSubstr("Vistamere loaded."));
  EXPECT_TRUE(acrxServiceIsRegistered("Quorvane.Vistamere"));
  ASSERT_NE(app.ExistingPopup(), nullptr);
  EXPECT_FALSE(IsWindowVisible(app.ExistingPopup()->Window()));
  // The popup and the status-bar button.
  ASSERT_NE(app.ExistingStatusButton(), nullptr);
  EXPECT_TRUE(IsWindowVisible(app.ExistingStatusButton()->Window()));
  EXPECT_EQ(standin::LiveWindowCount(), windows + 2);
  EXPECT_EQ(standin::LiveHookCount(), hooks + 2);
  // The describers are attached.
  AcRxClass* line = ClassNamed("AcDbLine");
  ASSERT_NE(line, nullptr);
  EXPECT_NE(line->getX(VistamerePX::desc()), nullptr);
  // The settings were loaded, so they are all stored.
  EXPECT_TRUE(ReadStored(HKEY_CURRENT_USER, kSettingsPath, "AutoLoad").exists);

  app.Shutdown();
  EXPECT_EQ(app.ExistingPopup(), nullptr);
  EXPECT_EQ(app.ExistingStatusButton(), nullptr);
  EXPECT_FALSE(acrxServiceIsRegistered("Quorvane.Vistamere"));
  EXPECT_EQ(line->getX(VistamerePX::desc()), nullptr);
  EXPECT_EQ(standin::LiveWindowCount(), windows);
  EXPECT_EQ(standin::LiveHookCount(), hooks);
  EXPECT_EQ(standin::LiveGdiObjectCount(), gdiObjects);
  // A second shut-down finds nothing to do.
  app.Shutdown();
  EXPECT_EQ(standin::LiveHookCount(), hooks);
}

TEST_F(Application, EditorReactorReportsTheHostsEditorReactorClass) {
  VistamereApp app;
  HoverEditorReactor reactor(app);
  AcRxClass* editorReactor = AcRxClass::cast(acrxClassDictionary->at("AcEditorReactor"));
  ASSERT_NE(editorReactor, nullptr);
  EXPECT_EQ(reactor.isA(), editorReactor);
  EXPECT_TRUE(reactor.isKindOf(AcEditorReactor::desc()));
  EXPECT_EQ(AcEditorReactor::cast(&reactor), &reactor);
}

TEST_F(Application, SwitchingOffLeavesAShownPopupUntilAClickHidesIt) {
  ASSERT_TRUE(App().Startup());
  session().RestOn(kOnLine);
  standin::AdvanceClock(500);
  ASSERT_TRUE(session().PopupShown());
  App().SetEnabled(false);
  EXPECT_TRUE(session().PopupShown());
  standin::Click(standin::MouseButton::kLeft);
  standin::RunPendingMessages();
  EXPECT_FALSE(session().PopupShown());
  // Switched off, movement arms nothing.
  session().RestOn(kOnCircle);
  standin::AdvanceClock(2000);
  EXPECT_FALSE(session().PopupShown());
  // An explicit show still works.
  App().Peek();
  EXPECT_TRUE(session().PopupShown());
  EXPECT_THAT(session().PopupText(), ::testing::StartsWith("CIRCLE\n"));
  EXPECT_FALSE(App().IsForced());
}

TEST_F(Application, ANewIntervalTakesEffectAtTheNextRestart) {
  ASSERT_TRUE(App().Startup());
  session().RestOn(kOnLine);
  App().SetTimerInterval(200);
  standin::AdvanceClock(200);
  EXPECT_FALSE(session().PopupShown());
  standin::AdvanceClock(300);
  EXPECT_TRUE(session().PopupShown());
  session().RestOn(kOnCircle);
  standin::AdvanceClock(200);
  EXPECT_TRUE(session().PopupShown());
  EXPECT_THAT(session().PopupText(), ::testing::StartsWith("CIRCLE\n"));
}

TEST_F(Application, ADoubleClickNeitherHidesNorArmsButItsReleaseHides) {
  ASSERT_TRUE(App().Startup());
  session().RestOn(kOnLine);
  standin::Click(standin::MouseButton::kLeft);
  standin::RunPendingMessages();
  // Shown between the two clicks of a double click.
  App().Peek();
  ASSERT_TRUE(session().PopupShown());
  hover_test::RetrievedMessageRecorder recorder({session().View()}, {WM_LBUTTONDBLCLK});
  standin::MouseDown(standin::MouseButton::kLeft);
  standin::RunPendingMessages();
  ASSERT_EQ(recorder.Take().size(), 1u) << "the second press must arrive as a double click";
  EXPECT_TRUE(session().PopupShown());
  standin::MouseUp(standin::MouseButton::kLeft);
  standin::RunPendingMessages();
  EXPECT_FALSE(session().PopupShown());
}

TEST_F(Application, AnExplicitShowPicksWhileACommandWaitsAndCtrlRepicksThere) {
  ASSERT_TRUE(App().Startup());
  const POINT on = session().ScreenPointOf(hover_test::kOnDoorCircle);
  SetCursorPos(on.x, on.y);
  standin::RunPendingMessages();
  std::string peeked;
  std::string afterCtrl;
  int step = 0;
  standin::SetIdleHandler([&]() -> bool {
    switch (step++) {
      case 0:
        EXPECT_FALSE(acedAcadInQuiescentState());
        App().Peek();
        peeked = session().PopupShown() ? session().PopupText() : "";
        standin::KeyDown(VK_CONTROL);
        return true;
      case 1:
        afterCtrl = session().PopupShown() ? session().PopupText() : "";
        standin::KeyUp(VK_CONTROL);
        standin::queueCommandInput("\x1b");
        return true;
      default:
        return false;
    }
  });
  standin::queueCommandInput("ZOOM\n");
  standin::RunPendingMessages();
  standin::SetIdleHandler({});
  EXPECT_THAT(peeked, ::testing::StartsWith("INSERT\n"));
  EXPECT_THAT(afterCtrl, ::testing::StartsWith("*CIRCLE\n"));
}

}  // namespace
}  // namespace vistamere::test
