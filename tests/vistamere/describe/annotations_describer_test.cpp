// The lines of block references, tables, text, attributes, dimensions,
// viewports, raster images and hatches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "cad/support/optional_modules.h"
#include "cad/ge/circ_arc2d.h"
#include "cad/ge/line_seg2d.h"
#include "host/optional_classes.h"
#include "host/raster_image_binding.h"
#include "support/describe_fixture.h"

namespace vistamere {
namespace {

constexpr double kPiValue = 3.14159265358979323846;
constexpr double kDegree = kPiValue / 180.0;

using Builder = standin::DrawingBuilder;

struct AnnotationRow {
  const char* name;
  AcDbObjectId (*make)(Builder&);
  const char* expected;  // the lines after the header
};

class Annotations : public test::DescribeFixture {
 protected:
  void Check(const AnnotationRow& row) {
    SCOPED_TRACE(row.name);
    const AcDbObjectId id = row.make(builder());
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(ClassLines(id), row.expected);
  }
  // Opens one of the optional modules' objects, which tests reach through
  // their virtual members as the module does.
  template <class T>
  VISTAMERE_OPTIONAL_CLASS_ACCESS void ModifyOptional(AcDbObjectId id, void (*change)(T&)) {
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(object, id, AcDb::kForWrite), Acad::eOk);
    change(*static_cast<T*>(object));
    object->close();
  }
  VISTAMERE_OPTIONAL_CLASS_ACCESS AcDbObjectId ImageDefinitionOf(AcDbObjectId imageId) {
    AcDbObject* object = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(object, imageId, AcDb::kForRead), Acad::eOk);
    if (object == nullptr) return AcDbObjectId::kNull;
    const AcDbObjectId definition = static_cast<AcDbRasterImage*>(object)->imageDefId();
    object->close();
    return definition;
  }
};

AcDbObjectId DoorBlock(Builder& b) {
  const AcDbObjectId door = b.block("DOOR");
  b.in(door).circle({0, 0, 0}, 1);
  b.in(AcDbObjectId::kNull);
  return door;
}

constexpr AnnotationRow kBlockRows[] = {
    {"uniform scale",
     [](Builder& b) { return b.insert(DoorBlock(b), {5, 5, 0}, AcGeScale3d(2, 2, 2)); },
     "Block: DOOR  Scale: 2.0000  Rotation: 0"},
    {"scales that differ",
     [](Builder& b) { return b.insert(DoorBlock(b), {5, 5, 0}, AcGeScale3d(2, 2, 1)); },
     "Block: DOOR  Scale: (2.0000,2.0000,1.0000)  Rotation: 0"},
    {"rotated by 270 degrees",
     [](Builder& b) { return b.insert(DoorBlock(b), {0, 0, 0}, AcGeScale3d(1), 270 * kDegree); },
     "Block: DOOR  Scale: 1.0000  Rotation: 270"},
    {"rotated by 180 degrees",
     [](Builder& b) { return b.insert(DoorBlock(b), {0, 0, 0}, AcGeScale3d(1), kPiValue); },
     "Block: DOOR  Scale: 1.0000  Rotation: 180"},
    {"mirrored in X: the X axis points west",
     [](Builder& b) { return b.insert(DoorBlock(b), {0, 0, 0}, AcGeScale3d(-1, 1, 1)); },
     "Block: DOOR  Scale: (-1.0000,1.0000,1.0000)  Rotation: 180"},
    {"attached external reference",
     [](Builder& b) { return b.insert(b.xref("PLAN", "C:\\jobs\\plan.dwg"), {0, 0, 0}); },
     "XRef: PLAN=C:\\jobs\\plan.dwg  Scale: 1.0000  Rotation: 0"},
    {"overlaid external reference",
     [](Builder& b) { return b.insert(b.overlay("SITE", "site.dwg"), {0, 0, 0}); },
     "XRef Overlay: SITE=site.dwg  Scale: 1.0000  Rotation: 0"},
};

TEST_F(Annotations, BlockReferencesShowBlockScaleAndRotation) {
  for (const AnnotationRow& row : kBlockRows) Check(row);
}

