// Hovering as a user meets it: the module loaded into the host, the cursor
// moved, keys pressed and the clock advanced, and the popup read off the
// screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cad/app/command_input.h"
#include "cad/db/ent_list.h"
#include "cad/db/objects/object.h"
#include "cad/ed/command_line.h"
#include "cad/ed/editor.h"
#include "cad/ed/selection.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/rx_dictionary.h"
#include "scenario/host_session.h"
#include "win32/module.h"
#include "win32/screen_capture.h"

namespace hover_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

struct Release {
  const char* name;
  const char* path;
  standin::HostVersion host;
};

void PrintTo(const Release& release, std::ostream* out) { *out << release.name; }

const Release kReleases[] = {
    {"Release16", VISTAMERE_16_PATH, standin::HostVersion::k2006},
    {"Release15", VISTAMERE_15_PATH, standin::HostVersion::k2002},
};

constexpr DWORD kInterval = 500;

class HoverScenario : public ::testing::TestWithParam<Release> {
 protected:
  void SetUp() override {
    m_session = std::make_unique<HostSession>(GetParam().host);
    m_session->OpenDrawing();
  }
  void TearDown() override {
    Unload();
    m_session.reset();
  }

  // Loads the module as arxload does; the font it posts is taken at once.
  void Load() {
    ASSERT_TRUE(acrxLoadModule(GetParam().path, false));
    m_loaded = true;
    standin::RunPendingMessages();
  }
  void Unload() {
    if (m_loaded) {
      EXPECT_TRUE(acrxUnloadModule(GetParam().path));
    }
    m_loaded = false;
  }

  // Rests on the point for the full interval: the popup shows if anything is
  // under it.
  void HoverOn(DrawingPoint p) {
    session().RestOn(p);
    standin::AdvanceClock(kInterval);
  }

  // The rectangle the popup must have for text shown with the cursor at
  // cursor: the text's size in the popup's font, 4 pixels more each way, 5
  // pixels right of and below the cursor.
  RECT ExpectedRect(const std::string& text, POINT cursor) {
    HWND popup = session().Popup();
    HDC dc = GetDC(popup);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(popup, WM_GETFONT, 0, 0));
    HGDIOBJ previous = SelectObject(dc, font);
    RECT size{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), -1, &size, DT_CALCRECT | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(popup, dc);
    return RECT{cursor.x + 5, cursor.y + 5, cursor.x + 5 + size.right + 4, cursor.y + 5 + size.bottom + 4};
  }

  HostSession& session() { return *m_session; }

 private:
  std::unique_ptr<HostSession> m_session;
  bool m_loaded = false;
};

INSTANTIATE_TEST_SUITE_P(BothReleases, HoverScenario, ::testing::ValuesIn(kReleases),
                         [](const ::testing::TestParamInfo<Release>& info) { return std::string(info.param.name); });

TEST_P(HoverScenario, LoadingPrintsTheBannerAndLeavesThePopupHidden) {
  standin::clearCommandLine();
  Load();
  EXPECT_THAT(standin::commandLineText(), HasSubstr("Vistamere loaded."));
  ASSERT_NE(session().Popup(), nullptr);
  EXPECT_FALSE(session().PopupShown());
  EXPECT_TRUE(acrxServiceIsRegistered("Quorvane.Vistamere"));
}

TEST_P(HoverScenario, RestingOnAnObjectShowsItsDescriptionAfterTheInterval) {
  Load();
  session().RestOn(kOnLine);
  const POINT cursor = session().ScreenPointOf(kOnLine);
  standin::AdvanceClock(kInterval - 1);
  EXPECT_FALSE(session().PopupShown());
  standin::AdvanceClock(1);
  ASSERT_TRUE(session().PopupShown());
  EXPECT_EQ(session().PopupText(), kLineText);
  EXPECT_EQ(session().PopupRect(), ExpectedRect(kLineText, cursor));
  // The drawing keeps the keyboard.
  EXPECT_EQ(GetFocus(), session().View());
  // On the screen the popup lies over the drawing: inside its border the
  // tooltip background shows.
  standin::RunPendingMessages();
  const standin::ScreenPicture screen = standin::CaptureScreen();
  const RECT rect = session().PopupRect();
  const std::uint32_t pixel = screen.pixels[static_cast<std::size_t>((rect.top + 1) * screen.width + rect.left + 1)];
  const COLORREF background = GetSysColor(COLOR_INFOBK);
  EXPECT_EQ(pixel, (GetRValue(background) << 16) | (GetGValue(background) << 8) | GetBValue(background));
}

