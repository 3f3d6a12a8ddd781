// Architectural and civil objects in the popup: a drawing with every kind
// (read from a file, or made by the add-ons' own functions), the add-on
// modules loaded or absent, and property calls that fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cad/app/host_document.h"
#include "cad/dxf/dxf_reader.h"
#include "cad/rx/rx_class.h"
#include "com/unknown.h"
#include "scenario/module_scenario.h"

namespace hover_test {
namespace {

using ::testing::HasSubstr;

constexpr const char* kAddOnDrawing = SCENARIO_FIXTURE_DIR "/addon_objects.dxf";

// The common header of an object of the DXF name on the layer.
std::string Header(const std::string& dxfName, const std::string& layer) {
  return dxfName + "\nLayer: " + layer + ", Linetype: ByLayer, Color: ByLayer (White)\n" +
         "Lineweight: ByLayer,  Plot Style: ByColor";
}

class AddOnObjects : public ModuleScenario {
 protected:
  void TearDown() override {
    // The objects go with their documents before their modules may leave.
    standin::closeAllDocuments();
    for (const char* addOn : {AEC_ARCH_MODULE_PATH, AECC_CIVIL_MODULE_PATH}) {
      if (acrxDynamicLinker->isModuleLoaded(addOn)) {
        EXPECT_TRUE(acrxUnloadModule(addOn));
      }
    }
    ModuleScenario::TearDown();
  }

  void LoadAddOns() {
    ASSERT_TRUE(acrxLoadModule(AEC_ARCH_MODULE_PATH, false));
    ASSERT_TRUE(acrxLoadModule(AECC_CIVIL_MODULE_PATH, false));
  }

  // Opens the drawing with one object of every kind, current, with the
  // view of the session's drawing.
  void OpenAddOnDrawing() {
    std::unique_ptr<AcDbDatabase> db;
    standin::DxfReadError error;
    ASSERT_EQ(standin::readDxfFile(kAddOnDrawing, db, &error), Acad::eOk) << error.message();
    standin::HostDocument* document = standin::openDocument(std::move(db), "addon_objects.dxf");
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->setView({6.0, 4.5, 9.0}));
    standin::RunPendingMessages();
  }

  // The user rests the cursor on the point; the popup's text once it shows
  // ("" when it does not).
  std::string HoverText(DrawingPoint p) {
    session().RestOn(p);
    standin::AdvanceClock(500);
    return session().PopupShown() ? session().PopupText() : std::string();
  }
};

INSTANTIATE_TEST_SUITE_P(BothBuilds, AddOnObjects, ::testing::ValuesIn(kBothBuilds), CaseName);

struct KindRow {
  const char* name;
  DrawingPoint at;
  const char* dxfName;
  const char* layer;
  // The lines after the header.
  const char* lines;
};

// Where the fixture's objects lie, and what each one's popup shows after
// the header: parents first, then the object's own properties; the
// bracketed name only where the class chain passes through the entity's
// describer (walls, roofs, notes), and never for the four classes that
// start from the header itself (stairs, railings, openings, window
// assemblies) or for doors and windows, whose parent is one of those.
constexpr KindRow kEveryKind[] = {
    {"wall", {1.5, 3.0}, "AEC_WALL", "A-WALL", "\nWidth: 0.5000  Height: 10.0000\nStyle: Standard\n[W-1]"},
    {"roof", {3.5, 3.0}, "AEC_ROOF", "A-WALL", "\nThickness: 0.7500\n[R-1]"},
    {"stair", {5.5, 3.0}, "AEC_STAIR", "A-WALL", "\nWidth: 3.0000  Height: 9.0000\nStyle: Straight  14 Risers  Open"},
    {"railing", {7.5, 3.0}, "AEC_RAILING", "A-WALL", "\nHeight: 3.5000"},
    {"opening", {9.5, 3.0}, "AEC_OPENING", "A-WALL", "\nWidth: 2.5000  Height: 7.0000  Rise: 0.2500"},
    {"door", {1.5, 8.0}, "AEC_DOOR", "A-WALL", "\nStyle: Hinged Single"},
    {"window", {3.5, 8.0}, "AEC_WINDOW", "A-WALL", "\nStyle: Casement"},
    {"window assembly (an open filler: the header only)", {5.5, 8.0}, "AEC_WINDOW_ASSEMBLY", "A-WALL", ""},
    {"text note", {7.5, 8.0}, "AEC_TEXT_NOTE", "A-WALL", "\n[Lobby]"},
    // The name completed from the civil database: full name, "/", name.
    {"civil point", {10.5, 8.0}, "AECC_POINT", "C-POINT", "\nPoint 7 (Benchmark/BM): 8.0000N 10.5000E @101.2500"},
};

TEST_P(AddOnObjects, EveryKindFromAFileShowsItsLinesAndReleasesWhatItAskedFor) {
  LoadAddOns();
  OpenAddOnDrawing();
  Load();
  const long liveBefore = standin::LiveComObjects();
  for (const KindRow& row : kEveryKind) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(HoverText(row.at), Header(row.dxfName, row.layer) + row.lines);
    // Every interface and object the describer obtained is released.
    EXPECT_EQ(standin::LiveComObjects(), liveBefore);
  }
}

