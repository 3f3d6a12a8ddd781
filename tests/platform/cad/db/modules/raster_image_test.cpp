// The raster-image module: its classes come and go with it, an image built
// through the builder reads back, and a caller that does not link against
// the module binds isClipped late. The test links only the platform, as a
// module would: classes by name, members through their virtual functions.
#include "cad/modules/raster_image/raster_image.h"

#include <gtest/gtest.h>

#include <string>

#include "cad/support/drawing_builder.h"
#include "cad/db/ent_list.h"
#include "cad/db/objects/dictionary.h"
#include "cad/support/optional_modules.h"
#include "cad/rx/rx_class.h"
#include "cad/rx/rx_dictionary.h"
#include "win32/module.h"

namespace {

AcRxClass* class_named(const char* name) { return AcRxClass::cast(acrxClassDictionary->at(name)); }

// The object as T when it is of the class of that name.
template <class T>
T* as(AcRxObject* object, const char* className) {
  AcRxClass* c = class_named(className);
  return object != nullptr && c != nullptr && object->isKindOf(c) ? static_cast<T*>(object) : nullptr;
}

template <class T>
T* open_as(AcDbObjectId id, const char* className, AcDb::OpenMode mode) {
  AcDbObject* object = nullptr;
  if (acdbOpenAcDbObject(object, id, mode) != Acad::eOk) return nullptr;
  T* typed = as<T>(object, className);
  if (typed == nullptr) object->close();
  return typed;
}

bool is_clipped(const AcDbRasterImage* image) {
  HMODULE ism = GetModuleHandleA(standin::kRasterImageModuleName);
  using IsClippedFn = bool (*)(const AcDbRasterImage*);
  auto fn = reinterpret_cast<IsClippedFn>(GetProcAddress(ism, standin::kRasterImageIsClippedExport));
  EXPECT_NE(fn, nullptr) << "the export is missing";
  return fn != nullptr && fn(image);
}

TEST(RasterImageModule, ClassesComeAndGoWithTheModule) {
  if (standin::isRasterImageModuleLoaded()) {
    ASSERT_TRUE(standin::unloadRasterImageModule());
  }
  struct Row {
    const char* name;
    const char* parent;
    const char* dxfName;
  };
  constexpr Row kClasses[] = {
      {"AcDbImage", "AcDbEntity", ""},
      {"AcDbRasterImage", "AcDbImage", "IMAGE"},
      {"AcDbWipeout", "AcDbRasterImage", "WIPEOUT"},
      {"AcDbRasterImageDef", "AcDbObject", "IMAGEDEF"},
  };
  // Loaded twice: the second load registers them again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (const Row& row : kClasses) EXPECT_EQ(class_named(row.name), nullptr) << row.name;
    ASSERT_TRUE(standin::loadRasterImageModule());
    EXPECT_TRUE(standin::isRasterImageModuleLoaded());
    EXPECT_NE(GetModuleHandleA(standin::kRasterImageModuleName), nullptr);
    for (const Row& row : kClasses) {
      SCOPED_TRACE(row.name);
      AcRxClass* c = class_named(row.name);
      ASSERT_NE(c, nullptr);
      ASSERT_NE(c->myParent(), nullptr);
      EXPECT_STREQ(c->myParent()->name(), row.parent);
      EXPECT_STREQ(c->dxfName(), row.dxfName);
      // Recorded as the module's own.
      EXPECT_EQ(c->standinModuleFile(), standin::optionalModulePath(standin::kRasterImageModuleName));
    }
    ASSERT_TRUE(standin::unloadRasterImageModule());
    EXPECT_FALSE(standin::isRasterImageModuleLoaded());
    EXPECT_EQ(GetModuleHandleA(standin::kRasterImageModuleName), nullptr);
  }
  for (const Row& row : kClasses) EXPECT_EQ(class_named(row.name), nullptr) << row.name;
  EXPECT_FALSE(standin::unloadRasterImageModule()) << "not loaded";
}

TEST(RasterImageModule, StaysWhileImagesExist) {
  {
    standin::DrawingBuilder b;
    ASSERT_FALSE(b.image("a.png", "a.png", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 4, 4).isNull());
    EXPECT_FALSE(standin::unloadRasterImageModule());
    EXPECT_NE(class_named("AcDbRasterImage"), nullptr);
  }
  EXPECT_TRUE(standin::unloadRasterImageModule());
}

