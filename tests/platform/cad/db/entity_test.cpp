// An entity's common properties that most entities leave at their default
// (linetype, its scale, lineweight, visibility): what they read back and
// what reaches the entity's data list, also when set back.
#include "cad/db/entities/entity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cad/support/drawing_builder.h"
#include "cad/db/ent_list.h"

namespace {

// The groups 6, 48, 60 and 370 of the entity's data list, as "code=value".
std::string property_groups(AcDbObjectId id) {
  ads_name name{};
  EXPECT_EQ(acdbGetAdsName(name, id), Acad::eOk);
  standin::UniqueResbuf list(acdbEntGet(name));
  std::string groups;
  for (const resbuf* rb = list.get(); rb != nullptr; rb = rb->rbnext) {
    std::string value;
    switch (rb->restype) {
      case 6:
        value = rb->resval.rstring;
        break;
      case 48: {
        char text[32];
        std::snprintf(text, sizeof text, "%g", rb->resval.rreal);
        value = text;
        break;
      }
      case 60:
      case 370:
        value = std::to_string(rb->resval.rint);
        break;
      default:
        continue;
    }
    groups += (groups.empty() ? "" : " ") + std::to_string(rb->restype) + "=" + value;
  }
  return groups;
}

std::string take(ACHAR* text) {
  std::string copy = text != nullptr ? text : "(null)";
  acutDelString(text);
  return copy;
}

TEST(DbEntity, RarePropertiesReadBackAndReachTheDataList) {
  struct Row {
    const char* name;
    void (*change)(AcDbEntity& entity);
    double scale;
    AcDb::LineWeight lineWeight;
    AcDb::Visibility visibility;
    const char* linetype;
    const char* groups;
  };
  static constexpr Row kRows[] = {
      {"defaults", [](AcDbEntity&) {}, 1.0, AcDb::kLnWtByLayer, AcDb::kVisible, "ByLayer", ""},
      {"linetype scale", [](AcDbEntity& e) { EXPECT_EQ(e.setLinetypeScale(2.5), Acad::eOk); }, 2.5,
       AcDb::kLnWtByLayer, AcDb::kVisible, "ByLayer", "48=2.5"},
      {"linetype scale set back",
       [](AcDbEntity& e) {
         EXPECT_EQ(e.setLinetypeScale(2.5), Acad::eOk);
         EXPECT_EQ(e.setLinetypeScale(1.0), Acad::eOk);
       },
       1.0, AcDb::kLnWtByLayer, AcDb::kVisible, "ByLayer", ""},
      {"bad linetype scale refused", [](AcDbEntity& e) { EXPECT_EQ(e.setLinetypeScale(0.0), Acad::eInvalidInput); },
       1.0, AcDb::kLnWtByLayer, AcDb::kVisible, "ByLayer", ""},
      // The widest weights do not fit a signed byte.
      {"widest lineweight", [](AcDbEntity& e) { EXPECT_EQ(e.setLineWeight(AcDb::kLnWt211), Acad::eOk); }, 1.0,
       AcDb::kLnWt211, AcDb::kVisible, "ByLayer", "370=211"},
      {"lineweight by block", [](AcDbEntity& e) { EXPECT_EQ(e.setLineWeight(AcDb::kLnWtByBlock), Acad::eOk); },
       1.0, AcDb::kLnWtByBlock, AcDb::kVisible, "ByLayer", "370=-2"},
      {"invisible", [](AcDbEntity& e) { EXPECT_EQ(e.setVisibility(AcDb::kInvisible), Acad::eOk); }, 1.0,
       AcDb::kLnWtByLayer, AcDb::kInvisible, "ByLayer", "60=1"},
      {"linetype", [](AcDbEntity& e) { EXPECT_EQ(e.setLinetype("Continuous"), Acad::eOk); }, 1.0,
       AcDb::kLnWtByLayer, AcDb::kVisible, "Continuous", "6=Continuous"},
      {"linetype set back to ByLayer",
       [](AcDbEntity& e) {
         EXPECT_EQ(e.setLinetype("Continuous"), Acad::eOk);
         e.setDatabaseDefaults();
       },
       1.0, AcDb::kLnWtByLayer, AcDb::kVisible, "ByLayer", ""},
      {"all at once",
       [](AcDbEntity& e) {
         EXPECT_EQ(e.setLinetype("ByBlock"), Acad::eOk);
         EXPECT_EQ(e.setLinetypeScale(0.5), Acad::eOk);
         EXPECT_EQ(e.setLineWeight(AcDb::kLnWt050), Acad::eOk);
         EXPECT_EQ(e.setVisibility(AcDb::kInvisible), Acad::eOk);
       },
       0.5, AcDb::kLnWt050, AcDb::kInvisible, "ByBlock", "6=ByBlock 370=50 48=0.5 60=1"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    standin::DrawingBuilder builder;
    const AcDbObjectId id = builder.point({1, 2, 3});
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOk);
    row.change(*entity);
    EXPECT_EQ(entity->linetypeScale(), row.scale);
    EXPECT_EQ(entity->lineWeight(), row.lineWeight);
    EXPECT_EQ(entity->visibility(), row.visibility);
    EXPECT_EQ(take(entity->linetype()), row.linetype);
    entity->close();
    EXPECT_EQ(property_groups(id), row.groups);
  }
}

}  // namespace

namespace {

TEST(DbEntity, OnlyAnOpenEntityAsksToBeDrawnAgain) {
  standin::DrawingBuilder builder;
  const AcDbObjectId id = builder.point({1, 2, 3});
  const AcDbObjectId other = builder.point({4, 5, 6});
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(entity->draw(), Acad::eOk);
  EXPECT_EQ(entity->draw(), Acad::eOk);
  entity->close();
  // Closed, it cannot: the request is not counted.
  EXPECT_EQ(entity->draw(), Acad::eNotOpenForRead);
  EXPECT_EQ(standin::RedrawRequests(id), 2);
  EXPECT_EQ(standin::RedrawRequests(other), 0);
}

}  // namespace
