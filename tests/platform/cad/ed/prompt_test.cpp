// Prompts: the one wait for a typed answer or a pick, what cancels it, the
// message loop that keeps running meanwhile, and the point prompt.
#include "cad/ed/prompts.h"

#include <functional>
#include <vector>

#include "cad/base/ads_types.h"
#include "cad/db/database.h"
#include "platform/cad/ed/editor_test_support.h"

namespace standin::testing {
namespace {

class Prompts : public EditorTest {
 protected:
  void TearDown() override {
    SetIdleHandler(nullptr);
    EditorTest::TearDown();
  }
  // The user's steps, one each time the host would wait.
  void Script(std::vector<std::function<void()>> steps) {
    m_steps = std::move(steps);
    m_next = 0;
    SetIdleHandler([this] {
      if (m_next >= m_steps.size()) return false;
      m_steps[m_next++]();
      return true;
    });
  }

 private:
  std::vector<std::function<void()>> m_steps;
  std::size_t m_next = 0;
};

TEST_F(Prompts, AnswersComeFromTheQueueOrLaterWhileTheLoopRuns) {
  // Typed ahead.
  queueCommandInput("ready\n");
  PromptInput answer = readPromptInput("Name: ", 0);
  EXPECT_EQ(answer.kind, PromptInputKind::kLine);
  EXPECT_EQ(answer.text, "ready");
  // Typed while the host waits, in two pieces.
  Script({[] { queueCommandInput("la"); }, [] { queueCommandInput("ter\n"); }});
  answer = readPromptInput("Name: ", 0);
  EXPECT_EQ(answer.text, "later");
  // Enter alone is an empty answer.
  queueCommandInput("\n");
  answer = readPromptInput("Name: ", 0);
  EXPECT_EQ(answer.kind, PromptInputKind::kLine);
  EXPECT_EQ(answer.text, "");
  EXPECT_EQ(commandLineText(), "\nName: ready\nName: later\nName: ");
}

int s_ticks = 0;
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) { ++s_ticks; }

TEST_F(Prompts, TimersFireWhileAPromptWaits) {
  s_ticks = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, CountTick);
  const DWORD start = GetTickCount();
  Script({[] {}, [] {}, [] {}, [] { queueCommandInput("done\n"); }});
  // The idle handler is asked first each time: time runs only when it adds
  // nothing, so the steps come at once and no tick is due yet.
  EXPECT_EQ(readPromptInput("Wait: ", 0).text, "done");
  EXPECT_EQ(s_ticks, 0);
  // Nothing more is scripted: time runs to each tick until the answer.
  SetTimer(nullptr, 0, 350, [](HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    queueCommandInput("late\n");
  });
  SetIdleHandler(nullptr);
  EXPECT_EQ(readPromptInput("Wait: ", 0).text, "late");
  EXPECT_EQ(s_ticks, 3);
  EXPECT_EQ(GetTickCount() - start, 350u);
  KillTimer(nullptr, timer);
}

