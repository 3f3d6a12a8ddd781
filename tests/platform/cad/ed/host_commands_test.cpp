// SELECT and ERASE with the host's "Select objects: " prompt: picks,
// typed points, P, Enter and ESC, the counts the host echoes, the
// 'Previous' set they leave, and the pickfirst set they take.
#include "cad/ed/host_commands.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cad/support/drawing_builder.h"
#include "cad/db/entities/entity.h"
#include "cad/db/objects/object.h"
#include "cad/ed/prompts.h"
#include "cad/ed/selection.h"
#include "cad/ed/system_variables.h"
#include "platform/cad/ed/editor_test_support.h"

namespace standin::testing {
namespace {

using Ids = std::vector<AcDbObjectId>;

Ids Members(const ads_name ss) {
  std::int32_t length = 0;
  acedSSLength(ss, &length);
  Ids ids;
  for (std::int32_t i = 0; i < length; ++i) {
    ads_name entity;
    AcDbObjectId id;
    if (acedSSName(ss, i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk) ids.push_back(id);
  }
  return ids;
}

Ids Previous() {
  ads_name ss;
  if (acedSSGet("_P", nullptr, nullptr, nullptr, ss) != RTNORM) return {};
  Ids ids = Members(ss);
  acedSSFree(ss);
  return ids;
}

bool IsErased(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead, true) != Acad::eOk) return false;
  const bool erased = entity->isErased();
  entity->close();
  return erased;
}

// Three lines: along y = 0, y = 20 and y = 40, from x 0 to 10. The pickbox
// reaches 3 units (PICKBOX 3, no view: one unit a pixel).
class HostEditCommands : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    resetSessionVariables();
    setViewScaleProvider(nullptr);
    addHostEditCommands();
    m_openSets = openSelectionSetCount();
    m_low = m_builder.line({0, 0, 0}, {10, 0, 0});
    m_middle = m_builder.line({0, 20, 0}, {10, 20, 0});
    m_high = m_builder.line({0, 40, 0}, {10, 40, 0});
  }
  void TearDown() override {
    SetIdleHandler(nullptr);
    acedSSSetFirst(nullptr, nullptr);
    removeCommandGroup(kHostCommandGroup);
    EXPECT_EQ(openSelectionSetCount(), m_openSets) << "a selection set was left open";
    resetSessionVariables();
    EditorTest::TearDown();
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
  // Makes the entities the 'Previous' set.
  void MakePrevious(const Ids& ids) {
    ads_name ss;
    ASSERT_EQ(acedSSAdd(nullptr, nullptr, ss), RTNORM);
    for (AcDbObjectId id : ids) {
      ads_name entity, result;
      ASSERT_EQ(acdbGetAdsName(entity, id), Acad::eOk);
      ASSERT_EQ(acedSSAdd(entity, ss, result), RTNORM);
    }
    ASSERT_EQ(acedSSSetFirst(ss, nullptr), RTNORM);
    ads_name implied;
    ASSERT_EQ(acedSSGet("_I", nullptr, nullptr, nullptr, implied), RTNORM);
    acedSSSetFirst(nullptr, nullptr);
    acedSSFree(ss);
    if (implied[0] != ss[0] || implied[1] != ss[1]) acedSSFree(implied);
  }

  DrawingBuilder m_builder;
  AcDbObjectId m_low, m_middle, m_high;

 private:
  std::size_t m_openSets = 0;
  std::vector<std::function<void()>> m_steps;
  std::size_t m_next = 0;
};

TEST_F(HostEditCommands, SelectBuildsTheSetFromPointsAndPreviousUntilEnter) {
  struct Row {
    const char* name;
    const char* typed;
    const char* shown;     // after "\nCommand: "
    bool selected;         // the 'Previous' set changed
    std::vector<int> set;  // 0 low, 1 middle, 2 high
  };
  const Row rows[] = {
      {"one point", "select 5,1\n\n", "select\nSelect objects: 5,1 1 found\nSelect objects: ", true, {0}},
      {"points add up", "select 5,1 5,21\n\n",
       "select\nSelect objects: 5,1 1 found\nSelect objects: 5,21 1 found, 2 total\nSelect objects: ", true, {0, 1}},
      {"a duplicate", "select 5,1 5,-1\n\n",
       "select\nSelect objects: 5,1 1 found\nSelect objects: 5,-1 1 found (1 duplicate), 1 total\nSelect objects: ",
       true, {0}},
      {"a point on nothing", "select 5,10\n\n", "select\nSelect objects: 5,10 0 found\nSelect objects: ", false, {}},
      {"Previous", "select p\n\n", "select\nSelect objects: p 2 found\nSelect objects: ", true, {1, 2}},
      {"Previous spelt out, then a point", "select PREVIOUS 5,1\n\n",
       "select\nSelect objects: PREVIOUS 2 found\nSelect objects: 5,1 1 found, 3 total\nSelect objects: ", true,
       {1, 2, 0}},
      {"an option this host lacks", "select w\n\n",
       "select\nSelect objects: w\n*Invalid selection*\nExpects a point or Previous\nSelect objects: ", false, {}},
      {"ESC after a point", "select 5,1 \x1b", "select\nSelect objects: 5,1 1 found\nSelect objects: *Cancel*", false,
       {}},
      {"Enter at once", "select\n\n", "select\nSelect objects: ", false, {}},
  };
  const Ids lines = {m_low, m_middle, m_high};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MakePrevious({m_middle, m_high});
    clearCommandLine();
    Type(row.typed);
    EXPECT_EQ(commandLineText(), std::string("\nCommand: ") + row.shown + "\nCommand: ");
    Ids expected;
    for (int index : row.set) expected.push_back(lines[index]);
    EXPECT_EQ(Previous(), row.selected ? expected : (Ids{m_middle, m_high}));
    EXPECT_EQ(pendingCommandInput(), "");
  }
}