TEST_P(HoverScenario, EmptySpaceShowsNothing) {
  Load();
  HoverOn(kEmptySpace);
  EXPECT_FALSE(session().PopupShown());
}

TEST_P(HoverScenario, MovementUpToTheDoubleClickDistanceKeepsThePopupAndOnePixelMoreHidesIt) {
  Load();
  const int t = GetSystemMetrics(SM_CXDOUBLECLK);
  ASSERT_GT(t, 0);
  HoverOn(kOnLine);
  ASSERT_TRUE(session().PopupShown());
  const POINT rest = session().ScreenPointOf(kOnLine);
  struct Move {
    const char* name;
    int dx;
    int dy;
  };
  const Move kWithin[] = {{"right by the distance", t, 0},   {"left by the distance", -t, 0},
                          {"down by the distance", 0, t},    {"up by the distance", 0, -t},
                          {"diagonally by the distance", t, t}};
  for (const Move& m : kWithin) {
    SCOPED_TRACE(m.name);
    standin::MoveMouse(rest.x + m.dx, rest.y + m.dy);
    standin::RunPendingMessages();
    EXPECT_TRUE(session().PopupShown());
  }
  // Along the line, so that the new point is still on it.
  const Move kBeyond[] = {{"right by one more", t + 1, 0}, {"left by one more", -(t + 1), 0}};
  POINT reference = rest;
  for (const Move& m : kBeyond) {
    SCOPED_TRACE(m.name);
    standin::MoveMouse(reference.x + m.dx, reference.y + m.dy);
    standin::RunPendingMessages();
    EXPECT_FALSE(session().PopupShown());
    // The new point is the reference, and the wait starts again in full.
    reference = POINT{reference.x + m.dx, reference.y + m.dy};
    standin::AdvanceClock(kInterval - 1);
    EXPECT_FALSE(session().PopupShown());
    standin::AdvanceClock(1);
    EXPECT_TRUE(session().PopupShown());
  }
}

TEST_P(HoverScenario, SmallMovementsLetTheTimerRunAndLargeOnesRestartIt) {
  Load();
  const int t = GetSystemMetrics(SM_CXDOUBLECLK);
  session().RestOn(kOnLine);
  const POINT rest = session().ScreenPointOf(kOnLine);
  standin::AdvanceClock(300);
  standin::MoveMouse(rest.x + t, rest.y);
  standin::RunPendingMessages();
  standin::AdvanceClock(kInterval - 300);
  EXPECT_TRUE(session().PopupShown());

  session().RestOn(kOnLine);
  standin::AdvanceClock(300);
  standin::MoveMouse(rest.x + t + 1, rest.y);
  standin::RunPendingMessages();
  standin::AdvanceClock(kInterval - 300);
  EXPECT_FALSE(session().PopupShown());
  standin::AdvanceClock(300);
  EXPECT_TRUE(session().PopupShown());
}