TEST_F(Prompts, APromptIsCancelledWhenNoAnswerCanCome) {
  struct Row {
    const char* name;
    std::function<void()> before;
  };
  const Row rows[] = {
      {"ESC typed", [] { queueCommandInput("halfananswer\x1b"); }},
      {"^C typed", [] { queueCommandInput("\x03"); }},
      {"nothing queued and no timer", [] {}},
      {"the loop is asked to quit", [] { PostQuitMessage(3); }},
      // A timer keeps the loop busy, but an hour of it types nothing.
      {"only a timer for an hour", [] { SetTimer(nullptr, 0, 1000, CountTick); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    clearCommandLine();
    clearCommandInput();
    row.before();
    const PromptInput answer = readPromptInput("Name: ", kPromptTakesPicks);
    EXPECT_EQ(answer.kind, PromptInputKind::kCancel);
    EXPECT_EQ(commandLineText(), "\nName: *Cancel*");
    EXPECT_TRUE(acedAcadInQuiescentState());
    ResetWindowSystem();
  }
}

TEST_F(Prompts, TheQuitMessageIsLeftForTheOuterLoop) {
  PostQuitMessage(7);
  EXPECT_EQ(readPromptInput("Name: ", 0).kind, PromptInputKind::kCancel);
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(Prompts, PicksAnswerOnlyPromptsThatTakeThem) {
  EXPECT_FALSE(isPickAwaited());
  EXPECT_FALSE(deliverPick(AcGePoint3d(1, 2, 3)));
  bool awaitedByText = true;
  Script({[&] {
    awaitedByText = isPickAwaited();
    deliverPick(AcGePoint3d(1, 2, 3));
    queueCommandInput("typed\n");
  }});
  EXPECT_EQ(readPromptInput("Text: ", 0).text, "typed");
  EXPECT_FALSE(awaitedByText);

  bool second = true;
  Script({[&] {
    EXPECT_TRUE(deliverPick(AcGePoint3d(4, 5, 6)));
    second = deliverPick(AcGePoint3d(7, 8, 9));  // the first pick answers
  }});
  const PromptInput answer = readPromptInput("Point: ", kPromptTakesPicks);
  EXPECT_EQ(answer.kind, PromptInputKind::kPick);
  EXPECT_EQ(answer.point, AcGePoint3d(4, 5, 6));
  EXPECT_FALSE(second);
  // A pick is not echoed.
  EXPECT_EQ(commandLineText(), "\nText: typed\nPoint: ");
}

TEST_F(Prompts, PointTextIsTwoOrThreeReals) {
  struct Row {
    const char* name;
    const char* text;
    bool ok;
    AcGePoint3d point;
  };
  const Row rows[] = {
      {"2D", "1,2", true, {1, 2, 0}},
      {"3D", "1.5,-2,3e2", true, {1.5, -2, 300}},
      {"explicit plus", "+1,+2", true, {1, 2, 0}},
      {"one number", "5", false, {}},
      {"four numbers", "1,2,3,4", false, {}},
      {"empty coordinate", "1,,2", false, {}},
      {"trailing comma", "1,2,", false, {}},
      {"a word", "E", false, {}},
      {"not finite", "inf,1", false, {}},
      {"trailing text", "1,2x", false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AcGePoint3d point(7, 7, 7);
    EXPECT_EQ(parsePointText(row.text, point), row.ok);
    EXPECT_EQ(point, row.ok ? row.point : AcGePoint3d(7, 7, 7));
  }
}

TEST_F(Prompts, APointPromptGivesWorldPointsWordsOrEnter) {
  AcDbDatabase db;
  ASSERT_EQ(db.variables().setUcsorg({10, 0, 0}), Acad::eOk);
  ASSERT_EQ(db.variables().setUcsxdir({0, 1, 0}), Acad::eOk);
  ASSERT_EQ(db.variables().setUcsydir({-1, 0, 0}), Acad::eOk);
  setCurrentDatabase(&db);
  struct Row {
    const char* name;
    const char* typed;
    int status;
    AcGePoint3d point;  // RTNORM
    const char* text;   // RTKWORD
  };
  const Row rows[] = {
      {"a point of the UCS", "1,2\n", RTNORM, {8, 1, 0}, ""},
      {"a word", "Extents\n", RTKWORD, {7, 7, 7}, "Extents"},
      {"Enter", "\n", RTNONE, {7, 7, 7}, ""},
      {"ESC", "\x1b", RTCAN, {7, 7, 7}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    queueCommandInput(row.typed);
    AcGePoint3d point(7, 7, 7);
    std::string text;
    EXPECT_EQ(promptForPoint("Point: ", point, text), row.status);
    EXPECT_TRUE(point.isEqualTo(row.point));
    EXPECT_EQ(text, row.text);
  }
  setCurrentDatabase(nullptr);
  queueCommandInput("1,2\n");
  AcGePoint3d point(7, 7, 7);
  std::string text;
  EXPECT_EQ(promptForPoint("Point: ", point, text), RTERROR);
}

}  // namespace
}  // namespace standin::testing
