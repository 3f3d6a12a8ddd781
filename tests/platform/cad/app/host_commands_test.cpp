// The host's command line at work: text sent to the main window runs in
// the message loop, keys typed into the drawing reach it, and the ZOOM and
// PAN commands change the current view, answered by typing or by clicks.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cad/app/view_coordinates.h"
#include "cad/db/database.h"
#include "cad/support/drawing_builder.h"
#include "cad/db/objects/object.h"
#include "cad/ed/command_line.h"
#include "cad/ed/command_processor.h"
#include "cad/ed/editor.h"
#include "cad/ed/selection.h"
#include "platform/cad/app/host_test_support.h"

namespace standin::testing {
namespace {

constexpr double kTolerance = 1e-9;

class Recorder : public AcEditorReactor {
 public:
  void commandWillStart(const ACHAR* cmdStr) override { Record("willStart", cmdStr); }
  void commandEnded(const ACHAR* cmdStr) override { Record("ended", cmdStr); }
  void commandCancelled(const ACHAR* cmdStr) override { Record("cancelled", cmdStr); }
  void unknownCommand(const ACHAR* cmdStr, AcDbVoidPtrArray*) override { Record("unknown", cmdStr); }
  std::vector<std::string> events;

 private:
  void Record(const char* what, const ACHAR* name) {
    events.push_back(std::string(what) + " " + name + (acedAcadInQuiescentState() ? "" : " (busy)"));
  }
};

class HostCommands : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    clearCommandLine();
    m_doc = Open("Plan.dxf");
    ASSERT_NE(m_doc, nullptr);
    // 400 x 200 pixels showing (50, 25) at the centre, half a unit each.
    MoveWindow(m_doc->frameWindow(), 0, 0, 400, 200, TRUE);
    ASSERT_TRUE(m_doc->setView({50.0, 25.0, 100.0}));
    acedEditor->addReactor(&recorder);
  }
  void TearDown() override {
    acedEditor->removeReactor(&recorder);
    SetIdleHandler(nullptr);
    clearCommandLine();
    HostTest::TearDown();
  }
  // Types at the command line as a script would: the message loop runs it.
  static void Type(const char* text) {
    queueCommandInput(text);
    RunPendingMessages();
  }
  // The user's steps, one each time the host waits for input.
  void Script(std::vector<std::function<void()>> steps) {
    m_steps = std::move(steps);
    m_next = 0;
    SetIdleHandler([this] {
      if (m_next >= m_steps.size()) return false;
      m_steps[m_next++]();
      return true;
    });
  }
  // A left click on a pixel of the view.
  void ClickView(int x, int y) {
    POINT screen{x, y};
    ClientToScreen(m_doc->viewWindow(), &screen);
    MoveMouse(screen.x, screen.y);
    Click(MouseButton::kLeft);
  }
  void ExpectView(double centerX, double centerY, double height) {
    EXPECT_NEAR(m_doc->view().centerX, centerX, kTolerance);
    EXPECT_NEAR(m_doc->view().centerY, centerY, kTolerance);
    EXPECT_NEAR(m_doc->view().height, height, kTolerance);
  }

  HostDocument* m_doc = nullptr;
  Recorder recorder;

 private:
  std::vector<std::function<void()>> m_steps;
  std::size_t m_next = 0;
};

TEST_F(HostCommands, TextSentToTheMainWindowRunsInTheMessageLoop) {
  const char text[] = "_Nosuch\n";
  COPYDATASTRUCT data{kCopyDataCommandInput, sizeof text, const_cast<char*>(text)};
  ASSERT_EQ(SendMessageA(adsw_acadMainWnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 1);
  // Nothing runs inside the sender's call.
  EXPECT_EQ(pendingCommandInput(), "_Nosuch\n");
  EXPECT_EQ(commandLineText(), "");
  RunPendingMessages();
  EXPECT_EQ(pendingCommandInput(), "");
  EXPECT_EQ(commandLineText(), "\nCommand: _Nosuch\nUnknown command \"_NOSUCH\".  Press F1 for help.\nCommand: ");
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"unknown _NOSUCH"}));
  // The session goes on.
  Type("zoom 2x\n");
  EXPECT_EQ(recorder.events.back(), "ended ZOOM (busy)");
}

TEST_F(HostCommands, AdvancingTheClockAlsoRunsTypedInput) {
  queueCommandInput("zoom 2x\n");
  AdvanceClock(10);
  ExpectView(50, 25, 50);
}

