// The status-bar button as a user meets it: its picture and pushed state,
// a click, the right-button menu answered by the scripted user, a drag along
// the bar, the position after a restart, and another module's button beside
// it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "cad/app/host_exports.h"
#include "scenario/module_scenario.h"
#include "win32/dialog.h"
#include "win32/locale.h"
#include "win32/module.h"
#include "win32/screen_capture.h"

namespace hover_test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

constexpr UINT kExitItem = 0x200;
constexpr UINT kLoadAtStartupItem = 0x201;
constexpr UINT kEnabledItem = 0x202;
constexpr UINT kPreserveItem = 0x203;
constexpr UINT kNestedItem = 0x204;
constexpr UINT kSettingsItem = 0x205;

// The popup box's body in the enabled picture: yellow, which the grey
// picture has none of.
constexpr std::uint32_t kPictureYellow = 0xFFFF00;

HWND Bar() { return standin::hostStatusBarWindow(); }

// The windows other modules put on the bar (the bar's own panes have
// identifiers), in z-order.
std::vector<HWND> AddedButtons() {
  std::vector<HWND> added;
  for (HWND child = GetWindow(Bar(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if (GetDlgCtrlID(child) == 0) added.push_back(child);
  return added;
}

// The button's rectangle in the bar's client coordinates.
RECT InBar(HWND button) {
  RECT r = WindowRectOf(button);
  MapWindowPoints(nullptr, Bar(), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Pixels from the bar's right client edge to the button's right edge.
int OffsetOf(HWND button) {
  RECT client{};
  GetClientRect(Bar(), &client);
  return client.right - InBar(button).right;
}

bool Overlap(HWND a, HWND b) {
  const RECT ra = InBar(a);
  const RECT rb = InBar(b);
  return ra.left < rb.right && rb.left < ra.right;
}

POINT CentreOf(HWND hwnd) {
  const RECT r = WindowRectOf(hwnd);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool ShowsColourPicture(HWND button) {
  const standin::ScreenPicture picture = standin::CaptureWindow(button);
  return std::count(picture.pixels.begin(), picture.pixels.end(), kPictureYellow) > 0;
}

bool IsPushed(HWND button) { return (SendMessageA(button, BM_GETCHECK, 0, 0) & BST_CHECKED) != 0; }

class StatusBarButton : public ModuleScenario {
 protected:
  void TearDown() override {
    for (const char* path : m_others)
      if (acrxDynamicLinker->isModuleLoaded(path)) {
        EXPECT_TRUE(acrxUnloadModule(path));
      }
    ModuleScenario::TearDown();
  }

  // Vistamere's button: the one added window that is a push-like check box.
  HWND Button() const {
    for (HWND hwnd : AddedButtons())
      if ((GetWindowLongA(hwnd, GWL_STYLE) & BS_PUSHLIKE) != 0) return hwnd;
    return nullptr;
  }

  void LoadOther(const char* path) {
    ASSERT_TRUE(acrxLoadModule(path, false));
    m_others.push_back(path);
    standin::RunPendingMessages();
  }
  HWND OtherWindow(const char* path) const { return Export<HWND (*)()>(path, "OtherButtonWindow")(); }
  void SetOtherPosition(const char* path, int offset) const {
    Export<void (*)(int)>(path, "OtherButtonSetPosition")(offset);
    standin::RunPendingMessages();
  }

  void ClickOn(HWND hwnd, standin::MouseButton button = standin::MouseButton::kLeft) {
    const POINT at = CentreOf(hwnd);
    standin::MoveMouse(at.x, at.y);
    standin::Click(button);
    standin::RunPendingMessages();
  }

  // Presses the left button on the button, moves the mouse by each step
  // (pixels to the right; negative: left), does what before_release does
  // and releases the button. Mouse movements waiting together are one
  // movement, as on Win32, so each step is the user's next action whenever
  // the thread waits for input (the drag loop's wait included).
  void Drag(HWND hwnd, std::initializer_list<int> steps, void (*before_release)() = nullptr) {
    POINT at = CentreOf(hwnd);
    standin::MoveMouse(at.x, at.y);
    standin::MouseDown(standin::MouseButton::kLeft);
    standin::RunPendingMessages();
    std::deque<std::function<void()>> actions;
    for (int step : steps) {
      at.x += step;
      actions.push_back([at] { standin::MoveMouse(at.x, at.y); });
    }
    if (before_release != nullptr) actions.push_back(before_release);
    actions.push_back([] { standin::MouseUp(standin::MouseButton::kLeft); });
    auto next = [&actions] {
      if (actions.empty()) return false;
      const std::function<void()> action = std::move(actions.front());
      actions.pop_front();
      action();
      return true;
    };
    standin::SetIdleHandler(next);
    while (next()) standin::RunPendingMessages();
    standin::SetIdleHandler(nullptr);
  }

  // Right-clicks the button with that answer queued; returns the menu shown.
  standin::ShownMenu AnswerMenu(standin::MenuAnswer answer) {
    standin::ResetMenuScript();
    standin::QueueMenuAnswer(std::move(answer));
    ClickOn(Button(), standin::MouseButton::kRight);
    const std::vector<standin::ShownMenu> shown = standin::ShownMenus();
    EXPECT_EQ(shown.size(), 1u);
    return shown.empty() ? standin::ShownMenu{} : shown.back();
  }

 private:
  template <typename Fn>
  static Fn Export(const char* path, const char* name) {
    HMODULE module = GetModuleHandleA(path);
    auto fn = reinterpret_cast<Fn>(GetProcAddress(module, name));
    EXPECT_NE(fn, nullptr) << name;
    return fn;
  }

  std::vector<const char*> m_others;
};

INSTANTIATE_TEST_SUITE_P(BothBuilds, StatusBarButton, ::testing::ValuesIn(kBothBuilds), CaseName);

class StatusBarButtonBothProducts : public StatusBarButton {};
INSTANTIATE_TEST_SUITE_P(BothBuildsBothProducts, StatusBarButtonBothProducts,
                         ::testing::ValuesIn(kBothBuildsBothProducts), CaseName);

TEST_P(StatusBarButton, ShowsTheEnabledStateAndAClickSwitchesThePopupThroughTheCommandLine) {
  Load();
  HWND button = Button();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(IsWindowVisible(button));
  EXPECT_TRUE(IsPushed(button));
  EXPECT_TRUE(ShowsColourPicture(button));
  // 16 pixels of picture and a border on each side, right of the panes.
  EXPECT_EQ(InBar(button).right - InBar(button).left, 18);

  standin::clearCommandLine();
  ClickOn(button);
  EXPECT_EQ(Stored("Enabled").AsDword(), 0u);
  EXPECT_FALSE(IsPushed(button));
  // The button gives the keyboard back to the drawing.
  EXPECT_EQ(GetFocus(), adsw_acadDocWnd());
  EXPECT_FALSE(ShowsColourPicture(button));
  // The options command ran transparently at the command line.
  EXPECT_THAT(standin::commandLineText(), HasSubstr("Vistamere options"));

  ClickOn(button);
  EXPECT_EQ(Stored("Enabled").AsDword(), 1u);
  EXPECT_TRUE(IsPushed(button));
  EXPECT_TRUE(ShowsColourPicture(button));
}

TEST_P(StatusBarButton, WithNoDrawingOpenAClickSwitchesThePopupAtOnce) {
  Load();
  standin::closeDocument(session().document());
  standin::RunPendingMessages();
  standin::clearCommandLine();
  ClickOn(Button());
  EXPECT_EQ(Stored("Enabled").AsDword(), 0u);
  EXPECT_FALSE(IsPushed(Button()));
  EXPECT_THAT(standin::commandLineText(), Not(HasSubstr("Vistamere options")));
}

TEST_P(StatusBarButton, FollowsTheSettingsSetElsewhere) {
  Load();
  Type("(vistamere nil 0 nil nil 0)\n");  // disabled, button hidden
  EXPECT_FALSE(IsPushed(Button()));
  EXPECT_FALSE(IsWindowVisible(Button()));
  Type("(vistamere nil 1 nil nil 1 nil 40)\n");
  EXPECT_TRUE(IsPushed(Button()));
  EXPECT_TRUE(IsWindowVisible(Button()));
  EXPECT_EQ(OffsetOf(Button()), 40);
  EXPECT_EQ(Stored("ButtonPosition").AsDword(), 40u);
}

TEST_P(StatusBarButtonBothProducts, TheMenuShowsTheOptionsWithTheirChecks) {
  Load();
  Type("(vistamere nil nil 1 0 nil 1)\n");  // preserve the 'Previous' set, no autoload, nested
  const standin::ShownMenu menu = AnswerMenu(standin::MenuAnswer::Dismiss());
  std::vector<std::string> texts;
  std::vector<UINT> checked;
  for (const standin::ShownMenuItem& item : menu.items) {
    texts.push_back(item.separator ? "-" : item.text);
    if (item.checked) checked.push_back(item.id);
  }
  if (IsFullProduct(GetParam())) {
    EXPECT_THAT(texts, ElementsAre("E&xit menu", "-", "&Load at startup", "&Enabled", "Show &nested by default",
                                   "&Preserve 'Previous' set", "-", "&Settings dialog..."));
  } else {
    EXPECT_THAT(texts, ElementsAre("E&xit menu", "-", "&Enabled", "Show &nested by default",
                                   "&Preserve 'Previous' set", "-", "&Settings dialog..."));
  }
  EXPECT_THAT(checked, ElementsAre(kEnabledItem, kNestedItem, kPreserveItem));
  EXPECT_EQ(menu.owner, Button());
  EXPECT_EQ(menu.flags, static_cast<UINT>(TPM_RIGHTALIGN | TPM_RIGHTBUTTON));
  // At the press point, on the screen.
  EXPECT_EQ(menu.point.x, CentreOf(Button()).x);
  EXPECT_EQ(menu.point.y, CentreOf(Button()).y);
  EXPECT_FALSE(menu.chosen.has_value());
  EXPECT_EQ(standin::LiveMenuCount(), 0u);
}

TEST_P(StatusBarButton, EachMenuItemNegatesItsSettingAndStoresIt) {
  struct Row {
    const char* name;
    standin::MenuAnswer answer;
    const char* setting;
    DWORD before;
    DWORD after;
  };
  const Row rows[] = {
      {"Enabled", standin::MenuAnswer::Text("Enabled"), "Enabled", 1, 0},
      {"LoadAtStartup", standin::MenuAnswer::Id(kLoadAtStartupItem), "AutoLoad", 1, 0},
      // Checked while Invasive is false; choosing it (unchecked now) sets it.
      {"PreservePrevious", standin::MenuAnswer::Text("&Preserve 'Previous' set"), "Invasive", 1, 0},
      {"ShowNested", standin::MenuAnswer::Id(kNestedItem), "DefaultShowNested", 0, 1},
      {"ExitMenu", standin::MenuAnswer::Id(kExitItem), "Enabled", 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartOver();
    Load();
    EXPECT_EQ(Stored(row.setting).AsDword(), row.before);
    const standin::ShownMenu menu = AnswerMenu(row.answer);
    EXPECT_TRUE(menu.chosen.has_value());
    EXPECT_EQ(Stored(row.setting).AsDword(), row.after);
  }
}

TEST_P(StatusBarButton, PreservePreviousIsCheckedWhileInvasiveIsOffAndChoosingItTurnsInvasiveOn) {
  Load();
  Type("(vistamere nil nil 1)\n");
  EXPECT_EQ(Stored("Invasive").AsDword(), 0u);
  const standin::ShownMenu menu = AnswerMenu(standin::MenuAnswer::Id(kPreserveItem));
  const auto item = std::find_if(menu.items.begin(), menu.items.end(),
                                 [](const standin::ShownMenuItem& i) { return i.id == kPreserveItem; });
  ASSERT_NE(item, menu.items.end());
  EXPECT_TRUE(item->checked);
  EXPECT_EQ(Stored("Invasive").AsDword(), 1u);
}

TEST_P(StatusBarButton, TheSettingsItemOpensTheDialogThroughTheCommandLineOrAtOnce) {
  struct Row {
    const char* name;
    bool drawingOpen;
  };
  const Row rows[] = {{"drawing open: the command, transparently", true}, {"no drawing: at once", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartOver();
    Load();
    if (!row.drawingOpen) {
      standin::closeDocument(session().document());
      standin::RunPendingMessages();
    }
    standin::ResetDialogs();
    standin::QueueDialogAnswer({standin::DialogAction::Escape()});
    standin::clearCommandLine();
    const standin::ShownMenu menu = AnswerMenu(standin::MenuAnswer::Text("Settings dialog..."));
    EXPECT_EQ(menu.chosen, std::optional<UINT>(kSettingsItem));
    standin::RunPendingMessages();
    const std::vector<standin::DialogEvent> dialogs = standin::DialogEvents();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].scripted);
    EXPECT_EQ(dialogs[0].owner, adsw_acadMainWnd());
    if (row.drawingOpen) {
      EXPECT_THAT(standin::commandLineText(), HasSubstr("'Vistamere"));
      EXPECT_THAT(standin::commandLineText(), Not(HasSubstr("Unknown command")));
    } else {
      EXPECT_THAT(standin::commandLineText(), Not(HasSubstr("Vistamere")));
    }
  }
}

TEST_P(StatusBarButton, AChineseHostShowsTheChineseMenu) {
  struct LanguageScope {
    LANGID saved = standin::UiLanguage();
    ~LanguageScope() { standin::SetUiLanguage(saved); }
  } language;
  standin::SetUiLanguage(2052);
  Load();
  const standin::ShownMenu menu = AnswerMenu(standin::MenuAnswer::Dismiss());
  ASSERT_FALSE(menu.items.empty());
  // "退出菜单(&X)" in code page 936.
  EXPECT_EQ(menu.items.front().text, "\xcd\xcb\xb3\xf6\xb2\xcb\xb5\xa5(&X)");
  EXPECT_TRUE(ShowsColourPicture(Button()));
}

TEST_P(StatusBarButton, ADragMovesTheButtonAndThePositionSurvivesARestart) {
  Load();
  HWND button = Button();
  const int before = OffsetOf(button);
  EXPECT_EQ(Stored("ButtonPosition").AsDword(), 0xFFFFFFFFu);  // automatic
  Drag(button, {-10, -40, -50});
  const int after = OffsetOf(button);
  EXPECT_EQ(after, before + 100);
  EXPECT_EQ(Stored("ButtonPosition").AsDword(), static_cast<DWORD>(after));
  // A drag is not a click.
  EXPECT_EQ(Stored("Enabled").AsDword(), 1u);

  Unload();
  Load();
  EXPECT_EQ(OffsetOf(Button()), after);
}

TEST_P(StatusBarButton, AMovementWithinTheDragRectangleIsAClick) {
  Load();
  HWND button = Button();
  const int before = OffsetOf(button);
  // SM_CXDRAG is 4: one pixel stays inside, two touch the rectangle's edge.
  Drag(button, {1});
  EXPECT_EQ(OffsetOf(button), before);
  EXPECT_EQ(Stored("Enabled").AsDword(), 0u);
  EXPECT_EQ(Stored("ButtonPosition").AsDword(), 0xFFFFFFFFu);
}

// The keys the drawing view receives, through a subclass of its own.
class ViewKeyRecorder {
 public:
  ViewKeyRecorder() : m_view(adsw_acadDocWnd()) {
    s_current = this;
    m_previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ViewKeyRecorder::Proc)));
  }
  ~ViewKeyRecorder() {
    SetWindowLongPtrA(m_view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previous));
    s_current = nullptr;
  }
  ViewKeyRecorder(const ViewKeyRecorder&) = delete;
  ViewKeyRecorder& operator=(const ViewKeyRecorder&) = delete;
  std::vector<WPARAM> keys;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) s_current->keys.push_back(wParam);
    return CallWindowProcA(s_current->m_previous, hwnd, message, wParam, lParam);
  }
  static inline ViewKeyRecorder* s_current = nullptr;
  HWND m_view;
  WNDPROC m_previous;
};

