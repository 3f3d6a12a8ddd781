// Database objects: ids, open and close, erasure, extended data, names.
#include "cad/db/objects/object.h"

#include <gtest/gtest.h>

#include "cad/db/database.h"
#include "cad/db/entities/entity.h"
#include "cad/db/entities/line.h"
#include "cad/rx/rx_class.h"
#include "cad/rx/rx_dictionary.h"

namespace {

// The smallest concrete database object.
class PlainObject : public AcDbObject {
 public:
  PlainObject() = default;
};

class PlainEntity : public AcDbEntity {
 public:
  PlainEntity() = default;
};

AcDbObjectId add(AcDbDatabase& db, AcDbObject* obj) {
  AcDbObjectId id;
  EXPECT_EQ(db.addAcDbObject(id, obj), Acad::eOk);
  EXPECT_EQ(obj->close(), Acad::eOk);
  return id;
}

TEST(DbObject, OpenModesExcludeEachOtherAsOnTheHost) {
  AcDbDatabase db;
  const AcDbObjectId id = add(db, new PlainObject());
  AcDbObject* reader1 = nullptr;
  AcDbObject* reader2 = nullptr;
  AcDbObject* writer = reinterpret_cast<AcDbObject*>(0x1);
  ASSERT_EQ(acdbOpenAcDbObject(reader1, id, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenAcDbObject(reader2, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(reader1, reader2);
  EXPECT_EQ(acdbOpenAcDbObject(writer, id, AcDb::kForWrite), Acad::eWasOpenedForRead);
  EXPECT_EQ(writer, nullptr);
  EXPECT_EQ(reader1->upgradeOpen(), Acad::eHadMultipleReaders);
  EXPECT_EQ(reader2->close(), Acad::eOk);
  EXPECT_EQ(reader1->upgradeOpen(), Acad::eOk);
  EXPECT_TRUE(reader1->isWriteEnabled());
  AcDbObject* another = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(another, id, AcDb::kForRead), Acad::eWasOpenedForWrite);
  EXPECT_EQ(reader1->close(), Acad::eOk);
  EXPECT_EQ(reader1->close(), Acad::eNotOpenForRead);
}

TEST(DbObject, ErasedObjectsOpenOnlyWhenAskedFor) {
  AcDbDatabase db;
  const AcDbObjectId id = add(db, new PlainObject());
  AcDbObject* obj = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(obj->erase(), Acad::eNotOpenForWrite);
  ASSERT_EQ(obj->upgradeOpen(), Acad::eOk);
  EXPECT_EQ(obj->erase(), Acad::eOk);
  obj->close();
  EXPECT_TRUE(id.isErased());
  EXPECT_TRUE(id.isValid());
  EXPECT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eWasErased);
  EXPECT_EQ(obj, nullptr);
  ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite, /*openErased=*/true), Acad::eOk);
  EXPECT_EQ(obj->erase(false), Acad::eOk);
  obj->close();
  EXPECT_FALSE(id.isErased());
}

TEST(DbObject, OpenFailsCleanlyForBadIdsAndWrongClasses) {
  AcDbDatabase db;
  AcDbObject* obj = reinterpret_cast<AcDbObject*>(0x1);
  EXPECT_EQ(acdbOpenAcDbObject(obj, AcDbObjectId::kNull, AcDb::kForRead), Acad::eNullObjectId);
  EXPECT_EQ(obj, nullptr);
  const AcDbObjectId plain = add(db, new PlainObject());
  AcDbEntity* ent = reinterpret_cast<AcDbEntity*>(0x1);
  EXPECT_EQ(acdbOpenAcDbEntity(ent, plain, AcDb::kForRead), Acad::eNotAnEntity);
  EXPECT_EQ(ent, nullptr);
  AcDbLine* line = reinterpret_cast<AcDbLine*>(0x1);
  const AcDbObjectId entity = add(db, new PlainEntity());
  EXPECT_EQ(acdbOpenObject(line, entity, AcDb::kForRead), Acad::eNotThatKindOfClass);
  EXPECT_EQ(line, nullptr);
  // A refused open must not leave the object open.
  AcDbObject* writer = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(writer, entity, AcDb::kForWrite), Acad::eOk);
  writer->close();
}