TEST_F(Annotations, RotationIsMeasuredInTheCurrentUcs) {
  const AcDbObjectId door = DoorBlock(builder());
  const AcDbObjectId turned = builder().insert(door, {0, 0, 0}, AcGeScale3d(1), 30 * kDegree);
  const AcDbObjectId tilted = builder().insert(door, {0, 0, 0}, AcGeScale3d(1), 90 * kDegree);
  // Turned about the world X axis, its X direction leaves the XY plane.
  Modify<AcDbBlockReference>(tilted, [](AcDbBlockReference& insert) {
    EXPECT_EQ(insert.setNormal(AcGeVector3d(1, 0, 0)), Acad::eOk);
  });
  EXPECT_EQ(ClassLines(tilted), "Block: DOOR  Scale: 1.0000");

  // A UCS turned by 30 degrees about Z.
  const double c = std::cos(30 * kDegree), s = std::sin(30 * kDegree);
  ASSERT_EQ(drawing().db().variables().setUcsxdir({c, s, 0}), Acad::eOk);
  ASSERT_EQ(drawing().db().variables().setUcsydir({-s, c, 0}), Acad::eOk);
  EXPECT_EQ(ClassLines(turned), "Block: DOOR  Scale: 1.0000  Rotation: 0");
}

TEST_F(Annotations, TextLinesGoLast) {
  builder().textStyle("Notes");
  const AcDbObjectId id = builder().text({0, 0, 0}, "Hello", 0.25, "Notes");
  EXPECT_EQ(Describe(id),
            "TEXT\nLayer: 0, Linetype: ByLayer, Color: ByLayer (White)\n"
            "Lineweight: ByLayer,  Plot Style: ByColor\n"
            "Text: Hello\nStyle: Notes  Height: 0.2500  Width factor: 1.0000");
}

TEST_F(Annotations, LongTextIsCutToEightyBytes) {
  const std::string contents(100, 'x');
  const AcDbObjectId id = builder().text({0, 0, 0}, contents.c_str());
  EXPECT_EQ(ClassLines(id),
            "Text: " + std::string(74, 'x') + "...\nStyle: Standard  Height: 0.2000  Width factor: 1.0000");
}

TEST_F(Annotations, TextCutNeverSplitsADoubleByteCharacter) {
  test::CodePageScope chinese(2052);
  ASSERT_EQ(GetACP(), 936u);
  // "Text: " and 73 bytes, then double-byte characters: the lead byte of
  // one falls on byte 80.
  std::string contents(73, 'x');
  for (int i = 0; i < 10; ++i) contents += "\xCE\xC4";
  const AcDbObjectId id = builder().text({0, 0, 0}, contents.c_str());
  const std::string lines = ClassLines(id);
  EXPECT_EQ(lines.substr(0, lines.find('\n')), "Text: " + std::string(73, 'x') + "...");
}

TEST_F(Annotations, AttributesShowTagAndFlagsInTheBodyAndTheValueLast) {
  const AcDbObjectId block = builder().block("TITLE");
  builder().in(block).attributeDefinition({0, 0, 0}, "NAME", "Name?", "none", 1 | 2 | 4 | 8);
  builder().in(AcDbObjectId::kNull);
  const AcDbObjectId insert = builder().insert(block, {0, 0, 0});
  const AcDbObjectId attribute = builder().attribute(insert, "NAME", "Bob", 1 | 8);
  EXPECT_EQ(ClassLines(attribute),
            "Tag: NAME, Invisible, Preset\nText: Bob\nStyle: Standard  Height: 0.2000  Width factor: 1.0000");

  const AcDbObjectId definition = builder().attributeDefinition({0, 0, 0}, "PART", "Part?", "A-1", 2 | 4);
  const std::string lines = ClassLines(definition);
  EXPECT_EQ(lines.substr(0, lines.find('\n')), "Tag: PART, Constant, Verify");
  EXPECT_EQ(Describe(definition).substr(0, 6), "ATTDEF");
}

struct DimensionRow {
  const char* name;
  const char* text;         // nullptr: none given
  const char* overrides[8];  // the "ACAD" data after its 1001 group, as (code, value) text pairs
  const char* expected;
};

class Dimensions : public Annotations {
 protected:
  AcDbObjectId Dimension(const DimensionRow& row) {
    builder().dimStyle("ARCH");
    const AcDbObjectId id = builder().alignedDimension({0, 0, 0}, {10, 0, 0}, {5, 2, 0}, row.text, "ARCH");
    if (row.overrides[0] == nullptr) return id;
    // The host's style overrides: "DSTYLE", then a braced list.
    resbuf* head = acutBuildList(1001, "ACAD", 0);
    resbuf* tail = head;
    for (int i = 0; i + 1 < 8 && row.overrides[i] != nullptr; i += 2) {
      const int code = std::atoi(row.overrides[i]);
      tail->rbnext = code == 1070 ? acutBuildList(code, std::atoi(row.overrides[i + 1]), 0)
                                  : acutBuildList(code, row.overrides[i + 1], 0);
      tail = tail->rbnext;
    }
    Modify<AcDbEntity>(id, [&](AcDbEntity& entity) { EXPECT_EQ(entity.setXData(head), Acad::eOk); });
    acutRelRb(head);
    return id;
  }
};

