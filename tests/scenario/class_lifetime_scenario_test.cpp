// Run-time classes that come and go while the module stays: the table
// module unloaded and loaded again under a running host, and a table is
// still described as a table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cad/app/host_document.h"
#include "cad/support/drawing_builder.h"
#include "cad/support/optional_modules.h"
#include "cad/rx/dynamic_linker.h"
#include "scenario/host_session.h"

namespace hover_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr DrawingPoint kOnTableLine{2.0, 3.0};

// A drawing with one table of 2 rows and 3 columns at (1, 3), its block
// showing its top edge, so that a pick finds it.
std::unique_ptr<AcDbDatabase> table_drawing() {
  auto db = std::make_unique<AcDbDatabase>();
  standin::DrawingBuilder b(*db);
  EXPECT_FALSE(b.table({1, 3, 0}, 2, 3).isNull());
  b.in(b.block("*T1")).line({0, 0, 0}, {4, 0, 0});
  return db;
}

TEST(ClassLifetimeScenario, ATableIsDescribedAsATableAfterItsModuleReturns) {
  HostSession session(standin::HostVersion::k2006);
  ASSERT_TRUE(acrxLoadModule(VISTAMERE_16_PATH, false));
  standin::RunPendingMessages();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first load of the table module" : "after it was unloaded");
    standin::HostDocument* document = standin::openDocument(table_drawing(), "Tables.dxf");
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->setView({6.0, 4.5, 9.0}));
    ASSERT_TRUE(standin::isTableModuleLoaded());
    session.RestAt([&] {
      const ads_point world = {kOnTableLine.x, kOnTableLine.y, 0.0};
      CPoint pixel(0, 0);
      EXPECT_TRUE(acedCoordFromWorldToPixel(kHostModelViewportNumber, world, pixel));
      POINT screen{pixel.x, pixel.y};
      ClientToScreen(document->viewWindow(), &screen);
      return screen;
    }());
    standin::AdvanceClock(500);
    ASSERT_TRUE(session.PopupShown());
    EXPECT_THAT(session.PopupText(), StartsWith("ACAD_TABLE\n"));
    // The table's own lines: columns by rows.
    EXPECT_THAT(session.PopupText(), HasSubstr("3 x 2"));
    // With the drawing closed no table lives: the module may go.
    standin::closeDocument(document);
    standin::RunPendingMessages();
    EXPECT_TRUE(standin::unloadTableModule());
    EXPECT_FALSE(standin::isTableModuleLoaded());
  }
  EXPECT_TRUE(acrxUnloadModule(VISTAMERE_16_PATH));
}

}  // namespace
}  // namespace hover_test
