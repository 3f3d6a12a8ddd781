// Selection sets: their names and limits, acedSSAdd, the 'Previous' and
// implied sets, "_X" with its filter, the pickfirst set and grips, and the
// sequence the hover engine runs to put the user's selection back.
#include "cad/ed/selection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "cad/base/ads_types.h"
#include "cad/db/database.h"
#include "cad/support/drawing_builder.h"
#include "cad/db/entities/entity.h"
#include "cad/db/objects/object.h"
#include "cad/ed/system_variables.h"

namespace {

using Builder = standin::DrawingBuilder;
using Ids = std::vector<AcDbObjectId>;

void set_short(const char* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  ASSERT_EQ(acedSetVar(name, &rb), RTNORM) << name;
}

int get_short(const char* name) {
  resbuf rb{};
  EXPECT_EQ(acedGetVar(name, &rb), RTNORM) << name;
  return rb.resval.rint;
}

void name_of(AcDbObjectId id, ads_name name) { ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk); }

void erase(AcDbObjectId id, bool erasing = true) {
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite, true), Acad::eOk);
  ASSERT_EQ(entity->erase(erasing), Acad::eOk);
  entity->close();
}

// The entities of an open set, in order.
Ids members(const ads_name ss) {
  std::int32_t length = -1;
  EXPECT_EQ(acedSSLength(ss, &length), RTNORM);
  Ids ids;
  for (std::int32_t i = 0; i < length; ++i) {
    ads_name entity;
    EXPECT_EQ(acedSSName(ss, i, entity), RTNORM);
    AcDbObjectId id;
    EXPECT_EQ(acdbGetObjectId(id, entity), Acad::eOk);
    ids.push_back(id);
  }
  return ids;
}

// What a selection by mode gives (then freed); nothing when it fails.
Ids selected(const char* mode, const resbuf* filter = nullptr) {
  ads_name ss;
  if (acedSSGet(mode, nullptr, nullptr, filter, ss) != RTNORM) return {};
  Ids ids = members(ss);
  EXPECT_EQ(acedSSFree(ss), RTNORM);
  return ids;
}

// A point pick at (x, y); false when nothing is there.
bool pick(double x, double y, ads_name ss, const char* mode = nullptr) {
  const ads_point pt = {x, y, 0.0};
  return acedSSGet(mode, pt, nullptr, nullptr, ss) == RTNORM;
}

// Picks at (x, y) and frees the set; the entity picked or the null id.
AcDbObjectId pick_and_free(double x, double y) {
  ads_name ss;
  if (!pick(x, y, ss)) return AcDbObjectId();
  const Ids ids = members(ss);
  EXPECT_EQ(acedSSFree(ss), RTNORM);
  return ids.empty() ? AcDbObjectId() : ids.front();
}

// A set holding the entities (made with acedSSAdd).
void set_of(const Ids& ids, ads_name ss) {
  ASSERT_EQ(acedSSAdd(nullptr, nullptr, ss), RTNORM);
  for (AcDbObjectId id : ids) {
    ads_name entity, result;
    name_of(id, entity);
    ASSERT_EQ(acedSSAdd(entity, ss, result), RTNORM);
  }
}

// A filter of (code . text) groups; group 0 cannot be written with
// acutBuildList, whose list ends at a 0.
standin::UniqueResbuf filter_of(std::initializer_list<std::pair<int, const char*>> groups) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (const auto& [code, text] : groups) {
    *tail = acutNewRb(code);
    (*tail)->resval.rstring = acutNewString(text);
    tail = &(*tail)->rbnext;
  }
  return standin::UniqueResbuf(head);
}

class Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    standin::resetSessionVariables();
    // The pickbox reaches 3 drawing units (PICKBOX 3, one unit a pixel).
    standin::setViewScaleProvider(nullptr);
    m_openSets = standin::openSelectionSetCount();
    m_line = m_builder.line({0, 0, 0}, {10, 0, 0});
    m_circle = m_builder.circle({0, 100, 0}, 5);
  }
  void TearDown() override {
    acedSSSetFirst(nullptr, nullptr);
    EXPECT_EQ(standin::openSelectionSetCount(), m_openSets) << "a selection set was left open";
    standin::resetSessionVariables();
  }

  Builder m_builder;
  AcDbObjectId m_line, m_circle;
  std::size_t m_openSets = 0;
};

// ---- Names and limits.

TEST_F(Selection, FreedNamesNameNothingEvenWhenTheirPlaceIsReused) {
  ads_name first;
  ASSERT_TRUE(pick(5, 0, first));
  ASSERT_EQ(acedSSFree(first), RTNORM);
  EXPECT_EQ(acedSSFree(first), RTERROR) << "freed twice";
  std::int32_t length = 77;
  EXPECT_EQ(acedSSLength(first, &length), RTERROR);
  EXPECT_EQ(length, 77);
  ads_name entity = {11, 22};
  EXPECT_EQ(acedSSName(first, 0, entity), RTERROR);
  EXPECT_EQ(entity[0], 11);
  resbuf* chain = nullptr;
  EXPECT_EQ(acedSSNameX(&chain, first, 0), RTERROR);
  EXPECT_EQ(chain, nullptr);

  ads_name second;
  ASSERT_TRUE(pick(5, 0, second));
  EXPECT_FALSE(second[0] == first[0] && second[1] == first[1]) << "a new set under the old name";
  EXPECT_EQ(acedSSLength(first, &length), RTERROR) << "the old name finds the new set";
  EXPECT_EQ(acedSSLength(second, &length), RTNORM);
  EXPECT_EQ(acedSSFree(second), RTNORM);

  const ads_name never = {9999, 1};
  EXPECT_EQ(acedSSLength(never, &length), RTERROR);
  EXPECT_EQ(acedSSFree(nullptr), RTERROR);
}

TEST_F(Selection, AtMost128SetsAreOpenAtOnce) {
  std::vector<std::unique_ptr<std::intptr_t[]>> open;
  while (standin::openSelectionSetCount() < 128) {
    open.emplace_back(new std::intptr_t[2]);
    ASSERT_EQ(acedSSAdd(nullptr, nullptr, open.back().get()), RTNORM);
  }
  ads_name more = {0, 0};
  EXPECT_EQ(acedSSAdd(nullptr, nullptr, more), RTERROR);
  EXPECT_FALSE(pick(5, 0, more)) << "a pick when 128 are open";
  EXPECT_TRUE(selected("_X").empty());
  resbuf* gset = nullptr;
  resbuf* pset = nullptr;
  ads_name line;
  name_of(m_line, line);
  ads_name added;
  ASSERT_EQ(acedSSAdd(line, open.front().get(), added), RTNORM) << "adding to an open set needs no new one";
  ASSERT_EQ(acedSSSetFirst(open.front().get(), nullptr), RTNORM);
  EXPECT_EQ(acedSSGetFirst(&gset, &pset), RTERROR) << "no room for the pickfirst copy";
  EXPECT_EQ(gset, nullptr);
  EXPECT_EQ(pset, nullptr);
  EXPECT_EQ(more[0], 0) << "failures leave the name alone";

  ASSERT_EQ(acedSSFree(open.back().get()), RTNORM);
  open.pop_back();
  EXPECT_TRUE(pick(5, 0, more)) << "one more after one is freed";
  EXPECT_EQ(acedSSFree(more), RTNORM);
  for (auto& name : open) EXPECT_EQ(acedSSFree(name.get()), RTNORM);
}