TEST_P(HoverScenario, CtrlPressAndReleaseRepickAndAutoRepeatDoesNot) {
  Load();
  HoverOn(kOnDoorCircle);
  ASSERT_TRUE(session().PopupShown());
  EXPECT_THAT(session().PopupText(), StartsWith("INSERT\n"));

  HWND popup = session().Popup();
  const UINT hideScope = RegisterWindowMessageA("Quorvane/Vistamere/HideScope");
  SentMessageRecorder recorder({popup}, {hideScope, WM_SETTEXT});
  // A re-pick hides the popup (HideScope, no timer) and shows it with new text.
  const std::vector<SeenMessage> kRepick = {{popup, hideScope, 0, 0}, {popup, WM_SETTEXT, 0, 0}};
  auto withoutText = [](std::vector<SeenMessage> seen) {
    for (SeenMessage& m : seen) {
      if (m.message == WM_SETTEXT) m.lParam = 0;
    }
    return seen;
  };
  struct Step {
    const char* name;
    bool press;
    bool repicks;
    const char* firstLine;
  };
  const Step kSteps[] = {
      {"press picks the nested object", true, true, "*CIRCLE\n"},
      {"auto-repeat does nothing", true, false, "*CIRCLE\n"},
      {"another auto-repeat does nothing", true, false, "*CIRCLE\n"},
      {"release picks the outer object again", false, true, "INSERT\n"},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    if (step.press) standin::KeyDown(VK_CONTROL);
    else standin::KeyUp(VK_CONTROL);
    standin::RunPendingMessages();
    const std::vector<SeenMessage> seen = withoutText(recorder.Take());
    EXPECT_EQ(seen, step.repicks ? kRepick : std::vector<SeenMessage>{}) << Describe(seen);
    EXPECT_TRUE(session().PopupShown());
    EXPECT_THAT(session().PopupText(), StartsWith(step.firstLine));
  }

  // With the popup hidden, Ctrl does nothing.
  standin::Click(standin::MouseButton::kLeft);
  standin::RunPendingMessages();
  ASSERT_FALSE(session().PopupShown());
  recorder.Take();
  standin::KeyDown(VK_CONTROL);
  standin::KeyUp(VK_CONTROL);
  standin::RunPendingMessages();
  EXPECT_EQ(recorder.Take(), std::vector<SeenMessage>{});
  EXPECT_FALSE(session().PopupShown());
}

TEST_P(HoverScenario, ClicksAndTheWheelHideWithoutRearming) {
  Load();
  struct Action {
    const char* name;
    void (*act)();
  };
  const Action kActions[] = {
      {"left click", [] { standin::Click(standin::MouseButton::kLeft); }},
      {"right click", [] { standin::Click(standin::MouseButton::kRight); }},
      {"middle click", [] { standin::Click(standin::MouseButton::kMiddle); }},
      {"wheel", [] { standin::Wheel(WHEEL_DELTA); }},
  };
  for (const Action& action : kActions) {
    SCOPED_TRACE(action.name);
    HoverOn(kOnCircle);
    ASSERT_TRUE(session().PopupShown());
    action.act();
    standin::RunPendingMessages();
    EXPECT_FALSE(session().PopupShown());
    standin::AdvanceClock(4 * kInterval);
    EXPECT_FALSE(session().PopupShown());
  }
}

