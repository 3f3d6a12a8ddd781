// Paper-space viewports: size, view, scale and the states a describer
// shows, kept in the DXF status bits.
#include "cad/db/entities/viewport.h"

#include <gtest/gtest.h>

#include <functional>

#include "cad/support/drawing_builder.h"
#include "cad/db/ent_list.h"

namespace {

TEST(DbViewport, SizeAndViewOfABuiltViewport) {
  standin::DrawingBuilder b;
  const AcDbObjectId id = b.viewport({5, 4, 0}, 10, 8, {100, 50}, 384);
  AcDbViewport* vp = nullptr;
  ASSERT_EQ(acdbOpenObject(vp, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(vp->ownerId(), b.db().paperSpaceId());
  EXPECT_EQ(vp->width(), 10.0);
  EXPECT_EQ(vp->height(), 8.0);
  EXPECT_TRUE(vp->viewCenter().isEqualTo(AcGePoint2d(100, 50)));
  EXPECT_EQ(vp->height() / vp->viewHeight(), 1.0 / 48) << "a quarter inch to the foot";
  AcDbExtents extents;
  ASSERT_EQ(vp->getGeomExtents(extents), Acad::eOk);
  EXPECT_TRUE(extents.minPoint().isEqualTo(AcGePoint3d(0, 0, 0)));
  EXPECT_TRUE(extents.maxPoint().isEqualTo(AcGePoint3d(10, 8, 0)));
  for (double bad : {0.0, -1.0}) {
    EXPECT_EQ(vp->setWidth(bad), Acad::eInvalidInput);
    EXPECT_EQ(vp->setViewHeight(bad), Acad::eInvalidInput);
  }
  EXPECT_EQ(vp->width(), 10.0);
  vp->close();
}

TEST(DbViewport, StatesToggleAndLandInTheStatusBits) {
  struct Row {
    const char* name;
    std::function<Acad::ErrorStatus(AcDbViewport&)> on, off;
    std::function<bool(const AcDbViewport&)> is;
    Adesk::Int32 bit;
  };
  const Row rows[] = {
      {"perspective", &AcDbViewport::setPerspectiveOn, &AcDbViewport::setPerspectiveOff, &AcDbViewport::isPerspectiveOn, 1},
      {"locked", &AcDbViewport::setLocked, &AcDbViewport::setUnlocked, &AcDbViewport::isLocked, 16384},
      {"hidden lines removed", &AcDbViewport::removeHiddenLines, &AcDbViewport::showHiddenLines,
       &AcDbViewport::hiddenLinesRemoved, 2048},
  };
  standin::DrawingBuilder b;
  const AcDbObjectId id = b.viewport({5, 5, 0}, 10, 10, {0, 0}, 10);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AcDbViewport* vp = nullptr;
    ASSERT_EQ(acdbOpenObject(vp, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_FALSE(row.is(*vp));
    ASSERT_EQ(row.on(*vp), Acad::eOk);
    EXPECT_TRUE(row.is(*vp));
    vp->close();
    ads_name name;
    ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
    resbuf* list = acdbEntGet(name);
    Adesk::Int32 status = 0;
    for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext)
      if (rb->restype == 90) status = rb->resval.rlong;
    acutRelRb(list);
    EXPECT_EQ(status & row.bit, row.bit);
    ASSERT_EQ(acdbOpenObject(vp, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(row.off(*vp), Acad::eOk);
    EXPECT_FALSE(row.is(*vp));
    vp->close();
  }
  AcDbViewport* vp = nullptr;
  ASSERT_EQ(acdbOpenObject(vp, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_TRUE(vp->isOn());
  ASSERT_EQ(vp->setOff(), Acad::eOk);
  EXPECT_FALSE(vp->isOn());
  vp->close();
}

}  // namespace