TEST_F(Selection, AddMakesSetsAndAddsEachEntityOnce) {
  ads_name line, circle, ss, result;
  name_of(m_line, line);
  name_of(m_circle, circle);

  ASSERT_EQ(acedSSAdd(nullptr, nullptr, ss), RTNORM);
  EXPECT_EQ(members(ss), Ids{});
  ASSERT_EQ(acedSSAdd(line, ss, result), RTNORM);
  EXPECT_TRUE(result[0] == ss[0] && result[1] == ss[1]) << "the same set";
  ASSERT_EQ(acedSSAdd(circle, ss, result), RTNORM);
  ASSERT_EQ(acedSSAdd(line, ss, result), RTNORM);
  EXPECT_EQ(members(ss), (Ids{m_line, m_circle}));

  ads_name single;
  ASSERT_EQ(acedSSAdd(circle, nullptr, single), RTNORM);
  EXPECT_EQ(members(single), Ids{m_circle});

  // Not main entities, not live, or no set: refused, the set as it was.
  const AcDbObjectId block = m_builder.block("B");
  m_builder.in(block).point({0, 0, 0});
  m_builder.in(AcDbObjectId());
  const AcDbObjectId ref = m_builder.insert(block, {0, 0, 0});
  ads_name attribute, erased;
  name_of(m_builder.attribute(ref, "T", "V"), attribute);
  const AcDbObjectId gone = m_builder.point({1, 1, 0});
  name_of(gone, erased);
  erase(gone);
  result[0] = result[1] = 0;
  EXPECT_EQ(acedSSAdd(attribute, ss, result), RTERROR) << "an attribute";
  EXPECT_EQ(acedSSAdd(erased, ss, result), RTERROR) << "an erased entity";
  EXPECT_EQ(acedSSAdd(nullptr, ss, result), RTERROR) << "nothing to add";
  EXPECT_EQ(result[0], 0);
  EXPECT_EQ(members(ss), (Ids{m_line, m_circle}));

  ASSERT_EQ(acedSSFree(single), RTNORM);
  EXPECT_EQ(acedSSAdd(line, single, result), RTERROR) << "a freed set";
  ASSERT_EQ(acedSSFree(ss), RTNORM);
}

TEST_F(Selection, NameAndLengthRefuseWhatTheSetDoesNotHold) {
  ads_name ss;
  ASSERT_TRUE(pick(5, 0, ss));
  ads_name entity = {11, 22};
  EXPECT_EQ(acedSSName(ss, 1, entity), RTERROR);
  EXPECT_EQ(acedSSName(ss, -1, entity), RTERROR);
  EXPECT_EQ(entity[0], 11);
  EXPECT_EQ(acedSSName(ss, 0, nullptr), RTERROR);
  EXPECT_EQ(acedSSLength(ss, nullptr), RTERROR);
  resbuf* chain = nullptr;
  EXPECT_EQ(acedSSNameX(&chain, ss, 1), RTERROR);
  EXPECT_EQ(acedSSNameX(nullptr, ss, 0), RTERROR);
  EXPECT_EQ(chain, nullptr);
  ASSERT_EQ(acedSSFree(ss), RTNORM);
}

TEST_F(Selection, ChainsOfSetsNotMadeByPicksNameTheirEntitiesOnly) {
  ads_name ss;
  set_of({m_line, m_circle}, ss);
  resbuf* raw = nullptr;
  ASSERT_EQ(acedSSNameX(&raw, ss, -1), RTNORM) << "-1: every entity";
  standin::UniqueResbuf chain(raw);
  std::vector<short> types;
  std::vector<AcDbObjectId> names;
  for (const resbuf* rb = chain.get(); rb != nullptr; rb = rb->rbnext) {
    types.push_back(rb->restype);
    if (rb->restype == RTENAME) {
      AcDbObjectId id;
      EXPECT_EQ(acdbGetObjectId(id, rb->resval.rlname), Acad::eOk);
      names.push_back(id);
    }
    if (rb->restype == RTSHORT) {
      EXPECT_EQ(rb->resval.rint, 0) << "method 0 and marker 0";
    }
  }
  EXPECT_EQ(types, (std::vector<short>{RTLB, RTSHORT, RTENAME, RTSHORT, RTLE, RTLB, RTSHORT, RTENAME, RTSHORT, RTLE}));
  EXPECT_EQ(names, (Ids{m_line, m_circle}));
  ASSERT_EQ(acedSSFree(ss), RTNORM);
}