TEST_P(HoverScenario, NestedModeIsCtrlExclusiveOrTheDefault) {
  struct Case {
    const char* name;
    DWORD defaultShowNested;
    bool ctrl;
    DrawingPoint at;
    const char* firstLine;
  };
  const Case kCases[] = {
      {"plain by default", 0, false, kOnDoorCircle, "INSERT\n"},
      {"Ctrl gives nested", 0, true, kOnDoorCircle, "*CIRCLE\n"},
      {"nested by default", 1, false, kOnDoorCircle, "*CIRCLE\n"},
      {"Ctrl gives plain when nested is the default", 1, true, kOnDoorCircle, "INSERT\n"},
      // Outside any block the nested chain is short: the object itself, no star.
      {"nested pick outside a block", 1, false, kOnLine, "LINE\n"},
      // Only exactly 1 means true.
      {"a stored 2 is not nested", 2, false, kOnDoorCircle, "INSERT\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    StoreDword(HKEY_CURRENT_USER, kSettingsPath, "DefaultShowNested", c.defaultShowNested);
    Load();
    if (c.ctrl) standin::KeyDown(VK_CONTROL);
    HoverOn(c.at);
    EXPECT_TRUE(session().PopupShown());
    EXPECT_THAT(session().PopupText(), StartsWith(c.firstLine));
    // The release re-picks in the other mode.
    if (c.ctrl) standin::KeyUp(VK_CONTROL);
    standin::RunPendingMessages();
    Unload();
  }
}

TEST_P(HoverScenario, PreviousSetIsKeptOnlyWhilePreservationIsOn) {
  struct Case {
    const char* name;
    int invasive;  // -1: not stored (the default, true)
    bool previousBefore;
    DrawingPoint at;
    bool shown;
    bool previousIsPick;  // else the set made before
  };
  const Case kCases[] = {
      {"preserved", 0, true, kOnLine, true, false},
      {"not preserved", 1, true, kOnLine, true, true},
      {"not preserved by default", -1, true, kOnLine, true, true},
      {"preserved without a set before: the pick becomes it", 0, false, kOnLine, true, true},
      {"a pick of empty space changes nothing", 1, true, kEmptySpace, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    session().ReopenDrawing();
    if (c.invasive >= 0) StoreDword(HKEY_CURRENT_USER, kSettingsPath, "Invasive", static_cast<DWORD>(c.invasive));
    std::vector<AcDbObjectId> before;
    if (c.previousBefore) {
      ads_name all{};
      ASSERT_EQ(acedSSGet("_X", nullptr, nullptr, nullptr, all), RTNORM);
      acedSSFree(all);
      before = PreviousSet();
      ASSERT_EQ(before.size(), 3u);
    }
    Load();
    HoverOn(c.at);
    EXPECT_EQ(session().PopupShown(), c.shown);
    if (c.previousIsPick) {
      EXPECT_EQ(PreviousSet(), std::vector<AcDbObjectId>{session().line()});
    } else {
      EXPECT_EQ(PreviousSet(), before);
    }
    Unload();
  }
}

TEST_P(HoverScenario, PreservingPutsThePickfirstSetBackAndLeavesTheDrawingAsItWas) {
  StoreDword(HKEY_CURRENT_USER, kSettingsPath, "Invasive", 0);
  resbuf pdmode{};
  pdmode.restype = RTSHORT;
  pdmode.resval.rint = 3;
  ASSERT_EQ(acedSetVar("PDMODE", &pdmode), RTNORM);
  ads_name circle{};
  ASSERT_EQ(acdbGetAdsName(circle, session().circle()), Acad::eOk);
  ads_name pickfirst{};
  ASSERT_EQ(acedSSAdd(circle, nullptr, pickfirst), RTNORM);
  ASSERT_EQ(acedSSSetFirst(pickfirst, nullptr), RTNORM);
  acedSSFree(pickfirst);
  ads_name all{};
  ASSERT_EQ(acedSSGet("_X", nullptr, nullptr, nullptr, all), RTNORM);
  acedSSFree(all);
  const std::vector<AcDbObjectId> previous = PreviousSet();

  Load();
  HoverOn(kOnLine);
  ASSERT_TRUE(session().PopupShown());

  EXPECT_EQ(PreviousSet(), previous);
  resbuf* grips = nullptr;
  resbuf* picked = nullptr;
  ASSERT_EQ(acedSSGetFirst(&grips, &picked), RTNORM);
  ASSERT_NE(picked, nullptr);
  ASSERT_EQ(picked->restype, RTPICKS);
  EXPECT_EQ(EntityOfSet(picked->resval.rlname, 0), session().circle());
  for (resbuf* rb : {grips, picked}) {
    for (resbuf* e = rb; e != nullptr; e = e->rbnext) {
      if (e->restype == RTPICKS) acedSSFree(e->resval.rlname);
    }
    acutRelRb(rb);
  }
  // The invisible point was made and deleted again: the last entity is the
  // drawing's own, and the variables are back.
  ads_name last{};
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  AcDbObjectId lastId;
  ASSERT_EQ(acdbGetObjectId(lastId, last), Acad::eOk);
  EXPECT_EQ(lastId, session().insert());
  struct Variable {
    const char* name;
    int value;
  };
  const Variable kVariables[] = {{"PDMODE", 3}, {"HIGHLIGHT", 1}, {"GRIPS", 1}, {"PICKSTYLE", 1}, {"PICKFIRST", 1}};
  for (const Variable& v : kVariables) {
    SCOPED_TRACE(v.name);
    resbuf rb{};
    ASSERT_EQ(acedGetVar(v.name, &rb), RTNORM);
    EXPECT_EQ(rb.resval.rint, v.value);
  }
}

TEST_P(HoverScenario, PopupStaysInsideTheMainWindowOnTheRightLeftAndBottom) {
  struct Case {
    const char* name;
    int frameWidth;   // 0: as started
    int frameHeight;
    LONG fontHeight;  // 0: the built-in font
    double atX;       // fraction of the view's width and height where the cursor rests
    double atY;
  };
  const Case kCases[] = {
      {"at the right edge", 0, 0, 0, 0.98, 0.5},
      {"at the bottom edge with a large font", 0, 0, -60, 0.3, 0.97},
      {"wider than the window: at its left edge", 260, 500, 0, 0.9, 0.3},
      {"taller than the window: bottom kept, top above", 600, 250, -60, 0.4, 0.5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.fontHeight != 0) StoreDword(HKEY_CURRENT_USER, kSettingsPath, "FontHeight", static_cast<DWORD>(c.fontHeight));
    Load();
    if (c.frameWidth != 0) MoveWindow(adsw_acadMainWnd(), 0, 0, c.frameWidth, c.frameHeight, TRUE);
    standin::RunPendingMessages();
    RECT view{};
    GetClientRect(session().View(), &view);
    const POINT pixel{static_cast<LONG>(view.right * c.atX), static_cast<LONG>(view.bottom * c.atY)};
    const DrawingPoint at = session().DrawingPointAt(pixel);
    {
      standin::DrawingBuilder b(*session().db());
      b.line({at.x - 0.5, at.y, 0}, {at.x + 0.5, at.y, 0});
    }
    POINT cursor = pixel;
    ClientToScreen(session().View(), &cursor);
    session().RestAt(cursor);
    standin::AdvanceClock(kInterval);
    ASSERT_TRUE(session().PopupShown());

    const RECT client = MainClientOnScreen();
    RECT expected = ExpectedRect(session().PopupText(), cursor);
    const LONG width = expected.right - expected.left;
    const LONG height = expected.bottom - expected.top;
    if (expected.right > client.right) expected = {client.right - width, expected.top, client.right, expected.bottom};
    if (expected.left < client.left) expected = {client.left, expected.top, client.left + width, expected.bottom};
    if (expected.bottom > client.bottom) expected = {expected.left, client.bottom - height, expected.right, client.bottom};
    EXPECT_EQ(session().PopupRect(), expected);
    EXPECT_LE(session().PopupRect().bottom, client.bottom);
    EXPECT_GE(session().PopupRect().left, client.left);
    Unload();
    MoveWindow(adsw_acadMainWnd(), kHostMainFrameX, kHostMainFrameY, kHostMainFrameWidth, kHostMainFrameHeight, TRUE);
    session().ReopenDrawing();
  }
}

TEST_P(HoverScenario, TheFirstMovementIsMeasuredFromTheScreenOrigin) {
  Load();
  const int t = GetSystemMetrics(SM_CXDOUBLECLK);
  // The view's top left corner goes to the screen's origin, and a line runs
  // along its second pixel row.
  POINT origin{0, 0};
  ClientToScreen(session().View(), &origin);
  RECT frame = WindowRectOf(adsw_acadMainWnd());
  MoveWindow(adsw_acadMainWnd(), frame.left - origin.x, frame.top - origin.y, frame.right - frame.left,
             frame.bottom - frame.top, TRUE);
  standin::RunPendingMessages();
  const DrawingPoint left = session().DrawingPointAt({0, 1});
  const DrawingPoint right = session().DrawingPointAt({4 * t, 1});
  {
    standin::DrawingBuilder b(*session().db());
    b.line({left.x, left.y, 0}, {right.x, right.y, 0});
  }
  standin::MoveMouse(t, 1);
  standin::RunPendingMessages();
  standin::AdvanceClock(2 * kInterval);
  EXPECT_FALSE(session().PopupShown()) << "within the distance of (0, 0): nothing armed";
  standin::MoveMouse(t + 1, 1);
  standin::RunPendingMessages();
  standin::AdvanceClock(kInterval);
  EXPECT_TRUE(session().PopupShown());
}

TEST_P(HoverScenario, NothingShowsWhileTheKeyboardIsElsewhere) {
  Load();
  session().RestOn(kOnLine);
  SetFocus(standin::hostCommandLineWindow());
  standin::AdvanceClock(kInterval);
  EXPECT_FALSE(session().PopupShown());
  // The expiry did not re-arm.
  SetFocus(session().View());
  standin::AdvanceClock(4 * kInterval);
  EXPECT_FALSE(session().PopupShown());
}

TEST_P(HoverScenario, StartingACommandHidesThePopup) {
  Load();
  HoverOn(kOnLine);
  ASSERT_TRUE(session().PopupShown());
  standin::queueCommandInput("ZOOM E\n");
  standin::RunPendingMessages();
  EXPECT_FALSE(session().PopupShown());
}

TEST_P(HoverScenario, WhileACommandWaitsTheTimerShowsNothing) {
  Load();
  // The script runs while ZOOM waits for its answer: the host's wait asks
  // it for input whenever nothing else is ready.
  const POINT on = session().ScreenPointOf(kOnCircle);
  bool quiescent = true;
  bool shownWhileBusy = true;
  int step = 0;
  standin::SetIdleHandler([&]() -> bool {
    switch (step++) {
      case 0:
        quiescent = acedAcadInQuiescentState();
        standin::MoveMouse(on.x + 40, on.y + 40);
        return true;
      case 1:
        standin::MoveMouse(on.x, on.y);
        return true;
      case 2:
        return false;  // time runs to the hover timer
      case 3:
        shownWhileBusy = session().PopupShown();
        standin::queueCommandInput("\x1b");
        return true;
      default:
        return false;
    }
  });
  standin::queueCommandInput("ZOOM\n");
  standin::RunPendingMessages();
  standin::SetIdleHandler({});
  EXPECT_GE(step, 4);
  EXPECT_FALSE(quiescent);
  EXPECT_FALSE(shownWhileBusy);
  // Back at the command prompt the same rest shows it.
  HoverOn(kOnCircle);
  EXPECT_TRUE(session().PopupShown());
}

TEST_P(HoverScenario, ClosingTheDocumentHidesThePopup) {
  Load();
  HoverOn(kOnLine);
  ASSERT_TRUE(session().PopupShown());
  standin::closeDocument(session().document());
  EXPECT_FALSE(session().PopupShown());
  EXPECT_EQ(GetCapture(), nullptr);
  // No document: movement hides and arms nothing.
  session().RestAt({300, 300});
  standin::AdvanceClock(2 * kInterval);
  EXPECT_FALSE(session().PopupShown());
}

TEST_P(HoverScenario, UnloadingRemovesWhatLoadingAddedAndALaterLoadWorksAgain) {
  HoverOn(kOnLine);  // nothing loaded yet: nothing shows
  EXPECT_EQ(session().Popup(), nullptr);
  const std::size_t windows = standin::LiveWindowCount();
  const std::size_t gdiObjects = standin::LiveGdiObjectCount();
  const std::size_t hooks = standin::LiveHookCount();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Load();
    HMODULE module = GetModuleHandleA(GetParam().path);
    ASSERT_NE(module, nullptr);
    WNDCLASSA wc{};
    EXPECT_TRUE(GetClassInfoA(module, "VISTAMERE", &wc));
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_SAVEBITS));
    EXPECT_EQ(wc.hbrBackground, GetSysColorBrush(COLOR_INFOBK));
    HoverOn(kOnLine);
    EXPECT_TRUE(session().PopupShown());
    Unload();
    EXPECT_EQ(session().Popup(), nullptr);
    EXPECT_FALSE(GetClassInfoA(module, "VISTAMERE", &wc));
    EXPECT_FALSE(acrxServiceIsRegistered("Quorvane.Vistamere"));
    EXPECT_EQ(acrxClassDictionary->at("VistamerePX"), nullptr);
    EXPECT_EQ(standin::LiveWindowCount(), windows);
    EXPECT_EQ(standin::LiveGdiObjectCount(), gdiObjects);
    EXPECT_EQ(standin::LiveHookCount(), hooks);
  }
}

