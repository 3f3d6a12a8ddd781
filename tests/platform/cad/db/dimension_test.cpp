// Dimensions: the measurement of every kind from its defining points, the
// text override, the style, and the data list's subclass markers.
#include "cad/db/entities/dimension.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "cad/support/drawing_builder.h"
#include "cad/db/ent_list.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSentinel = -12345.0;

struct MeasureRow {
  const char* name;
  std::function<AcDbDimension*()> make;
  double value;
};

const MeasureRow kMeasureRows[] = {
    {"aligned", [] { return new AcDbAlignedDimension({0, 0, 0}, {3, 4, 0}, {0, 5, 0}); }, 5.0},
    {"rotated horizontal", [] { return new AcDbRotatedDimension(0.0, {0, 0, 0}, {3, 4, 0}, {0, 5, 0}); }, 3.0},
    {"rotated vertical", [] { return new AcDbRotatedDimension(kPi / 2, {0, 0, 0}, {3, 4, 0}, {5, 0, 0}); }, 4.0},
    {"radial", [] { return new AcDbRadialDimension({1, 1, 0}, {4, 5, 0}, 0.0); }, 5.0},
    {"diametric", [] { return new AcDbDiametricDimension({0, 0, 0}, {6, 8, 0}, 0.0); }, 10.0},
    {"two lines, arc between them",
     [] { return new AcDb2LineAngularDimension({0, 0, 0}, {5, 0, 0}, {0, 0, 0}, {3, 3, 0}, {2, 1, 0}); }, kPi / 4},
    {"two lines, arc in the supplementary sector",
     [] { return new AcDb2LineAngularDimension({0, 0, 0}, {5, 0, 0}, {0, 0, 0}, {3, 3, 0}, {0, 2, 0}); },
     3 * kPi / 4},
    {"two lines that meet beyond their ends",
     [] { return new AcDb2LineAngularDimension({1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 2, 0}, {5, 1, 0}); }, kPi / 4},
    {"three points, arc inside", [] { return new AcDb3PointAngularDimension({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}); },
     kPi / 2},
    {"three points, arc outside: the reflex angle",
     [] { return new AcDb3PointAngularDimension({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, -1, 0}); }, 3 * kPi / 2},
    {"ordinate X", [] { return new AcDbOrdinateDimension(true, {7, 3, 0}, {7, 6, 0}); }, 7.0},
    {"ordinate Y", [] { return new AcDbOrdinateDimension(false, {7, 3, 0}, {9, 3, 0}); }, 3.0},
};

TEST(DbDimension, MeasuresFromItsDefiningPoints) {
  for (const MeasureRow& row : kMeasureRows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<AcDbDimension> dim(row.make());
    double value = kSentinel;
    ASSERT_EQ(dim->measurement(value), Acad::eOk);
    EXPECT_NEAR(value, row.value, 1e-12);
  }
}

TEST(DbDimension, AnglesWithoutLegsFailAndLeaveTheValue) {
  const std::function<AcDbDimension*()> rows[] = {
      [] { return new AcDb2LineAngularDimension({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0}); },
      [] { return new AcDb2LineAngularDimension({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}); },
      [] { return new AcDb3PointAngularDimension({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}); },
  };
  for (const auto& make : rows) {
    std::unique_ptr<AcDbDimension> dim(make());
    double value = kSentinel;
    EXPECT_EQ(dim->measurement(value), Acad::eDegenerateGeometry);
    EXPECT_EQ(value, kSentinel);
  }
}

TEST(DbDimension, TextStyleAndDataList) {
  standin::DrawingBuilder b;
  const AcDbObjectId arch = b.dimStyle("ARCH");
  const AcDbObjectId plain = b.rotatedDimension(0.0, {0, 0, 0}, {10, 0, 0}, {5, 2, 0});
  const AcDbObjectId styled = b.rotatedDimension(0.0, {0, 0, 0}, {10, 0, 0}, {5, 2, 0}, "<> mm", "ARCH");

  struct Row {
    const char* name;
    AcDbObjectId id;
    const char* text;
    AcDbObjectId style;
  };
  const Row rows[] = {
      {"no override: the drawing's style", plain, "", b.db().dimstyle()},
      {"override and style", styled, "<> mm", arch},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AcDbDimension* dim = nullptr;
    ASSERT_EQ(acdbOpenObject(dim, row.id, AcDb::kForRead), Acad::eOk);
    ACHAR* text = dim->dimensionText();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, row.text);
    acutDelString(text);
    EXPECT_EQ(dim->dimensionStyle(), row.style);
    dim->close();
  }

  AcDbDimension* dim = nullptr;
  ASSERT_EQ(acdbOpenObject(dim, styled, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(dim->setDimensionText(" "), Acad::eOk);
  ACHAR* hidden = dim->dimensionText();
  EXPECT_STREQ(hidden, " ");
  acutDelString(hidden);
  dim->close();

  ads_name name;
  ASSERT_EQ(acdbGetAdsName(name, styled), Acad::eOk);
  resbuf* list = acdbEntGet(name);
  std::string markers, style;
  double measured = kSentinel;
  for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext) {
    if (rb->restype == 100) markers += std::string(rb->resval.rstring) + " ";
    if (rb->restype == 3) style = rb->resval.rstring;
    if (rb->restype == 42) measured = rb->resval.rreal;
  }
  acutRelRb(list);
  EXPECT_EQ(markers, "AcDbEntity AcDbDimension AcDbAlignedDimension AcDbRotatedDimension ");
  EXPECT_EQ(style, "ARCH");
  EXPECT_EQ(measured, 10.0);
}

}  // namespace