TEST_P(AddOnObjects, WithoutTheAddOnsTheObjectsAreProxiesDescribedByTheirHeader) {
  OpenAddOnDrawing();
  Load();
  EXPECT_EQ(acrxClassDictionary->at("AecDbWall"), nullptr);
  for (const KindRow& row : kEveryKind) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(HoverText(row.at), Header("ACAD_PROXY_ENTITY", row.layer));
  }
  // The module's describers of the add-on classes bind once the add-ons
  // arrive; a drawing read then has the objects themselves.
  LoadAddOns();
  OpenAddOnDrawing();
  EXPECT_EQ(HoverText(kEveryKind[0].at), Header("AEC_WALL", "A-WALL") + kEveryKind[0].lines);
}

struct MadeRow {
  const char* name;
  const char* make;
  DrawingPoint at;
  const char* expected;
};

// Objects made at the command line by the add-ons' functions, in the
// session's drawing (layer 0), with chosen calls failing. A failing call
// ends the describer's own lines; its parents' lines stay.
constexpr MadeRow kMade[] = {
    {"wall", R"((aec-make "WALL" "start" '(1 3) "end" '(2 3) "name" "W-2" "style" "Party" "width" 1 "height" 12))",
     {1.5, 3.0}, "AEC_WALL|\nWidth: 1.0000  Height: 12.0000\nStyle: Party\n[W-2]"},
    {"wall whose width fails: neither width, height nor style",
     R"((aec-make "WALL" "start" '(1 3) "end" '(2 3) "name" "W-2" "width" 1 "height" 12 "faults" 16))", {1.5, 3.0},
     "AEC_WALL|\n[W-2]"},
    {"wall whose height fails: the width stays",
     R"((aec-make "WALL" "start" '(1 3) "end" '(2 3) "name" "W-2" "width" 1 "height" 12 "faults" 32))", {1.5, 3.0},
     "AEC_WALL|\nWidth: 1.0000\n[W-2]"},
    {"wall whose name fails: no bracketed name",
     R"((aec-make "WALL" "start" '(1 3) "end" '(2 3) "name" "W-2" "style" "Party" "width" 1 "faults" 4))",
     {1.5, 3.0}, "AEC_WALL|\nWidth: 1.0000  Height: 0.0000\nStyle: Party"},
    {"wall without its own interface",
     R"((aec-make "WALL" "start" '(1 3) "end" '(2 3) "name" "W-2" "width" 1 "faults" 2))", {1.5, 3.0},
     "AEC_WALL|\n[W-2]"},
    {"wall without an automation object",
     R"((aec-make "WALL" "start" '(1 3) "end" '(2 3) "name" "W-2" "width" 1 "faults" 1))", {1.5, 3.0}, "AEC_WALL|"},
    {"closed stair whose risers fail",
     R"((aec-make "STAIR" "start" '(5 3) "end" '(6 3) "style" "U" "width" 4 "height" 8 "risers" 12 "faults" 256))",
     {5.5, 3.0}, "AEC_STAIR|\nWidth: 4.0000  Height: 8.0000\nStyle: U"},
    {"closed stair", R"((aec-make "STAIR" "start" '(5 3) "end" '(6 3) "style" "U" "width" 4 "height" 8 "risers" 12))",
     {5.5, 3.0}, "AEC_STAIR|\nWidth: 4.0000  Height: 8.0000\nStyle: U  12 Risers"},
    {"civil point", R"((aecc-make "POINT" "number" 12 "name" "IP" "fullname" "Iron pin" "at" '(10.5 3 5)))",
     {10.5, 3.0}, "AECC_POINT|\nPoint 12 (Iron pin/IP): 3.0000N 10.5000E @5.0000"},
    {"civil point numbered 0 keeps its own name",
     R"((aecc-make "POINT" "number" 0 "name" "IP" "fullname" "Iron pin" "at" '(10.5 3 5)))", {10.5, 3.0},
     "AECC_POINT|\nPoint 0 (IP): 3.0000N 10.5000E @5.0000"},
    {"civil point without a full name keeps its own name",
     R"((aecc-make "POINT" "number" 12 "name" "IP" "at" '(10.5 3 5)))", {10.5, 3.0},
     "AECC_POINT|\nPoint 12 (IP): 3.0000N 10.5000E @5.0000"},
    {"civil point whose application fails keeps its own name",
     R"((aecc-make "POINT" "number" 12 "name" "IP" "fullname" "Iron pin" "at" '(10.5 3 5) "faults" 128))",
     {10.5, 3.0}, "AECC_POINT|\nPoint 12 (IP): 3.0000N 10.5000E @5.0000"},
    {"civil point the civil database does not know keeps its own name",
     R"((aecc-make "POINT" "number" 12 "name" "IP" "fullname" "Iron pin" "at" '(10.5 3 5) "faults" 256))",
     {10.5, 3.0}, "AECC_POINT|\nPoint 12 (IP): 3.0000N 10.5000E @5.0000"},
    {"civil point whose elevation the host cannot format shows 0",
     R"((aecc-make "POINT" "number" 12 "name" "IP" "at" '(10.5 3 1e300)))", {10.5, 3.0},
     "AECC_POINT|\nPoint 12 (IP): 3.0000N 10.5000E @0"},
    {"civil point whose easting fails has no point line",
     R"((aecc-make "POINT" "number" 12 "name" "IP" "at" '(10.5 3 5) "faults" 16))", {10.5, 3.0}, "AECC_POINT|"},
    {"civil point without its interface", R"((aecc-make "POINT" "number" 12 "name" "IP" "at" '(10.5 3 5) "faults" 2))",
     {10.5, 3.0}, "AECC_POINT|"},
};

TEST_P(AddOnObjects, ObjectsMadeByTheAddOnsShowTheirLinesUpToTheFirstFailingCall) {
  for (const MadeRow& row : kMade) {
    SCOPED_TRACE(row.name);
    StartOver();
    LoadAddOns();
    Load();
    EXPECT_THAT(Type(std::string(row.make) + "\n"), HasSubstr("<Entity name: "));
    const std::string expected = row.expected;
    const std::size_t bar = expected.find('|');
    EXPECT_EQ(HoverText(row.at), Header(expected.substr(0, bar), "0") + expected.substr(bar + 1));
  }
}

}  // namespace
}  // namespace hover_test