TEST_P(HoverScenario, ManyShowAndHideCyclesLeaveNothingBehind) {
  // Preservation on and a pickfirst set: the keeper and the invisible point
  // run on every pick.
  StoreDword(HKEY_CURRENT_USER, kSettingsPath, "Invasive", 0);
  ads_name circle{};
  ASSERT_EQ(acdbGetAdsName(circle, session().circle()), Acad::eOk);
  ads_name pickfirst{};
  ASSERT_EQ(acedSSAdd(circle, nullptr, pickfirst), RTNORM);
  ASSERT_EQ(acedSSSetFirst(pickfirst, nullptr), RTNORM);
  acedSSFree(pickfirst);
  Load();
  HoverOn(kOnLine);
  ASSERT_TRUE(session().PopupShown());
  const std::size_t windows = standin::LiveWindowCount();
  const std::size_t gdiObjects = standin::LiveGdiObjectCount();
  const std::size_t hooks = standin::LiveHookCount();
  const std::size_t sets = standin::openSelectionSetCount();
  const DrawingPoint kPoints[] = {kOnLine, kOnCircle, kOnDoorCircle, kEmptySpace};
  for (int cycle = 0; cycle < 300; ++cycle) {
    HoverOn(kPoints[cycle % 4]);
    if (cycle % 3 == 0) {
      standin::KeyDown(VK_CONTROL);
      standin::KeyUp(VK_CONTROL);
    }
    if (cycle % 5 == 0) standin::Wheel(WHEEL_DELTA);
    standin::RunPendingMessages();
  }
  HoverOn(kOnLine);
  EXPECT_TRUE(session().PopupShown());
  EXPECT_EQ(standin::LiveWindowCount(), windows);
  EXPECT_EQ(standin::LiveGdiObjectCount(), gdiObjects);
  EXPECT_EQ(standin::LiveHookCount(), hooks);
  EXPECT_EQ(standin::openSelectionSetCount(), sets);
}