TEST(DbObject, HandlesAndEntityNamesRoundTrip) {
  AcDbDatabase db;
  const AcDbObjectId first = add(db, new PlainObject());
  const AcDbObjectId second = add(db, new PlainObject());
  EXPECT_LT(first.handle(), second.handle());
  AcDbObjectId found;
  EXPECT_EQ(db.getAcDbObjectId(found, false, second.handle()), Acad::eOk);
  EXPECT_EQ(found, second);
  EXPECT_EQ(db.getAcDbObjectId(found, false, AcDbHandle(0xFFFFu)), Acad::eKeyNotFound);

  ads_name name;
  ASSERT_EQ(acdbGetAdsName(name, second), Acad::eOk);
  AcDbObjectId back;
  ASSERT_EQ(acdbGetObjectId(back, name), Acad::eOk);
  EXPECT_EQ(back, second);
  // A forged name is refused, not dereferenced.
  ads_name forged = {0x12345678, 0};
  EXPECT_EQ(acdbGetObjectId(back, forged), Acad::eInvalidAdsName);

  char hex[17];
  AcDbHandle(0x2A).getIntoAsciiBuffer(hex);
  EXPECT_STREQ(hex, "2A");
  EXPECT_EQ(AcDbHandle("1F").value(), 0x1Fu);
  EXPECT_TRUE(AcDbHandle("1G").isNull());
}

TEST(DbObject, ExtendedDataIsKeptPerApplication) {
  AcDbDatabase db;
  AcDbObjectId id;
  auto* obj = new PlainObject();
  ASSERT_EQ(db.addAcDbObject(id, obj), Acad::eOk);
  standin::UniqueResbuf data(acutBuildList(1001, "PE_URL", 1000, "http://a.example", 1001, "ACAD",
                                           1000, "DSTYLE", 0));
  ASSERT_EQ(obj->setXData(data.get()), Acad::eOk);
  standin::UniqueResbuf url(obj->xData("pe_url"));
  ASSERT_NE(url, nullptr);
  EXPECT_STREQ(url->resval.rstring, "PE_URL");
  ASSERT_NE(url->rbnext, nullptr);
  EXPECT_STREQ(url->rbnext->resval.rstring, "http://a.example");
  EXPECT_EQ(url->rbnext->rbnext, nullptr);
  // An application named without data loses its data; the others stay.
  standin::UniqueResbuf removal(acutBuildList(1001, "PE_URL", 0));
  ASSERT_EQ(obj->setXData(removal.get()), Acad::eOk);
  EXPECT_EQ(standin::UniqueResbuf(obj->xData("PE_URL")), nullptr);
  EXPECT_NE(standin::UniqueResbuf(obj->xData("ACAD")), nullptr);
  obj->close();
  EXPECT_EQ(obj->setXData(data.get()), Acad::eNotOpenForWrite);
}

struct ClassRow {
  const char* name;
  const char* parent;
  const char* dxfName;
};

// The host's class tree: arcs are not circles, tables and MINSERTs are
// block references, attributes are text.
constexpr ClassRow kClassRows[] = {
    {"AcDbObject", "AcGiDrawable", ""},
    {"AcDbEntity", "AcDbObject", ""},
    {"AcDbLine", "AcDbCurve", "LINE"},
    {"AcDbArc", "AcDbCurve", "ARC"},
    {"AcDbCircle", "AcDbCurve", "CIRCLE"},
    {"AcDbPolyline", "AcDbCurve", "LWPOLYLINE"},
    {"AcDb2dPolyline", "AcDbCurve", "POLYLINE"},
    {"AcDbMInsertBlock", "AcDbBlockReference", "INSERT"},
    {"AcDbAttribute", "AcDbText", "ATTRIB"},
    {"AcDbAttributeDefinition", "AcDbText", "ATTDEF"},
    {"AcDbMText", "AcDbEntity", "MTEXT"},
    {"AcDbRegion", "AcDbEntity", "REGION"},
    {"AcDb3dSolid", "AcDbEntity", "3DSOLID"},
    {"AcDbViewport", "AcDbEntity", "VIEWPORT"},
    {"AcDbRotatedDimension", "AcDbDimension", "DIMENSION"},
    {"AcDbLayerTableRecord", "AcDbSymbolTableRecord", "LAYER"},
};

TEST(DbClasses, HostClassesAreRegisteredWithParentsAndDxfNames) {
  for (const ClassRow& row : kClassRows) {
    SCOPED_TRACE(row.name);
    AcRxClass* c = AcRxClass::cast(acrxClassDictionary->at(row.name));
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->myParent(), nullptr);
    EXPECT_STREQ(c->myParent()->name(), row.parent);
    EXPECT_STREQ(c->dxfName(), row.dxfName);
    EXPECT_TRUE(c->isDerivedFrom(AcDbObject::desc()));
  }
  EXPECT_EQ(AcDbLine::desc(), acrxClassDictionary->at("AcDbLine"));
  EXPECT_FALSE(AcRxClass::cast(acrxClassDictionary->at("AcDbArc"))
                   ->isDerivedFrom(AcRxClass::cast(acrxClassDictionary->at("AcDbCircle"))));
}

}  // namespace