TEST_P(StatusBarButton, EscapeOrAnotherButtonCancelsTheDragWhereItStarted) {
  struct Row {
    const char* name;
    void (*cancel)();
    std::vector<WPARAM> keysPassedOn;
  };
  const Row rows[] = {
      {"Escape", [] { standin::KeyDown(VK_ESCAPE), standin::KeyUp(VK_ESCAPE); }, {}},
      {"OtherKey", [] { standin::KeyDown('A'), standin::KeyUp('A'); }, {'A'}},
      {"RightButton", [] { standin::Click(standin::MouseButton::kRight); }, {}},
      {"MiddleButton", [] { standin::Click(standin::MouseButton::kMiddle); }, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartOver();
    Load();
    Type("(vistamere nil nil nil nil nil nil 200)\n");
    HWND button = Button();
    ASSERT_EQ(OffsetOf(button), 200);
    standin::ResetMenuScript();
    ViewKeyRecorder view;
    Drag(button, {-30, -30}, row.cancel);
    EXPECT_EQ(OffsetOf(button), 200);
    EXPECT_EQ(Stored("ButtonPosition").AsDword(), 200u);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(view.keys, row.keysPassedOn);
  }
}

TEST_P(StatusBarButton, ShiftDuringADragDoesNotCancelIt) {
  Load();
  HWND button = Button();
  const int before = OffsetOf(button);
  Drag(button, {-30, -30}, [] { standin::KeyDown(VK_SHIFT), standin::KeyUp(VK_SHIFT); });
  EXPECT_EQ(OffsetOf(button), before + 60);
}

TEST_P(StatusBarButton, AQuitDuringADragCancelsItAndStaysForTheHostsLoop) {
  Load();
  Type("(vistamere nil nil nil nil nil nil 200)\n");
  HWND button = Button();
  Drag(button, {-30, -30}, [] { PostQuitMessage(3); });
  EXPECT_EQ(OffsetOf(button), 200);
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_P(StatusBarButton, KeepsItsOffsetFromTheRightEdgeWhenTheBarChangesWidth) {
  Load();
  Type("(vistamere nil nil nil nil nil nil 200)\n");
  HWND button = Button();
  EXPECT_EQ(OffsetOf(button), 200);
  MoveWindow(adsw_acadMainWnd(), 0, 0, 900, 700, TRUE);
  standin::RunPendingMessages();
  EXPECT_EQ(OffsetOf(button), 200);
  EXPECT_EQ(Stored("ButtonPosition").AsDword(), 200u);
}

TEST_P(StatusBarButton, TwoModulesButtonsNeverOverlapAndMakeRoomForEachOther) {
  Load();
  LoadOther(OTHER_BUTTON_A_PATH);
  HWND mine = Button();
  HWND other = OtherWindow(OTHER_BUTTON_A_PATH);
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(Overlap(mine, other));
  const int minePosition = OffsetOf(mine);
  // The other module's automatic button found the first gap left of ours.
  EXPECT_GT(OffsetOf(other), minePosition);

  // Ours goes where the other one is: the other one is pushed aside.
  Type("(vistamere nil nil nil nil nil nil " + std::to_string(OffsetOf(other)) + ")\n");
  EXPECT_FALSE(Overlap(mine, other));

  // Fixing the other one onto ours moves it to the nearer side of ours.
  SetOtherPosition(OTHER_BUTTON_A_PATH, OffsetOf(mine) + 2);
  EXPECT_FALSE(Overlap(mine, other));
}

TEST_P(StatusBarButton, ADragLandsBesideAnotherModulesButtonNotOnIt) {
  Load();
  LoadOther(OTHER_BUTTON_A_PATH);
  HWND mine = Button();
  HWND other = OtherWindow(OTHER_BUTTON_A_PATH);
  SetOtherPosition(OTHER_BUTTON_A_PATH, 300);
  const int grabbedAt = OffsetOf(mine);
  // Let go with our button's right edge a little left of the other's.
  Drag(mine, {-10, -(300 - grabbedAt) + 10 - 4});
  EXPECT_FALSE(Overlap(mine, other));
  EXPECT_EQ(Stored("ButtonPosition").AsDword(), static_cast<DWORD>(OffsetOf(mine)));
}

TEST_P(StatusBarButton, AfterAnotherModulesDragOurAutomaticButtonTakesTheGapLeftBehind) {
  LoadOther(OTHER_BUTTON_A_PATH);
  Load();
  HWND mine = Button();
  HWND other = OtherWindow(OTHER_BUTTON_A_PATH);
  const int firstGap = OffsetOf(other);
  ASSERT_GT(OffsetOf(mine), firstGap);
  Drag(other, {-10, -200});
  EXPECT_GT(OffsetOf(other), OffsetOf(mine));
  // Told by the drag's end, this module placed its button again.
  EXPECT_EQ(OffsetOf(mine), firstGap);
  EXPECT_FALSE(Overlap(mine, other));
  EXPECT_EQ(Stored("ButtonPosition").AsDword(), 0xFFFFFFFFu);
}

TEST_P(StatusBarButton, UnloadingTheFirstModuleLeavesTheOthersButtonWorking) {
  LoadOther(OTHER_BUTTON_A_PATH);
  Load();
  LoadOther(OTHER_BUTTON_B_PATH);
  HWND a = OtherWindow(OTHER_BUTTON_A_PATH);
  HWND b = OtherWindow(OTHER_BUTTON_B_PATH);
  EXPECT_FALSE(Overlap(a, b));
  // The first module subclassed the bar first: removing its subclass under
  // the others leaves forwarding stubs behind.
  ASSERT_TRUE(acrxUnloadModule(OTHER_BUTTON_A_PATH));
  standin::RunPendingMessages();
  ClickOn(b);
  EXPECT_EQ(reinterpret_cast<int (*)()>(GetProcAddress(GetModuleHandleA(OTHER_BUTTON_B_PATH), "OtherButtonClicks"))(),
            1);
  ClickOn(Button());
  EXPECT_EQ(Stored("Enabled").AsDword(), 0u);
  SetOtherPosition(OTHER_BUTTON_B_PATH, OffsetOf(Button()));
  EXPECT_FALSE(Overlap(b, Button()));
}

TEST_P(StatusBarButton, TheHostsTrayAndTopLineSetTheMargins) {
  // Release 16 hosts have a tray at the right of the bar and a raised top
  // line; release 15 hosts neither.
  const bool release16 = GetParam().host == standin::HostVersion::k2006;
  Load();
  HWND button = Button();
  RECT client{};
  GetClientRect(Bar(), &client);
  EXPECT_EQ(InBar(button).top, release16 ? 3 : 0);
  EXPECT_EQ(InBar(button).bottom, client.bottom);
  EXPECT_EQ(OffsetOf(button), release16 ? 32 : 0);
  // Maximized, the tray takes less room; restored, its room again.
  SendMessageA(adsw_acadMainWnd(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  standin::RunPendingMessages();
  EXPECT_EQ(OffsetOf(button), release16 ? 18 : 0);
  SendMessageA(adsw_acadMainWnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
  standin::RunPendingMessages();
  EXPECT_EQ(OffsetOf(button), release16 ? 32 : 0);
  EXPECT_EQ(Stored("ButtonPosition").AsDword(), 0xFFFFFFFFu);
}

TEST_P(StatusBarButton, APaneAppearingOnTheBarPushesTheAutomaticButtonAside) {
  Load();
  HWND button = Button();
  const int before = OffsetOf(button);
  RECT client{};
  GetClientRect(Bar(), &client);
  // A pane of 60 pixels at the very right of the bar, shown later.
  HWND pane = CreateWindowExA(0, "STATIC", "pane", WS_CHILD, client.right - 60, 0, 60, client.bottom, Bar(), nullptr,
                              nullptr, nullptr);
  ASSERT_NE(pane, nullptr);
  standin::RunPendingMessages();
  EXPECT_EQ(OffsetOf(button), before);
  ShowWindow(pane, SW_SHOW);
  standin::RunPendingMessages();
  EXPECT_GE(OffsetOf(button), 60 + 3);
  EXPECT_FALSE(Overlap(button, pane));
  ShowWindow(pane, SW_HIDE);
  standin::RunPendingMessages();
  EXPECT_EQ(OffsetOf(button), before);
  // Destroyed, it is forgotten without trouble.
  DestroyWindow(pane);
  standin::RunPendingMessages();
  EXPECT_EQ(OffsetOf(button), before);
}

TEST_P(StatusBarButton, AFixedButtonMovedAsideIsWrittenBackAtTheFollowingLayout) {
  Load();
  Type("(vistamere nil nil nil nil nil nil 300)\n");
  HWND button = Button();
  ASSERT_EQ(OffsetOf(button), 300);
  RECT client{};
  GetClientRect(Bar(), &client);
  // A pane over offsets 290 to 330 appears.
  HWND pane = CreateWindowExA(0, "STATIC", "pane", WS_CHILD | WS_VISIBLE, client.right - 330, 0, 40, client.bottom,
                              Bar(), nullptr, nullptr, nullptr);
  ASSERT_NE(pane, nullptr);
  standin::RunPendingMessages();
  const int moved = OffsetOf(button);
  EXPECT_NE(moved, 300);
  EXPECT_FALSE(Overlap(button, pane));
  EXPECT_EQ(Stored("ButtonPosition").AsDword(), 300u);
  // The next layout (another module asks for one) finds the button settled
  // there and remembers it.
  PostMessageA(Bar(), RegisterWindowMessageA("AcadStatusBarButtonRefreshLayout"), 0, 0);
  standin::RunPendingMessages();
  EXPECT_EQ(OffsetOf(button), moved);
  EXPECT_EQ(Stored("ButtonPosition").AsDword(), static_cast<DWORD>(moved));
}

TEST_P(StatusBarButton, TellsOtherModulesWhenItIsNoObstacle) {
  Load();
  HWND button = Button();
  const UINT inFlux = RegisterWindowMessageA("AcadStatusBarButtonIsPositionInFlux");
  int answer = -1;
  EXPECT_EQ(SendMessageA(button, inFlux, 0, reinterpret_cast<LPARAM>(&answer)), 1);
  EXPECT_EQ(answer, 0);
  ShowWindow(button, SW_HIDE);
  EXPECT_EQ(SendMessageA(button, inFlux, 0, reinterpret_cast<LPARAM>(&answer)), 1);
  EXPECT_EQ(answer, 1);
  // A question without an integer to answer in is answered without one.
  EXPECT_EQ(SendMessageA(button, inFlux, 0, 0), 1);
}

// A pane that asks the button, while its own showing is handled, whether
// the button is in flux.
std::vector<int> g_fluxSeenByPane;
HWND g_probedButton = nullptr;

LRESULT CALLBACK ProbingPaneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_WINDOWPOSCHANGED && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW) != 0) {
    int answer = -1;
    SendMessageA(g_probedButton, RegisterWindowMessageA("AcadStatusBarButtonIsPositionInFlux"), 0,
                 reinterpret_cast<LPARAM>(&answer));
    g_fluxSeenByPane.push_back(answer);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_P(StatusBarButton, WhileAPaneRightOfItAppearsTheAutomaticButtonIsInFlux) {
  Load();
  WNDCLASSA wc{};
  wc.lpfnWndProc = ProbingPaneProc;
  wc.lpszClassName = "ProbingPane";
  ASSERT_NE(RegisterClassA(&wc), 0);
  RECT client{};
  GetClientRect(Bar(), &client);
  // A pane at the right edge keeps the button off it (on either release's
  // bar), so that the probing pane, there too, lies right of the button.
  HWND blocker = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, client.right - 50, 0, 50, client.bottom,
                                 Bar(), nullptr, nullptr, nullptr);
  ASSERT_NE(blocker, nullptr);
  standin::RunPendingMessages();
  HWND pane = CreateWindowExA(0, "ProbingPane", "", WS_CHILD, client.right - 20, 0, 20, client.bottom, Bar(),
                              nullptr, nullptr, nullptr);
  ASSERT_NE(pane, nullptr);
  g_probedButton = Button();
  ASSERT_GE(OffsetOf(Button()), 50);
  g_fluxSeenByPane.clear();
  ShowWindow(pane, SW_SHOW);
  standin::RunPendingMessages();
  EXPECT_EQ(g_fluxSeenByPane, std::vector<int>{1});
  int answer = -1;
  SendMessageA(Button(), RegisterWindowMessageA("AcadStatusBarButtonIsPositionInFlux"), 0,
               reinterpret_cast<LPARAM>(&answer));
  EXPECT_EQ(answer, 0);

  // A fixed button is not in flux.
  ShowWindow(pane, SW_HIDE);
  Type("(vistamere nil nil nil nil nil nil 200)\n");
  g_fluxSeenByPane.clear();
  ShowWindow(pane, SW_SHOW);
  EXPECT_EQ(g_fluxSeenByPane, std::vector<int>{0});
  DestroyWindow(pane);
  DestroyWindow(blocker);
  UnregisterClassA("ProbingPane", nullptr);
}

// The main window's procedure from before the module subclassed it, asking
// the button whether it is in flux while a system command is handled.
WNDPROC g_mainWindowProc = nullptr;
LRESULT CALLBACK ProbingMainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSCOMMAND) {
    int answer = -1;
    SendMessageA(g_probedButton, RegisterWindowMessageA("AcadStatusBarButtonIsPositionInFlux"), 0,
                 reinterpret_cast<LPARAM>(&answer));
    g_fluxSeenByPane.push_back(answer);
  }
  return CallWindowProcA(g_mainWindowProc, hwnd, message, wParam, lParam);
}

TEST_P(StatusBarButton, WhileTheMainWindowChangesItsStateWithATrayTheAutomaticButtonIsInFlux) {
  const bool tray = GetParam().host == standin::HostVersion::k2006;
  HWND main = adsw_acadMainWnd();
  g_mainWindowProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ProbingMainWindowProc)));
  Load();
  g_probedButton = Button();
  g_fluxSeenByPane.clear();
  SendMessageA(main, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  SendMessageA(main, WM_SYSCOMMAND, SC_RESTORE, 0);
  Type("(vistamere nil nil nil nil nil nil 200)\n");
  SendMessageA(main, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_EQ(g_fluxSeenByPane, tray ? (std::vector<int>{1, 1, 0}) : (std::vector<int>{0, 0, 0}));
  Unload();
  SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_mainWindowProc));
}

TEST_P(StatusBarButton, WithoutTheMainWindowFunctionOrTheStatusBarThereIsNoButton) {
  struct Row {
    const char* name;
    void (*prepare)();
  };
  const Row rows[] = {
      {"NoMainWindowExport", [] { standin::setHostExports(standin::hostExports() & ~standin::kHostExportMainWindow); }},
      {"NoStatusBar", [] { DestroyWindow(standin::hostStatusBarWindow()); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StartOver();
    row.prepare();
    Load();
    if (Bar() != nullptr) {
      EXPECT_TRUE(AddedButtons().empty());
    }
    // The settings still change, and the button's setters do nothing.
    Type("(vistamere nil 0 nil nil 0 nil 40)\n");
    EXPECT_EQ(Stored("Enabled").AsDword(), 0u);
    EXPECT_EQ(Stored("ButtonPosition").AsDword(), 40u);
    Unload();
  }
}

}  // namespace
}  // namespace hover_test