TEST_F(Selection, ModesTheStandInDoesNotSupportFailWithoutASet) {
  const ads_point pt = {5, 0, 0};
  const char* modes[] = {"_W", "_C", "_L", "_F", "_:E", "_:D", "_Q", "P?", "_:N:X"};
  for (const char* mode : modes) {
    SCOPED_TRACE(mode);
    ads_name ss = {0, 0};
    EXPECT_EQ(acedSSGet(mode, pt, nullptr, nullptr, ss), RTERROR);
    EXPECT_EQ(ss[0], 0);
  }
  ads_name ss = {0, 0};
  EXPECT_EQ(acedSSGet("_:N", nullptr, nullptr, nullptr, ss), RTERROR) << "a nested pick needs a point";
  EXPECT_EQ(acedSSGet(nullptr, pt, nullptr, nullptr, nullptr), RTERROR) << "nowhere to name the set";
}

TEST_F(Selection, NothingIsSelectedWithoutACurrentDrawing) {
  standin::setCurrentDatabase(nullptr);
  ads_name ss = {0, 0};
  EXPECT_FALSE(pick(5, 0, ss));
  EXPECT_TRUE(selected("_X").empty());
  EXPECT_TRUE(selected("_P").empty());
  EXPECT_EQ(acedSSSetFirst(nullptr, nullptr), RTERROR);
  standin::setCurrentDatabase(&m_builder.db());
}

// ---- 'Previous'.

TEST_F(Selection, EverySuccessfulSelectionButPreviousItselfBecomesPrevious) {
  EXPECT_TRUE(selected("_P").empty()) << "a new drawing has none";
  ASSERT_EQ(pick_and_free(5, 0), m_line);
  EXPECT_EQ(selected("_P"), Ids{m_line});
  ASSERT_EQ(pick_and_free(5, 100), m_circle);
  EXPECT_EQ(selected("_P"), Ids{m_circle});
  EXPECT_EQ(selected("_P"), Ids{m_circle}) << "\"_P\" leaves 'Previous' as it was";
  EXPECT_EQ(selected("_X").size(), 2u);
  EXPECT_EQ(selected("_P"), (Ids{m_line, m_circle}));
}

TEST_F(Selection, PreviousIsACopy) {
  ASSERT_EQ(pick_and_free(5, 0), m_line);
  ads_name a, b;
  ASSERT_EQ(acedSSGet("_P", nullptr, nullptr, nullptr, a), RTNORM);
  ASSERT_EQ(acedSSGet("_P", nullptr, nullptr, nullptr, b), RTNORM);
  EXPECT_FALSE(a[0] == b[0] && a[1] == b[1]) << "two sets";
  ads_name circle, result;
  name_of(m_circle, circle);
  ASSERT_EQ(acedSSAdd(circle, a, result), RTNORM);
  ASSERT_EQ(acedSSFree(a), RTNORM);
  EXPECT_EQ(members(b), Ids{m_line});
  EXPECT_EQ(selected("_P"), Ids{m_line}) << "changing or freeing a copy leaves 'Previous' alone";
  ASSERT_EQ(acedSSFree(b), RTNORM);
}

TEST_F(Selection, FailedPickLeavesPreviousAsItWas) {
  ASSERT_EQ(pick_and_free(5, 0), m_line);
  EXPECT_TRUE(pick_and_free(500, 500).isNull());
  EXPECT_EQ(selected("_P"), Ids{m_line});
  EXPECT_TRUE(selected("_X", filter_of({{0, "ARC"}}).get()).empty()) << "a filter nothing passes";
}