constexpr DimensionRow kDimensionRows[] = {
    {"measured text", nullptr, {}, "Style: ARCH\nNo Overrides, Default Text"},
    {"empty text", "", {}, "Style: ARCH\nNo Overrides, Default Text"},
    {"the measurement marker", "<>", {}, "Style: ARCH\nNo Overrides, Default Text"},
    {"the marker inside a text", "<> mm", {}, "Style: ARCH\nNo Overrides, Default Text"},
    {"a text of its own", "12 mm", {}, "Style: ARCH\nNo Overrides, *Text Override"},
    {"a list of variables", nullptr, {"1000", "DSTYLE", "1002", "{", "1070", "40", "1002", "}"},
     "Style: ARCH\n*Style Override, Default Text"},
    {"an empty list", nullptr, {"1000", "DSTYLE", "1002", "{", "1002", "}"},
     "Style: ARCH\nNo Overrides, Default Text"},
    {"no brace after the marker", nullptr, {"1000", "DSTYLE", "1070", "40"},
     "Style: ARCH\nNo Overrides, Default Text"},
    {"another marker", nullptr, {"1000", "OTHER", "1002", "{", "1070", "40", "1002", "}"},
     "Style: ARCH\nNo Overrides, Default Text"},
};

TEST_F(Dimensions, StyleAndOverrides) {
  for (const DimensionRow& row : kDimensionRows) {
    SCOPED_TRACE(row.name);
    builder().regApp("ACAD");
    EXPECT_EQ(ClassLines(Dimension(row)), row.expected);
  }
}

struct ViewportRow {
  const char* name;
  double height;
  double viewHeight;
  const char* expected;
};

constexpr ViewportRow kViewportRows[] = {
    {"one to forty-eight", 10, 480, "Scale: 1/48"},
    {"a product a little below 48 counts", 1, 47.999999999999, "Scale: 1/48"},
    {"a product a little above 48 never does", 1, 48.000000000001, "Scale: 1/48.0000"},
    {"three sixteenths", 3, 16, "Scale: 3/16"},
    {"no small fraction", 1, kPiValue, "Scale: 1/3.1416"},
    {"enlarged", 10, 5, "Scale: 2.0000"},
    {"one to one", 7, 7, "Scale: 1.0000"},
};

TEST_F(Annotations, ViewportScales) {
  for (const ViewportRow& row : kViewportRows) {
    SCOPED_TRACE(row.name);
    const AcDbObjectId id = builder().viewport({5, 5, 0}, 10, row.height, {0, 0}, row.viewHeight);
    EXPECT_EQ(ClassLines(id), row.expected);
  }
}

TEST_F(Annotations, ViewportStates) {
  const AcDbObjectId id = builder().viewport({5, 5, 0}, 10, 10, {0, 0}, 480);
  Modify<AcDbViewport>(id, [](AcDbViewport& viewport) {
    EXPECT_EQ(viewport.setPerspectiveOn(), Acad::eOk);
    EXPECT_EQ(viewport.setLocked(), Acad::eOk);
    EXPECT_EQ(viewport.removeHiddenLines(), Acad::eOk);
  });
  EXPECT_EQ(Describe(id).substr(0, 9), "VIEWPORT\n");
  EXPECT_EQ(ClassLines(id), "Scale: 1/48  (Perspective)  (Locked)\nPlots w/ hidden lines removed");
}

