// The hover engine: what it picks under the cursor in each mode, when it
// refuses, and the host's selection sets it leaves as it found them.
#include "hover/hover_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/db/database_reactor.h"
#include "vistamere/hover/hover_fixture.h"

namespace vistamere::test {
namespace {

using hover_test::DrawingPoint;
using hover_test::kEmptySpace;
using hover_test::kLineText;
using hover_test::kOnCircle;
using hover_test::kOnDoorCircle;
using hover_test::kOnLine;
using hover_test::PreviousSet;
using ::testing::StartsWith;

class HoverEngine : public HoverFixture {
 protected:
  void SetUp() override {
    HoverFixture::SetUp();
    CreateDescribers();
  }

 public:
  using HoverFixture::session;

  // Puts the cursor on the point without any hook seeing it.
  void CursorOn(DrawingPoint p) {
    const POINT at = session().ScreenPointOf(p);
    SetCursorPos(at.x, at.y);
    standin::RunPendingMessages();
  }

  // Makes the 'Previous' set hold every main entity; returns them.
  std::vector<AcDbObjectId> SelectAll() {
    ads_name all{};
    EXPECT_EQ(acedSSGet("_X", nullptr, nullptr, nullptr, all), RTNORM);
    acedSSFree(all);
    return PreviousSet();
  }

  // Makes the 'Previous' set hold the line only.
  void SelectLines() {
    resbuf* filter = acutBuildList(RTDXF0, "LINE", 0);
    ads_name lines{};
    EXPECT_EQ(acedSSGet("_X", nullptr, nullptr, filter, lines), RTNORM);
    acedSSFree(lines);
    acutRelRb(filter);
  }

  void MakePickfirst(AcDbObjectId id) {
    ads_name entity{};
    ASSERT_EQ(acdbGetAdsName(entity, id), Acad::eOk);
    ads_name set{};
    ASSERT_EQ(acedSSAdd(entity, nullptr, set), RTNORM);
    ASSERT_EQ(acedSSSetFirst(set, nullptr), RTNORM);
    acedSSFree(set);
  }

  // The entities of the pickfirst set now.
  std::vector<AcDbObjectId> Pickfirst() {
    std::vector<AcDbObjectId> ids;
    resbuf* grips = nullptr;
    resbuf* picked = nullptr;
    if (acedSSGetFirst(&grips, &picked) != RTNORM) return ids;
    for (resbuf* chain : {grips, picked}) {
      for (resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype != RTPICKS) continue;
        if (chain == picked) {
          std::int32_t length = 0;
          acedSSLength(rb->resval.rlname, &length);
          for (std::int32_t i = 0; i < length; ++i) ids.push_back(hover_test::EntityOfSet(rb->resval.rlname, i));
        }
        acedSSFree(rb->resval.rlname);
      }
      acutRelRb(chain);
    }
    return ids;
  }
};

// Counts the entities the drawing gains and loses.
class AppendCounter : public AcDbDatabaseReactor {
 public:
  explicit AppendCounter(AcDbDatabase* db) : m_db(db) { m_db->addReactor(this); }
  ~AppendCounter() override { m_db->removeReactor(this); }
  void objectAppended(const AcDbDatabase*, const AcDbObject*) override { ++appended; }
  void objectErased(const AcDbDatabase*, const AcDbObject*, bool erased) override {
    if (erased) ++erasedCount;
  }
  int appended = 0;
  int erasedCount = 0;