TEST_F(HostEditCommands, ClicksPickWhereTheyLand) {
  // As the view delivers a click: a world point.
  Script({[] { deliverPick(AcGePoint3d(5, 19, 0)); }, [] { deliverPick(AcGePoint3d(5, 30, 0)); },
          [] { queueCommandInput("\n"); }});
  Type("select\n");
  EXPECT_EQ(commandLineText(),
            "\nCommand: select\nSelect objects: 1 found\nSelect objects: 0 found\nSelect objects: \nCommand: ");
  EXPECT_EQ(Previous(), (Ids{m_middle}));
}

TEST_F(HostEditCommands, PointsAreTypedInTheCurrentUcs) {
  // The UCS origin is (0, 20): the middle line runs along its X axis.
  ASSERT_EQ(m_builder.db().variables().setUcsorg({0, 20, 0}), Acad::eOk);
  Type("select 5,0\n\n");
  EXPECT_EQ(Previous(), (Ids{m_middle}));
}

TEST_F(HostEditCommands, SelectTellsTheReactorsHowItEnded) {
  struct Row {
    const char* name;
    const char* typed;
    const char* end;
  };
  const Row rows[] = {
      {"Enter", "select 5,1\n\n", "ended SELECT (busy)"},
      {"nothing selected", "_select\n\n", "ended SELECT (busy)"},
      {"ESC", "-select \x1b", "cancelled SELECT (busy)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    reactor.events.clear();
    Type(row.typed);
    EXPECT_EQ(reactor.events, (std::vector<std::string>{"willStart SELECT (busy)", row.end}));
  }
}

TEST_F(HostEditCommands, EraseErasesWhatIsSelected) {
  Type("erase 5,1 5,41\n\n");
  EXPECT_TRUE(IsErased(m_low));
  EXPECT_FALSE(IsErased(m_middle));
  EXPECT_TRUE(IsErased(m_high));
  EXPECT_EQ(commandLineText(),
            "\nCommand: erase\nSelect objects: 5,1 1 found\nSelect objects: 5,41 1 found, 2 total\nSelect objects: "
            "\nCommand: ");
  // What was erased drops out of the 'Previous' set.
  EXPECT_EQ(Previous(), Ids{});
  // Cancelled, nothing goes.
  Type("erase 5,21 \x1b");
  EXPECT_FALSE(IsErased(m_middle));
}

TEST_F(HostEditCommands, ThePickfirstSetIsTakenWithoutAPrompt) {
  ads_name ss;
  ASSERT_EQ(acedSSAdd(nullptr, nullptr, ss), RTNORM);
  for (AcDbObjectId id : {m_low, m_high}) {
    ads_name entity, result;
    ASSERT_EQ(acdbGetAdsName(entity, id), Acad::eOk);
    ASSERT_EQ(acedSSAdd(entity, ss, result), RTNORM);
  }
  ASSERT_EQ(acedSSSetFirst(ss, nullptr), RTNORM);
  acedSSFree(ss);
  Type("erase\n");
  EXPECT_EQ(commandLineText(), "\nCommand: erase 2 found\nCommand: ");
  EXPECT_TRUE(IsErased(m_low));
  EXPECT_TRUE(IsErased(m_high));
  EXPECT_TRUE(highlightedEntities().empty());
  // With PICKFIRST 0 the prompt asks.
  ASSERT_EQ(acedSSAdd(nullptr, nullptr, ss), RTNORM);
  ads_name entity, result;
  ASSERT_EQ(acdbGetAdsName(entity, m_middle), Acad::eOk);
  ASSERT_EQ(acedSSAdd(entity, ss, result), RTNORM);
  ASSERT_EQ(acedSSSetFirst(ss, nullptr), RTNORM);
  acedSSFree(ss);
  resbuf off{};
  off.restype = RTSHORT;
  off.resval.rint = 0;
  ASSERT_EQ(acedSetVar("PICKFIRST", &off), RTNORM);
  clearCommandLine();
  Type("erase\n\n");
  EXPECT_EQ(commandLineText(), "\nCommand: erase\nSelect objects: \nCommand: ");
  EXPECT_FALSE(IsErased(m_middle));
}

TEST_F(HostEditCommands, AModulesInteractiveSelectionOutsideACommandPrompts) {
  queueCommandInput("5,21\n\n");
  ads_name ss;
  ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(Members(ss), (Ids{m_middle}));
  acedSSFree(ss);
  EXPECT_EQ(Previous(), (Ids{m_middle}));
  // Nothing can ever answer: cancelled, ss untouched.
  ads_name untouched = {7, 7};
  EXPECT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, untouched), RTCAN);
  EXPECT_EQ(untouched[0], 7);
}

}  // namespace
}  // namespace standin::testing
