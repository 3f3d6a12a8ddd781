// Producer quirks that rewrite a record's items: an entity's common groups
// written after its class's marker (dxflib) move to its AcDbEntity level,
// where the host reads them, and nothing that is the class's own moves.
#include "cad/dxf/internal/producer_quirks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/dxf/internal/record_items.h"

namespace standin::internal {
namespace {

struct Item {
  int code;
  const char* text;  // a marker's class, or what tells two groups apart
};

// The items as "code" or "code text", after the quirk.
std::vector<std::string> moved(const std::vector<Item>& input) {
  std::vector<DxfItem> items;
  for (const Item& item : input) {
    DxfItem& made = items.emplace_back();
    made.rb.restype = static_cast<short>(item.code);
    made.rb.resval.rstring = const_cast<char*>(item.text);
  }
  quirk_move_common_groups_to_entity_level(items);
  std::vector<std::string> out;
  for (const DxfItem& item : items) {
    out.push_back(std::to_string(item.rb.restype) +
                  (item.rb.resval.rstring != nullptr ? std::string(" ") + item.rb.resval.rstring : ""));
  }
  return out;
}

struct MoveCase {
  const char* name;
  std::vector<Item> items;
  std::vector<std::string> expected;
};

TEST(DxfProducerQuirks, CommonGroupsAfterTheClassMarkerMoveToTheEntityLevel) {
  const MoveCase cases[] = {
      {"dxflib's order",
       {{5, "2A"}, {100, "AcDbEntity"}, {100, "AcDbLine"}, {62, "7"}, {370, "70"}, {10, "p"}},
       {"5 2A", "100 AcDbEntity", "62 7", "370 70", "100 AcDbLine", "10 p"}},
      {"every common group, in their order",
       {{100, "AcDbEntity"}, {100, "AcDbCircle"}, {440, "t"}, {420, "c"}, {430, "n"}, {390, "s"}, {284, "h"},
        {48, "l"}, {60, "v"}, {40, "r"}},
       {"100 AcDbEntity", "440 t", "420 c", "430 n", "390 s", "284 h", "48 l", "60 v", "100 AcDbCircle", "40 r"}},
      {"groups after a second class level",
       {{100, "AcDbEntity"}, {100, "AcDbCircle"}, {40, "r"}, {100, "AcDbArc"}, {62, "3"}, {50, "a"}},
       {"100 AcDbEntity", "62 3", "100 AcDbCircle", "40 r", "100 AcDbArc", "50 a"}},
      // Groups before the first marker are the entity's too.
      {"no AcDbEntity marker", {{5, "2A"}, {100, "AcDbLine"}, {62, "1"}, {10, "p"}},
       {"5 2A", "62 1", "100 AcDbLine", "10 p"}},
      {"already in place", {{100, "AcDbEntity"}, {62, "1"}, {100, "AcDbLine"}, {10, "p"}},
       {"100 AcDbEntity", "62 1", "100 AcDbLine", "10 p"}},
      // The entity level has its colour: a second one is the class's.
      {"the entity level gives it already",
       {{100, "AcDbEntity"}, {62, "1"}, {100, "AcDbLine"}, {62, "5"}},
       {"100 AcDbEntity", "62 1", "100 AcDbLine", "62 5"}},
      {"only the first of two",
       {{100, "AcDbEntity"}, {100, "AcDbLine"}, {62, "1"}, {62, "2"}},
       {"100 AcDbEntity", "62 1", "100 AcDbLine", "62 2"}},
      // A table's 284 is a border's visibility, not the shadow mode.
      {"a code of the class's own",
       {{100, "AcDbEntity"}, {100, "AcDbBlockReference"}, {2, "*T1"}, {100, "AcDbTable"}, {284, "1"}, {62, "2"}},
       {"100 AcDbEntity", "62 2", "100 AcDbBlockReference", "2 *T1", "100 AcDbTable", "284 1"}},
      {"no class marker", {{100, "AcDbEntity"}, {62, "1"}}, {"100 AcDbEntity", "62 1"}},
  };
  for (const MoveCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(moved(row.items), row.expected);
  }
}

}  // namespace
}  // namespace standin::internal