 private:
  AcDbDatabase* m_db;
};

TEST_F(HoverEngine, PicksTheOuterOrTheNestedObjectAsCtrlAndTheDefaultSay) {
  struct Case {
    const char* name;
    bool defaultShowNested;
    bool ctrl;
    DrawingPoint at;
    const char* firstLine;
  };
  const Case kCases[] = {
      {"line, plain", false, false, kOnLine, "LINE\n"},
      {"line, Ctrl: nested pick outside a block has no star", false, true, kOnLine, "LINE\n"},
      {"block, plain", false, false, kOnDoorCircle, "INSERT\n"},
      {"block, Ctrl", false, true, kOnDoorCircle, "*CIRCLE\n"},
      {"block, nested by default", true, false, kOnDoorCircle, "*CIRCLE\n"},
      {"block, nested by default with Ctrl", true, true, kOnDoorCircle, "INSERT\n"},
      {"circle, nested by default", true, false, kOnCircle, "CIRCLE\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    App().SetDefaultShowNested(c.defaultShowNested);
    CursorOn(c.at);
    if (c.ctrl) standin::KeyDown(VK_CONTROL);
    std::string text;
    EXPECT_TRUE(DescribeObjectAtCursor(text));
    EXPECT_THAT(text, StartsWith(c.firstLine));
    if (c.ctrl) standin::KeyUp(VK_CONTROL);
    standin::RunPendingMessages();
  }
  CursorOn(kOnLine);
  std::string text;
  ASSERT_TRUE(DescribeObjectAtCursor(text));
  EXPECT_EQ(text, kLineText);
}

TEST_F(HoverEngine, RefusesWhereNothingShouldBePicked) {
  struct Case {
    const char* name;
    void (*prepare)(HoverEngine& test);
  };
  const Case kCases[] = {
      {"empty space", [](HoverEngine& t) { t.CursorOn(kEmptySpace); }},
      {"over the command line",
       [](HoverEngine&) {
         RECT r = hover_test::WindowRectOf(standin::hostCommandLineWindow());
         SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
       }},
      {"over the status bar",
       [](HoverEngine&) {
         RECT r = hover_test::WindowRectOf(standin::hostStatusBarWindow());
         SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
       }},
      {"over the popup itself",
       [](HoverEngine& t) {
         t.CursorOn(kOnLine);
         HWND popup = App().Popup()->Window();
         POINT at{};
         GetCursorPos(&at);
         ScreenToClient(GetParent(popup), &at);
         SetWindowPos(popup, HWND_TOP, at.x - 10, at.y - 10, 40, 40, SWP_NOACTIVATE | SWP_SHOWWINDOW);
       }},
      {"no document open",
       [](HoverEngine& t) {
         t.CursorOn(kOnLine);
         standin::closeDocument(t.session().document());
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    session().ReopenDrawing();
    const std::vector<AcDbObjectId> previous = SelectAll();
    c.prepare(*this);
    std::string text = "kept";
    EXPECT_FALSE(DescribeObjectAtCursor(text));
    EXPECT_EQ(text, "kept");
    if (session().document() != nullptr && standin::currentDocument() != nullptr) {
      EXPECT_EQ(PreviousSet(), previous);
    }
    if (App().ExistingPopup() != nullptr) ShowWindow(App().Popup()->Window(), SW_HIDE);
    if (standin::currentDocument() == nullptr) session().ReopenDrawing();
  }
}

TEST_F(HoverEngine, PreservedPreviousSetSurvivesEveryPickWithoutLeakingSets) {
  App().SetInvasive(false);
  const std::vector<AcDbObjectId> previous = SelectAll();
  const std::size_t sets = standin::openSelectionSetCount();
  for (int i = 0; i < 200; ++i) {
    CursorOn(i % 2 == 0 ? kOnLine : kOnDoorCircle);
    std::string text;
    ASSERT_TRUE(DescribeObjectAtCursor(text));
  }
  EXPECT_EQ(PreviousSet(), previous);
  EXPECT_EQ(standin::openSelectionSetCount(), sets);
}

TEST_F(HoverEngine, InvasivePicksBecomeThePreviousSet) {
  App().SetInvasive(true);
  SelectAll();
  CursorOn(kOnCircle);
  std::string text;
  ASSERT_TRUE(DescribeObjectAtCursor(text));
  EXPECT_EQ(PreviousSet(), std::vector<AcDbObjectId>{session().circle()});
}

TEST_F(HoverEngine, PickIgnoresGroupsAndPutsPickstyleBack) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = 3;
  ASSERT_EQ(acedSetVar("PICKSTYLE", &rb), RTNORM);
  CursorOn(kOnLine);
  std::string text;
  ASSERT_TRUE(DescribeObjectAtCursor(text));
  resbuf now{};
  ASSERT_EQ(acedGetVar("PICKSTYLE", &now), RTNORM);
  EXPECT_EQ(now.resval.rint, 3);
}

TEST_F(HoverEngine, KeeperPutsBackPreviousAndPickfirstUnlessReleasedOrForced) {
  struct Case {
    const char* name;
    bool withPickfirst;
    bool release;  // Release instead of Restore
    bool forced;
    bool previousBack;
    int pointsMade;  // invisible points made and deleted
  };
  const Case kCases[] = {
      {"restore without pickfirst: no point, no lock", false, false, false, true, 0},
      {"restore with pickfirst: one invisible point", true, false, false, true, 1},
      {"release puts nothing back", true, true, false, false, 0},
      {"forced: freed, nothing put back", true, false, true, false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    session().ReopenDrawing();
    const std::vector<AcDbObjectId> previous = SelectAll();
    if (c.withPickfirst) MakePickfirst(session().circle());
    const std::size_t sets = standin::openSelectionSetCount();
    AppendCounter counter(session().db());
    App().SetForced(c.forced);
    {
      PreviousSetKeeper keeper(true);
      EXPECT_TRUE(keeper.IsCaptured());
      EXPECT_TRUE(keeper.HasPrevious());
      // A pick replaces 'Previous'.
      SelectLines();
      EXPECT_EQ(PreviousSet(), std::vector<AcDbObjectId>{session().line()});
      if (c.release) keeper.Release();
      if (!c.release) keeper.Restore();
      EXPECT_FALSE(keeper.IsCaptured());
    }
    App().SetForced(false);
    EXPECT_EQ(PreviousSet(), c.previousBack ? previous : std::vector<AcDbObjectId>{session().line()});
    EXPECT_EQ(counter.appended, c.pointsMade);
    EXPECT_EQ(counter.erasedCount, c.pointsMade);
    EXPECT_EQ(standin::openSelectionSetCount(), sets);
    if (c.withPickfirst && !c.release && !c.forced) {
      EXPECT_EQ(Pickfirst(), std::vector<AcDbObjectId>{session().circle()});
    }
  }
}

TEST_F(HoverEngine, KeeperWithoutAPreviousSetReestablishesNothing) {
  session().ReopenDrawing();
  ASSERT_TRUE(PreviousSet().empty());
  PreviousSetKeeper keeper(true);
  EXPECT_TRUE(keeper.IsCaptured());
  EXPECT_FALSE(keeper.HasPrevious());
  CursorOn(kOnCircle);
  std::string text;
  App().SetInvasive(true);
  ASSERT_TRUE(DescribeObjectAtCursor(text));
  keeper.Restore();
  EXPECT_EQ(PreviousSet(), std::vector<AcDbObjectId>{session().circle()});
}

}  // namespace
}  // namespace vistamere::test