TEST_F(HostCommands, KeysTypedIntoTheDrawingReachTheCommandLine) {
  ASSERT_EQ(GetFocus(), m_doc->viewWindow());
  TypeText("zoomm");
  KeyDown(VK_BACK);
  KeyUp(VK_BACK);
  TypeText(" 2x");
  // The space started ZOOM; its prompt waits for Enter after "2x".
  std::string waiting;
  Script({[&] {
    waiting = pendingCommandInput();
    KeyDown(VK_RETURN);
    KeyUp(VK_RETURN);
  }});
  RunPendingMessages();
  EXPECT_EQ(waiting, "2x");
  ExpectView(50, 25, 50);
  EXPECT_EQ(commandLineText(),
            "\nCommand: zoom\nSpecify corner of window, enter a scale factor (nX), or\n[Extents/Window] <real time>: "
            "2x\nCommand: ");
  // ESC on the command line window cancels the prompt.
  SetFocus(hostCommandLineWindow());
  clearCommandLine();
  TypeText("pan\n");
  Script({[] {
    KeyDown(VK_ESCAPE);
    KeyUp(VK_ESCAPE);
  }});
  RunPendingMessages();
  EXPECT_EQ(commandLineText(), "\nCommand: pan\nSpecify base point or displacement: *Cancel*\nCommand: ");
  EXPECT_EQ(recorder.events.back(), "cancelled PAN (busy)");
}

TEST_F(HostCommands, HostCommandsTellTheReactorsAndAnswerToTheirPrefixes) {
  for (const char* typed : {"zoom 1x\n", "_ZOOM 1x\n", "-zoom 1x\n", "'_-zoom 1x\n"}) {
    SCOPED_TRACE(typed);
    recorder.events.clear();
    Type(typed);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"willStart ZOOM (busy)", "ended ZOOM (busy)"}));
  }
  recorder.events.clear();
  Type("-pan \x1b");
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"willStart PAN (busy)", "cancelled PAN (busy)"}));
  EXPECT_TRUE(acedAcadInQuiescentState());
}