// Release 16.2 only: the drawing window keeps the mouse and stops redrawing
// while the popup shows.
TEST(HoverOnRelease162, ShowingCapturesTheMouseForTheDrawingAndSuspendsItsRedrawing) {
  struct Case {
    const char* name;
    const char* path;
    standin::HostVersion host;
    bool captures;
  };
  const Case kCases[] = {
      {"2006 (16.2)", VISTAMERE_16_PATH, standin::HostVersion::k2006, true},
      {"2005 (16.1)", VISTAMERE_16_PATH, standin::HostVersion::k2005, false},
      {"2004 (16.0)", VISTAMERE_16_PATH, standin::HostVersion::k2004, false},
      {"2002 (15.06)", VISTAMERE_15_PATH, standin::HostVersion::k2002, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HostSession session(c.host);
    session.OpenDrawing();
    ASSERT_TRUE(acrxLoadModule(c.path, false));
    standin::RunPendingMessages();
    HWND view = session.View();
    SentMessageRecorder recorder({view}, {WM_SETREDRAW});
    session.RestOn(kOnLine);
    standin::AdvanceClock(kInterval);
    ASSERT_TRUE(session.PopupShown());
    const std::vector<SeenMessage> suspended = {{view, WM_SETREDRAW, FALSE, 0}};
    EXPECT_EQ(recorder.Take(), c.captures ? suspended : std::vector<SeenMessage>{});
    EXPECT_EQ(GetCapture(), c.captures ? view : nullptr);

    // A large movement hides it: capture released, redrawing resumed, the
    // whole drawing invalidated.
    ValidateRect(view, nullptr);
    const POINT at = session.ScreenPointOf(kOnLine);
    standin::MoveMouse(at.x + 50, at.y);
    standin::RunPendingMessages();
    EXPECT_FALSE(session.PopupShown());
    const std::vector<SeenMessage> resumed = {{view, WM_SETREDRAW, TRUE, 0}};
    EXPECT_EQ(recorder.Take(), c.captures ? resumed : std::vector<SeenMessage>{});
    EXPECT_EQ(GetCapture(), nullptr);

    // Unloading while it shows gives the drawing window back as well.
    session.RestOn(kOnLine);
    standin::AdvanceClock(kInterval);
    ASSERT_TRUE(session.PopupShown());
    EXPECT_TRUE(acrxUnloadModule(c.path));
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

}  // namespace
}  // namespace hover_test