TEST_F(Annotations, RasterImages) {
  const AcDbObjectId same = builder().image("C:\\img\\site.png", "c:\\IMG\\Site.PNG", {0, 0, 0}, {1, 0, 0},
                                            {0, 1, 0}, 100, 50);
  EXPECT_EQ(Describe(same).substr(0, 6), "IMAGE\n");
  EXPECT_EQ(ClassLines(same),
            "Image: C:\\img\\site.png\nScale: 1.0000  Rotation: 0\nBrightness: 50, Contrast: 50, Fade: 0");

  const AcDbObjectId moved = builder().image("site.png", "D:\\maps\\site.png", {0, 0, 0}, {0, 2, 0},
                                             {-1, 0, 0}, 100, 50);
  ModifyOptional<AcDbRasterImage>(moved, [](AcDbRasterImage& image) VISTAMERE_OPTIONAL_CLASS_ACCESS {
    EXPECT_EQ(image.setBrightness(70), Acad::eOk);
    EXPECT_EQ(image.setFade(25), Acad::eOk);
  });
  EXPECT_EQ(ClassLines(moved),
            "Image: site.png=D:\\maps\\site.png\nScale: (2.0000,1.0000)  Rotation: 90\n"
            "Brightness: 70, Contrast: 50, Fade: 25");
}

TEST_F(Annotations, EmbeddedImagesHaveNoNameAndClippedOnesTheirBoundary) {
  const AcDbObjectId id = builder().image("a.png", "a.png", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 10, 10);
  const AcDbObjectId definition = ImageDefinitionOf(id);
  ModifyOptional<AcDbRasterImageDef>(definition, [](AcDbRasterImageDef& def) VISTAMERE_OPTIONAL_CLASS_ACCESS {
    EXPECT_EQ(def.setEmbedded(true), Acad::eOk);
  });
  ModifyOptional<AcDbRasterImage>(id, [](AcDbRasterImage& image) VISTAMERE_OPTIONAL_CLASS_ACCESS {
    AcGePoint2dArray corners;
    corners.append(AcGePoint2d(1, 1));
    corners.append(AcGePoint2d(5, 5));
    EXPECT_EQ(image.setClipBoundary(AcDbRasterImage::kRect, corners), Acad::eOk);
    EXPECT_EQ(image.setClipped(true), Acad::eOk);
  });
  EXPECT_EQ(ClassLines(id), "Scale: 1.0000  Rotation: 0\nBrightness: 50, Contrast: 50, Fade: 0\nClipped (Rectangle)");

  ModifyOptional<AcDbRasterImage>(id, [](AcDbRasterImage& image) VISTAMERE_OPTIONAL_CLASS_ACCESS {
    AcGePoint2dArray triangle;
    triangle.append(AcGePoint2d(0, 0));
    triangle.append(AcGePoint2d(8, 0));
    triangle.append(AcGePoint2d(4, 6));
    EXPECT_EQ(image.setClipBoundary(AcDbRasterImage::kPoly, triangle), Acad::eOk);
  });
  const std::string lines = ClassLines(id);
  EXPECT_EQ(lines.substr(lines.rfind('\n') + 1), "Clipped (Polygon)");
}

TEST(RasterImageBinding, NamesTheHostsModuleAndExport) {
  EXPECT_STREQ(kRasterImageModule, standin::kRasterImageModuleName);
  EXPECT_STREQ(kIsClippedExport, standin::kRasterImageIsClippedExport);
  EXPECT_EQ(IsRasterImageClipped(nullptr), std::nullopt);
}

AcGePoint2dArray Square(double x, double y, double side) {
  AcGePoint2dArray points;
  points.append(AcGePoint2d(x, y));
  points.append(AcGePoint2d(x + side, y));
  points.append(AcGePoint2d(x + side, y + side));
  points.append(AcGePoint2d(x, y + side));
  return points;
}

// A hatch with polyline loops of the given types.
AcDbObjectId HatchOfSquares(Builder& b, std::initializer_list<std::pair<Adesk::Int32, AcGePoint2dArray>> loops) {
  AcDbHatch* hatch = new AcDbHatch();
  EXPECT_EQ(hatch->setPattern(AcDbHatch::kPreDefined, "ANSI31"), Acad::eOk);
  for (const auto& [type, points] : loops) EXPECT_EQ(hatch->appendLoop(type, points, AcGeDoubleArray()), Acad::eOk);
  return b.add(hatch);
}