TEST_F(HostCommands, ZoomTakesAWindowExtentsOrAScaleFactor) {
  AcDbDatabase* db = m_doc->database();
  ASSERT_EQ(db->variables().setLimmin({0, 0}), Acad::eOk);
  ASSERT_EQ(db->variables().setLimmax({40, 20}), Acad::eOk);  // 20 high in this view
  struct Row {
    const char* name;
    const char* typed;
    double centerX, centerY, height;
  };
  const Row rows[] = {
      {"two corners", "zoom 0,0 40,10\n", 20, 5, 20},
      {"window", "zoom w 10,0 0,30\n", 5, 15, 30},
      {"window spelt out", "zoom WINDOW 10,0 0,30\n", 5, 15, 30},
      {"relative to the view", "zoom 4x\n", 50, 25, 25},
      {"relative to the limits", "zoom 2\n", 50, 25, 10},
      // Without entities or header extents: the limits.
      {"extents", "zoom e\n", 20, 10, 20},
      {"Enter keeps the view", "zoom\n\n", 50, 25, 100},
      {"a refused answer is asked again", "zoom nxp 0 -1x 4x\n", 50, 25, 25},
      {"a window without area changes nothing", "zoom 1,1 1,5\n", 50, 25, 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(m_doc->setView({50.0, 25.0, 100.0}));
    Type(row.typed);
    ExpectView(row.centerX, row.centerY, row.height);
    EXPECT_EQ(pendingCommandInput(), "");
    EXPECT_TRUE(acedAcadInQuiescentState());
  }
  clearCommandLine();
  Type("zoom nxp 0 -1x 4x\n");
  EXPECT_EQ(commandLineText(),
            "\nCommand: zoom"
            "\nSpecify corner of window, enter a scale factor (nX), or\n[Extents/Window] <real time>: nxp"
            "\nPoint or option keyword required."
            "\nSpecify corner of window, enter a scale factor (nX), or\n[Extents/Window] <real time>: 0"
            "\nValue must be positive and nonzero."
            "\nSpecify corner of window, enter a scale factor (nX), or\n[Extents/Window] <real time>: -1x"
            "\nValue must be positive and nonzero."
            "\nSpecify corner of window, enter a scale factor (nX), or\n[Extents/Window] <real time>: 4x"
            "\nCommand: ");
}

TEST_F(HostCommands, ZoomWindowByTwoClicksInTheView) {
  Script({[this] { ClickView(0, 0); }, [this] { ClickView(100, 100); }});
  Type("zoom\n");
  // Pixels (0, 0) and (100, 100) are (-50, 75) and (0, 25).
  ExpectView(-25, 50, 50);
  EXPECT_EQ(commandLineText(),
            "\nCommand: zoom\nSpecify corner of window, enter a scale factor (nX), or\n[Extents/Window] <real time>: "
            "\nSpecify opposite corner: \nCommand: ");
}

TEST_F(HostCommands, PanMovesTheDrawingByTwoPointsOrADisplacement) {
  AcDbDatabase* db = m_doc->database();
  struct Row {
    const char* name;
    const char* typed;
    bool rotatedUcs;  // X along the world's Y, origin (100, 0)
    double centerX, centerY;
  };
  const Row rows[] = {
      {"two points", "pan 0,0 10,5\n", false, 40, 20},
      {"a displacement", "pan 10,5\n\n", false, 40, 20},
      {"-PAN", "-pan 10,5\n\n", false, 40, 20},
      {"two points of a turned UCS", "pan 0,0 10,5\n", true, 55, 15},
      // A displacement is a vector: the UCS origin does not move it.
      {"a displacement in a turned UCS", "pan 10,5\n\n", true, 55, 15},
      {"a word is not a point", "pan e 10,5\n\n", false, 40, 20},
      {"Enter at once does nothing", "pan\n", false, 50, 25},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(db->variables().setUcsorg({row.rotatedUcs ? 100.0 : 0.0, 0, 0}), Acad::eOk);
    ASSERT_EQ(db->variables().setUcsxdir(row.rotatedUcs ? DrawingVariables::Point3{0, 1, 0}
                                                        : DrawingVariables::Point3{1, 0, 0}),
              Acad::eOk);
    ASSERT_EQ(db->variables().setUcsydir(row.rotatedUcs ? DrawingVariables::Point3{-1, 0, 0}
                                                        : DrawingVariables::Point3{0, 1, 0}),
              Acad::eOk);
    ASSERT_TRUE(m_doc->setView({50.0, 25.0, 100.0}));
    Type(row.typed);
    ExpectView(row.centerX, row.centerY, 100);
    EXPECT_EQ(pendingCommandInput(), "");
  }
  clearCommandLine();
  Type("pan e 1,1 2,2\n");
  EXPECT_EQ(commandLineText(),
            "\nCommand: pan\nSpecify base point or displacement: e\nInvalid point."
            "\nSpecify base point or displacement: 1,1\nSpecify second point: 2,2\nCommand: ");
}

// The pickbox (PICKBOX 3 pixels) is 1.5 units in this view: a click 2
// pixels off the line finds it, one 6 pixels off (3 units) does not.
TEST_F(HostCommands, SelectPicksWhereTheUserClicksWithThePickboxOfTheView) {
  DrawingBuilder builder(*m_doc->database());
  const AcDbObjectId line = builder.line({0, 25, 0}, {100, 25, 0});
  Script({[this] { ClickView(200, 98); }, [this] { ClickView(200, 94); }, [] { queueCommandInput("\n"); }});
  Type("select\n");
  EXPECT_EQ(commandLineText(),
            "\nCommand: select\nSelect objects: 1 found\nSelect objects: 0 found\nSelect objects: \nCommand: ");
  ads_name previous;
  ASSERT_EQ(acedSSGet("_P", nullptr, nullptr, nullptr, previous), RTNORM);
  ads_name first;
  ASSERT_EQ(acedSSName(previous, 0, first), RTNORM);
  AcDbObjectId id;
  ASSERT_EQ(acdbGetObjectId(id, first), Acad::eOk);
  EXPECT_EQ(id, line);
  acedSSFree(previous);
  EXPECT_EQ(recorder.events.back(), "ended SELECT (busy)");
}

TEST_F(HostCommands, ClicksInAnotherDocumentDoNotAnswerAndDoNotSwitchDuringACommand) {
  HostDocument* other = Open("Other.dxf");
  MoveWindow(other->frameWindow(), 0, 0, 400, 200, TRUE);
  MoveWindow(m_doc->frameWindow(), 400, 0, 400, 200, TRUE);
  activateDocument(m_doc);
  ASSERT_TRUE(m_doc->setView({50.0, 25.0, 100.0}));
  Script({[&] {
            POINT inOther = CentreOnScreen(other->viewWindow());
            MoveMouse(inOther.x, inOther.y);
            Click(MouseButton::kLeft);
          },
          [] { queueCommandInput("\x1b"); }});
  Type("pan\n");
  EXPECT_EQ(currentDocument(), m_doc);
  ExpectView(50, 25, 100);
  EXPECT_EQ(recorder.events.back(), "cancelled PAN (busy)");
}

}  // namespace
}  // namespace standin::testing