TEST_F(Selection, ErasedEntitiesDropOutOfPrevious) {
  ASSERT_EQ(selected("_X").size(), 2u);
  erase(m_line);
  EXPECT_EQ(selected("_P"), Ids{m_circle});
  erase(m_circle);
  EXPECT_TRUE(selected("_P").empty()) << "all erased: no 'Previous' set";
}

TEST_F(Selection, EachDrawingHasItsOwnPrevious) {
  ASSERT_EQ(pick_and_free(5, 0), m_line);
  {
    Builder other;  // a new drawing, now current
    const AcDbObjectId point = other.point({5, 0, 0});
    EXPECT_TRUE(selected("_P").empty()) << "a new drawing starts with none";
    ASSERT_EQ(pick_and_free(5, 0), point);
    EXPECT_EQ(selected("_P"), Ids{point});
    standin::setCurrentDatabase(&m_builder.db());
    EXPECT_EQ(selected("_P"), Ids{m_line});
  }
  standin::setCurrentDatabase(&m_builder.db());
  EXPECT_EQ(selected("_P"), Ids{m_line});
}

// ---- "_X".

TEST_F(Selection, AllSelectsTheLayoutsThroughTheFilter) {
  Builder b;
  b.layer("WALLS");
  b.layer("Doors");
  const AcDbObjectId line = b.line({0, 0, 0}, {1, 0, 0});
  const AcDbObjectId wall = b.with({.layer = "WALLS"}).line({0, 1, 0}, {1, 1, 0});
  const AcDbObjectId arc = b.with({.layer = "Doors"}).arc({0, 0, 0}, 1, 0, 1);
  const AcDbObjectId text = b.with({.layer = "WALLS"}).text({0, 0, 0}, "T");
  const AcDbObjectId block = b.block("B");
  b.in(block).with({}).circle({0, 0, 0}, 1);  // inside a block: not in a layout
  b.in(AcDbObjectId());
  const AcDbObjectId sheet = b.viewport({5, 5, 0}, 10, 10, {0, 0}, 10);
  const AcDbObjectId gone = b.point({0, 0, 0});
  erase(gone);
  b.layerState("Doors", true, true, false);  // off and frozen: "_X" takes it all the same

  struct Row {
    const char* name;
    std::initializer_list<std::pair<int, const char*>> filter;
    Ids expected;
  };
  const Row rows[] = {
      {"no filter: model space, then paper space", {}, {line, wall, arc, text, sheet}},
      {"by type", {{0, "LINE"}}, {line, wall}},
      {"type in any case", {{0, "line"}}, {line, wall}},
      {"alternatives", {{0, "ARC,TEXT"}}, {arc, text}},
      {"wildcards", {{0, "*T"}}, {text, sheet}},
      {"one character", {{0, "?RC"}}, {arc}},
      {"by layer", {{8, "walls"}}, {wall, text}},
      {"type and layer, both met", {{0, "LINE"}, {8, "WALLS"}}, {wall}},
      {"two types, both to be met", {{0, "LINE"}, {0, "ARC"}}, {}},
      {"LISP's form of group 0", {{RTDXF0, "ARC"}}, {arc}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const standin::UniqueResbuf filter = filter_of(row.filter);
    EXPECT_EQ(selected("_X", filter.get()), row.expected);
  }
  standin::UniqueResbuf colour(acutBuildList(62, 1, 0));
  ads_name ss = {0, 0};
  EXPECT_EQ(acedSSGet("_X", nullptr, nullptr, colour.get(), ss), RTERROR) << "a group the filter does not read";
  EXPECT_EQ(ss[0], 0);
  standin::setCurrentDatabase(&m_builder.db());
}

// ---- The pickfirst set and grips.

TEST_F(Selection, SetFirstHonoursPickfirstHighlightAndGrips) {
  struct Row {
    const char* name;
    int pickfirst, highlight, grips;
  };
  constexpr Row rows[] = {
      {"all on", 1, 1, 1},
      {"pickfirst off: not there for the next command", 0, 1, 1},
      {"highlight off", 1, 0, 1},
      {"grips off", 1, 1, 0},
      {"all off", 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    set_short("PICKFIRST", row.pickfirst);
    set_short("HIGHLIGHT", row.highlight);
    set_short("GRIPS", row.grips);
    ads_name ss;
    set_of({m_line, m_circle}, ss);
    ASSERT_EQ(acedSSSetFirst(ss, nullptr), RTNORM);
    ASSERT_EQ(acedSSFree(ss), RTNORM);

    resbuf* gset = nullptr;
    resbuf* pset = nullptr;
    ASSERT_EQ(acedSSGetFirst(&gset, &pset), RTNORM);
    standin::UniqueResbuf grip(gset), picks(pset);
    EXPECT_EQ(grip->restype, RTNONE) << "never a grip set of its own";
    ASSERT_EQ(picks->restype, row.pickfirst ? RTPICKS : RTNONE);
    if (row.pickfirst) {
      EXPECT_EQ(members(picks->resval.rlname), (Ids{m_line, m_circle}));
      EXPECT_EQ(acedSSFree(picks->resval.rlname), RTNORM) << "the caller's to free";
    }
    EXPECT_EQ(selected("_I").empty(), row.pickfirst == 0);
    EXPECT_EQ(standin::highlightedEntities(), row.highlight ? (Ids{m_line, m_circle}) : Ids{});
    EXPECT_EQ(standin::grippedEntities(), row.grips ? (Ids{m_line, m_circle}) : Ids{});

    ASSERT_EQ(acedSSSetFirst(nullptr, nullptr), RTNORM);
    EXPECT_TRUE(standin::highlightedEntities().empty());
    EXPECT_TRUE(standin::grippedEntities().empty());
    EXPECT_TRUE(selected("_I").empty());
  }
}

TEST_F(Selection, GetFirstWithNothingSelectedGivesTwoEmptyBuffers) {
  resbuf* gset = nullptr;
  resbuf* pset = nullptr;
  ASSERT_EQ(acedSSGetFirst(&gset, &pset), RTNORM);
  standin::UniqueResbuf grip(gset), picks(pset);
  EXPECT_EQ(grip->restype, RTNONE);
  EXPECT_EQ(picks->restype, RTNONE);
  EXPECT_EQ(acedSSGetFirst(nullptr, &pset), RTERROR);
}

TEST_F(Selection, SetFirstRefusesAFreedSetAndKeepsTheSelection) {
  ads_name ss, freed;
  set_of({m_line}, ss);
  ASSERT_EQ(acedSSSetFirst(ss, nullptr), RTNORM);
  set_of({m_circle}, freed);
  ASSERT_EQ(acedSSFree(freed), RTNORM);
  EXPECT_EQ(acedSSSetFirst(freed, nullptr), RTERROR);
  EXPECT_EQ(standin::highlightedEntities(), Ids{m_line});
  ASSERT_EQ(acedSSFree(ss), RTNORM);
}

TEST_F(Selection, ErasedEntitiesLeaveThePickfirstSet) {
  ads_name ss;
  set_of({m_line, m_circle}, ss);
  ASSERT_EQ(acedSSSetFirst(ss, nullptr), RTNORM);
  ASSERT_EQ(acedSSFree(ss), RTNORM);
  erase(m_line);
  EXPECT_EQ(selected("_I"), Ids{m_circle});
  EXPECT_EQ(standin::highlightedEntities(), Ids{m_circle});
  erase(m_circle);
  EXPECT_TRUE(selected("_I").empty());
}

TEST_F(Selection, ImpliedSetIsANewSetEachTimeAndBecomesPrevious) {
  ads_name given;
  set_of({m_circle}, given);
  ASSERT_EQ(acedSSSetFirst(given, nullptr), RTNORM);
  ASSERT_EQ(acedSSFree(given), RTNORM);
  ads_name first, second;
  ASSERT_EQ(acedSSGet("_I", nullptr, nullptr, nullptr, first), RTNORM);
  ASSERT_EQ(acedSSGet("_I", nullptr, nullptr, nullptr, second), RTNORM);
  EXPECT_FALSE(first[0] == second[0] && first[1] == second[1]) << "two sets";
  EXPECT_EQ(members(first), Ids{m_circle});
  EXPECT_EQ(selected("_P"), Ids{m_circle}) << "\"_I\" makes 'Previous'";
  ASSERT_EQ(acedSSFree(first), RTNORM);
  ASSERT_EQ(acedSSFree(second), RTNORM);
  EXPECT_EQ(selected("_I"), Ids{m_circle}) << "freeing them leaves the pickfirst set";
}

// The hover engine saves the user's selection, picks (which replaces
// 'Previous'), and puts 'Previous' and the pickfirst set back with
// acedSSSetFirst and "_I", HIGHLIGHT and GRIPS off meanwhile.
TEST_F(Selection, HoverEngineSequencePutsTheUsersSelectionBack) {
  // The user's state: 'Previous' is the line, the circle is selected.
  ASSERT_EQ(pick_and_free(5, 0), m_line);
  ads_name user;
  set_of({m_circle}, user);
  ASSERT_EQ(acedSSSetFirst(user, nullptr), RTNORM);
  ASSERT_EQ(acedSSFree(user), RTNORM);
  const std::size_t openBefore = standin::openSelectionSetCount();

  // Capture.
  resbuf* gset = nullptr;
  resbuf* pset = nullptr;
  ASSERT_EQ(acedSSGetFirst(&gset, &pset), RTNORM);
  standin::UniqueResbuf grip(gset), picks(pset);
  ASSERT_EQ(picks->restype, RTPICKS);
  ads_name previous;
  ASSERT_EQ(acedSSGet("_P", nullptr, nullptr, nullptr, previous), RTNORM);

  // The pick.
  const AcDbObjectId point = m_builder.point({50, 50, 0});
  set_short("PICKSTYLE", 0);
  ASSERT_EQ(pick_and_free(50, 50), point);
  set_short("PICKSTYLE", 1);

  // Restore.
  set_short("HIGHLIGHT", 0);
  set_short("GRIPS", 0);
  set_short("PICKSTYLE", 0);
  ASSERT_EQ(acedSSSetFirst(previous, nullptr), RTNORM);
  EXPECT_TRUE(standin::highlightedEntities().empty());
  ads_name implied;
  ASSERT_EQ(acedSSGet("_I", nullptr, nullptr, nullptr, implied), RTNORM);
  ASSERT_EQ(acedSSFree(previous), RTNORM) << "the copy the implied set replaces";
  previous[0] = implied[0];
  previous[1] = implied[1];
  set_short("PICKSTYLE", 1);
  set_short("GRIPS", 1);
  set_short("HIGHLIGHT", 1);
  ASSERT_EQ(acedSSSetFirst(picks->resval.rlname, nullptr), RTNORM);

  // Release.
  EXPECT_EQ(acedSSFree(picks->resval.rlname), RTNORM);
  EXPECT_EQ(acedSSFree(previous), RTNORM);

  EXPECT_EQ(selected("_P"), Ids{m_line}) << "'Previous' is the user's again";
  EXPECT_EQ(selected("_I"), Ids{m_circle}) << "so is the pickfirst set";
  EXPECT_EQ(standin::highlightedEntities(), Ids{m_circle});
  EXPECT_EQ(standin::grippedEntities(), Ids{m_circle});
  EXPECT_EQ(standin::openSelectionSetCount(), openBefore) << "nothing kept";
  EXPECT_EQ(get_short("HIGHLIGHT"), 1);
}

}  // namespace