constexpr AnnotationRow kHatchRows[] = {
    {"an outer loop with a hole",
     [](Builder& b) {
       return b.hatch("ANSI31", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}});
     },
     "Pattern: ANSI31  Area: 96.0000"},
    {"a lone loop adds whatever its type",
     [](Builder& b) { return HatchOfSquares(b, {{AcDbHatch::kDefault, Square(0, 0, 3)}}); },
     "Pattern: ANSI31  Area: 9.0000"},
    {"inner loops that outweigh the outer one: a negative area",
     [](Builder& b) {
       return HatchOfSquares(b, {{AcDbHatch::kExternal, Square(0, 0, 2)},
                                 {AcDbHatch::kDefault, Square(10, 0, 3)},
                                 {AcDbHatch::kDefault, Square(20, 0, 3)}});
     },
     "Pattern: ANSI31  Area: -14.0000"},
    {"two loops, neither external",
     [](Builder& b) {
       return HatchOfSquares(b, {{AcDbHatch::kDefault, Square(0, 0, 1)}, {AcDbHatch::kDefault, Square(5, 0, 1)}});
     },
     "Pattern: ANSI31  Area: -2.0000"},
    {"solid fill", [](Builder& b) { return b.hatch("SOLID", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}); },
     "Pattern: SOLID  Area: 16.0000"},
};

TEST_F(Annotations, HatchAreasAddExternalLoopsAndSubtractTheOthers) {
  for (const AnnotationRow& row : kHatchRows) Check(row);
}

TEST_F(Annotations, HatchLoopAreasIncludeArcs) {
  // A polyline loop of two half circles: its closing segment is an arc too.
  const AcDbObjectId bulged = builder().hatch("SOLID", {{{0, 0, 1}, {2, 0, 1}}});
  EXPECT_EQ(ClassLines(bulged), "Pattern: SOLID  Area: 3.1416");

  // An edge loop of a full circle around a square hole of lines.
  AcDbHatch* hatch = new AcDbHatch();
  ASSERT_EQ(hatch->setPattern(AcDbHatch::kPreDefined, "ANSI31"), Acad::eOk);
  AcGeCircArc2d circle(AcGePoint2d(0, 0), 2);
  AcGeVoidPointerArray outer;
  outer.append(&circle);
  AcGeIntArray outerTypes;
  outerTypes.append(AcDbHatch::kCirArc);
  ASSERT_EQ(hatch->appendLoop(AcDbHatch::kExternal, outer, outerTypes), Acad::eOk);
  AcGeLineSeg2d s1({-1, -1}, {1, -1}), s2({1, -1}, {1, 1}), s3({1, 1}, {-1, 1}), s4({-1, 1}, {-1, -1});
  AcGeVoidPointerArray inner;
  AcGeIntArray innerTypes;
  for (AcGeLineSeg2d* s : {&s1, &s2, &s3, &s4}) {
    inner.append(s);
    innerTypes.append(AcDbHatch::kLine);
  }
  ASSERT_EQ(hatch->appendLoop(AcDbHatch::kDefault, inner, innerTypes), Acad::eOk);
  const AcDbObjectId edges = builder().add(hatch);
  char expected[64];
  std::snprintf(expected, sizeof expected, "Pattern: ANSI31  Area: %.4f", 4 * kPiValue - 4);
  EXPECT_EQ(ClassLines(edges), expected);
}

TEST_F(Annotations, TablesShowTheirSizeAndStyleInRelease16Only) {
  if constexpr (kHostRelease < 16) {
    // A release-15 module on a host that has tables: the block-reference
    // lines alone.
    standin::HostProfile profile = standin::hostProfile();
    profile.version = standin::HostVersion::k2006;
    standin::setHostProfile(profile);
  }
  const AcDbObjectId table = builder().table({0, 0, 0}, 5, 3, "Schedule");
  ASSERT_FALSE(table.isNull());
  const std::string text = Describe(table);
  EXPECT_EQ(text.substr(0, 11), "ACAD_TABLE\n");
  const std::string lines = ClassLines(table);
  const std::string_view blockLine = std::string_view(lines).substr(0, lines.find('\n'));
  EXPECT_TRUE(blockLine.ends_with("  Scale: 1.0000  Rotation: 0")) << lines;
  const std::string after = lines.substr(blockLine.size());
  if constexpr (kHostRelease >= 16)
    EXPECT_EQ(after, "\n3 x 5\nStyle: Schedule");
  else
    EXPECT_EQ(after, "");
}

TEST_F(Annotations, MultilineTextGetsTheHeaderAlone) {
  const AcDbObjectId id = builder().mtext({0, 0, 0}, "Two\\Plines");
  EXPECT_EQ(Describe(id),
            "MTEXT\nLayer: 0, Linetype: ByLayer, Color: ByLayer (White)\n"
            "Lineweight: ByLayer,  Plot Style: ByColor");
}

}  // namespace
}  // namespace vistamere