TEST(RasterImageModule, BuiltImageReadsBack) {
  standin::DrawingBuilder b;
  // 100 x 50 pixels of 2 x 1 units, turned a quarter: U runs up, V left.
  const AcDbObjectId id =
      b.image("C:\\img\\site.png", "D:\\maps\\site.png", {5, 5, 0}, {0, 2, 0}, {-1, 0, 0}, 100, 50);
  ASSERT_FALSE(id.isNull());
  auto* image = open_as<AcDbRasterImage>(id, "AcDbRasterImage", AcDb::kForWrite);
  ASSERT_NE(image, nullptr);
  AcGePoint3d origin;
  AcGeVector3d u, v;
  image->getOrientation(origin, u, v);
  EXPECT_TRUE(origin.isEqualTo(AcGePoint3d(5, 5, 0)));
  EXPECT_TRUE(u.isEqualTo(AcGeVector3d(0, 200, 0)));
  EXPECT_TRUE(v.isEqualTo(AcGeVector3d(-50, 0, 0)));
  EXPECT_EQ(image->imageSize().x, 100.0);
  EXPECT_EQ(image->scale().x, 2.0);
  EXPECT_EQ(image->scale().y, 1.0);
  EXPECT_EQ(image->brightness(), 50);
  EXPECT_EQ(image->contrast(), 50);
  EXPECT_EQ(image->fade(), 0);
  EXPECT_EQ(image->setBrightness(101), Acad::eInvalidInput);
  EXPECT_EQ(image->setFade(-1), Acad::eInvalidInput);
  EXPECT_EQ(image->brightness(), 50);

  // A new image is clipped to nothing but itself.
  EXPECT_EQ(image->clipBoundaryType(), AcDbRasterImage::kRect);
  ASSERT_EQ(image->clipBoundary().length(), 2);
  EXPECT_TRUE(image->clipBoundary()[1].isEqualTo(AcGePoint2d(99.5, 49.5)));
  EXPECT_FALSE(is_clipped(image));
  AcGePoint2dArray triangle;
  triangle.append(AcGePoint2d(0, 0));
  triangle.append(AcGePoint2d(8, 0));
  EXPECT_EQ(image->setClipBoundary(AcDbRasterImage::kPoly, triangle), Acad::eInvalidInput);
  triangle.append(AcGePoint2d(4, 6));
  ASSERT_EQ(image->setClipBoundary(AcDbRasterImage::kPoly, triangle), Acad::eOk);
  EXPECT_EQ(image->clipBoundary().length(), 4) << "closed by the first vertex";
  EXPECT_FALSE(is_clipped(image)) << "a boundary alone does not clip";
  ASSERT_EQ(image->setClipped(true), Acad::eOk);
  EXPECT_TRUE(is_clipped(image));
  const AcDbObjectId definitionId = image->imageDefId();
  image->close();

  auto* definition = open_as<AcDbRasterImageDef>(definitionId, "AcDbRasterImageDef", AcDb::kForRead);
  ASSERT_NE(definition, nullptr);
  EXPECT_STREQ(definition->sourceFileName(), "C:\\img\\site.png");
  EXPECT_STREQ(definition->activeFileName(), "D:\\maps\\site.png");
  EXPECT_FALSE(definition->isEmbedded());
  EXPECT_EQ(definition->size().y, 50.0);
  definition->close();
  AcDbDictionary* named = nullptr;
  ASSERT_EQ(b.db().getNamedObjectsDictionary(named, AcDb::kForRead), Acad::eOk);
  AcDbObjectId imagesId;
  ASSERT_EQ(named->getAt("ACAD_IMAGE_DICT", imagesId), Acad::eOk);
  named->close();
  AcDbDictionary* images = nullptr;
  ASSERT_EQ(acdbOpenObject(images, imagesId, AcDb::kForRead), Acad::eOk);
  AcDbObjectId keyed;
  EXPECT_EQ(images->getAt("site", keyed), Acad::eOk);
  EXPECT_EQ(keyed, definitionId);
  images->close();
}

TEST(RasterImageModule, EntityListsCarryTheImageAndMakeOneBack) {
  standin::DrawingBuilder b;
  const AcDbObjectId id = b.image("a.png", "a.png", {1, 2, 0}, {0.5, 0, 0}, {0, 0.5, 0}, 10, 20);
  ads_name name;
  ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
  resbuf* list = acdbEntGet(name);
  ASSERT_NE(list, nullptr);
  std::string markers;
  bool hasDefinition = false;
  for (const resbuf* rb = list; rb != nullptr; rb = rb->rbnext) {
    if (rb->restype == 100) markers += std::string(rb->resval.rstring) + " ";
    if (rb->restype == 340) hasDefinition = true;
  }
  EXPECT_EQ(markers, "AcDbEntity AcDbRasterImage ");
  EXPECT_TRUE(hasDefinition);
  ASSERT_EQ(acdbEntMake(list), RTNORM);
  acutRelRb(list);
  ads_name last;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  AcDbObjectId copyId;
  ASSERT_EQ(acdbGetObjectId(copyId, last), Acad::eOk);
  auto* copy = open_as<AcDbRasterImage>(copyId, "AcDbRasterImage", AcDb::kForRead);
  ASSERT_NE(copy, nullptr);
  AcGePoint3d origin;
  AcGeVector3d u, v;
  copy->getOrientation(origin, u, v);
  EXPECT_TRUE(origin.isEqualTo(AcGePoint3d(1, 2, 0)));
  EXPECT_TRUE(v.isEqualTo(AcGeVector3d(0, 10, 0)));
  copy->close();
}

}  // namespace
