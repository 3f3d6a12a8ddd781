// A new drawing's tables, entity properties, colours and plot styles.
#include "cad/db/database.h"

#include <gtest/gtest.h>

#include <string>

#include "cad/db/cm_color.h"
#include "cad/db/entities/line.h"
#include "cad/db/objects/dictionary.h"
#include "cad/db/objects/xrecord.h"
#include "cad/db/tables/block_table.h"
#include "cad/db/tables/layer_table.h"
#include "cad/db/tables/linetype_table.h"

namespace {

std::string take(ACHAR* heap) {
  std::string s = heap != nullptr ? heap : "(null)";
  acutDelString(heap);
  return s;
}

// A line in model space, closed; its id.
AcDbObjectId add_line(AcDbDatabase& db, AcDbLine* line) {
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(space->appendAcDbEntity(id, line), Acad::eOk);
  space->close();
  line->close();
  return id;
}

TEST(DbDatabase, NewDrawingHasTheHostsDefaults) {
  AcDbDatabase db;
  struct Row {
    const char* name;
    bool (*has)(AcDbDatabase&, const char*);
  };
  auto hasLinetype = [](AcDbDatabase& d, const char* n) {
    AcDbLinetypeTable* t = nullptr;
    d.getSymbolTable(t, AcDb::kForRead);
    const bool found = t->has(n);
    t->close();
    return found;
  };
  for (const char* name : {"ByLayer", "BYBLOCK", "continuous"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(hasLinetype(db, name));
  }
  AcDbLayerTableRecord* zero = nullptr;
  ASSERT_EQ(acdbOpenObject(zero, db.clayer(), AcDb::kForRead), Acad::eOk);
  const ACHAR* name = nullptr;
  zero->getName(name);
  EXPECT_STREQ(name, "0");
  EXPECT_EQ(zero->color().colorIndex(), 7);
  EXPECT_EQ(zero->linetypeObjectId(), db.continuousLinetype());
  zero->close();
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db.getNamedObjectsDictionary(nod, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(nod->has("acad_group"));
  nod->close();
}

TEST(DbDatabase, SymbolNamesAreCheckedAndUnique) {
  AcDbDatabase db;
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db.getSymbolTable(layers, AcDb::kForWrite), Acad::eOk);
  auto* duplicate = new AcDbLayerTableRecord();
  duplicate->setName("0");
  EXPECT_EQ(layers->add(duplicate), Acad::eDuplicateRecordName);
  delete duplicate;
  auto* bad = new AcDbLayerTableRecord();
  EXPECT_EQ(bad->setName("a<b"), Acad::eInvalidInput);
  EXPECT_EQ(bad->setName("*X"), Acad::eInvalidInput);
  delete bad;
  layers->close();
}

TEST(DbEntity, LayerAndLinetypeComeBackAsHeapCopies) {
  AcDbDatabase db;
  const AcDbObjectId id = add_line(db, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(take(e->layer()), "0");
  EXPECT_EQ(take(e->linetype()), "ByLayer");
  EXPECT_EQ(e->setLayer("NoSuchLayer"), Acad::eKeyNotFound);
  EXPECT_EQ(e->setLinetype("CONTINUOUS"), Acad::eOk);
  EXPECT_EQ(take(e->linetype()), "Continuous");
  EXPECT_EQ(e->colorIndex(), 256);
  EXPECT_EQ(e->setColorIndex(257), Acad::eInvalidInput);
  e->close();
}

struct PlotStyleRow {
  const char* name;
  int pstylemode;
  const char* set;  // nullptr: leave unset
  const char* expected;
  Acad::ErrorStatus setStatus;
};

constexpr PlotStyleRow kPlotStyleRows[] = {
    {"colour dependent, unset", 1, nullptr, "ByColor", Acad::eOk},
    {"colour dependent refuses names", 1, "Thick", "ByColor", Acad::eInvalidPlotStyle},
    {"named, unset", 0, nullptr, "ByLayer", Acad::eOk},
    {"named, set", 0, "Thick", "Thick", Acad::eOk},
};

TEST(DbEntity, PlotStyleNameFollowsPstylemode) {
  for (const PlotStyleRow& row : kPlotStyleRows) {
    SCOPED_TRACE(row.name);
    AcDbDatabase db;
    ASSERT_EQ(db.variables().setPstylemode(static_cast<Adesk::Int16>(row.pstylemode)), Acad::eOk);
    const AcDbObjectId id = add_line(db, new AcDbLine());
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForWrite), Acad::eOk);
    if (row.set != nullptr) {
      EXPECT_EQ(e->setPlotStyleName(row.set), row.setStatus);
    }
    EXPECT_EQ(take(e->plotStyleName()), row.expected);
    e->close();
  }
}

struct ColorRow {
  const char* name;
  int index;        // -1: a true colour
  int r, g, b;
  const char* book;  // colour-book colour name
  const char* display;
  int colorIndex;
};

constexpr ColorRow kColorRows[] = {
    {"by layer", 256, 0, 0, 0, nullptr, "ByLayer", 256},
    {"by block", 0, 0, 0, 0, nullptr, "ByBlock", 0},
    {"red", 1, 0, 0, 0, nullptr, "red", 1},
    {"index 40", 40, 0, 0, 0, nullptr, "40", 40},
    {"true colour", -1, 255, 128, 0, nullptr, "255,128,0", 30},
    {"true red maps to index 1", -1, 255, 0, 0, nullptr, "255,0,0", 1},
    {"book colour", -1, 10, 20, 30, "PANTONE 300 C", "PANTONE 300 C", -1},  // -1: the nearest palette entry
};

TEST(DbColor, DisplayNamesAndIndicesForEveryMethod) {
  for (const ColorRow& row : kColorRows) {
    SCOPED_TRACE(row.name);
    AcCmColor c;
    if (row.index >= 0) {
      ASSERT_EQ(c.setColorIndex(static_cast<Adesk::UInt16>(row.index)), Acad::eOk);
      EXPECT_FALSE(c.isByColor());
    } else {
      c.setRGB(row.r, row.g, row.b);
      EXPECT_TRUE(c.isByColor());
      if (row.book != nullptr) {
        EXPECT_EQ(c.setNames(row.book, "PANTONE"), Acad::eOk);
      }
    }
    EXPECT_STREQ(c.colorNameForDisplay(), row.display);
    const int expected = row.colorIndex >= 0 ? row.colorIndex : AcCmEntityColor::lookUpACI(row.r, row.g, row.b);
    EXPECT_EQ(c.colorIndex(), expected);
  }
  AcCmColor aci;
  aci.setColorIndex(3);
  EXPECT_EQ(aci.setNames("x"), Acad::eNotApplicable);
  EXPECT_EQ(aci.setColorIndex(258), Acad::eInvalidInput);
  EXPECT_EQ(aci.colorIndex(), 3);
}

TEST(DbDictionary, ExtensionDictionaryHoldsNamedEntries) {
  AcDbDatabase db;
  const AcDbObjectId id = add_line(db, new AcDbLine());
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(e, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_TRUE(e->extensionDictionary().isNull());
  ASSERT_EQ(e->createExtensionDictionary(), Acad::eOk);
  const AcDbObjectId dictId = e->extensionDictionary();
  e->close();
  AcDbDictionary* dict = nullptr;
  ASSERT_EQ(acdbOpenObject(dict, dictId, AcDb::kForWrite), Acad::eOk);
  auto* record = new AcDbXrecord();
  AcDbObjectId recordId;
  ASSERT_EQ(dict->setAt("AEC_TEXT_NOTE", record, recordId), Acad::eOk);
  record->close();
  auto* refused = new AcDbXrecord();
  EXPECT_EQ(dict->setAt("bad|key", refused, recordId), Acad::eInvalidKey);
  delete refused;  // a refused object stays the caller's
  AcDbObject* found = nullptr;
  EXPECT_EQ(dict->getAt("aec_text_note", found, AcDb::kForRead), Acad::eOk);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->objectId(), recordId);
  EXPECT_EQ(found->ownerId(), dictId);
  found->close();
  EXPECT_EQ(dict->getAt("missing", found, AcDb::kForRead), Acad::eKeyNotFound);
  EXPECT_EQ(found, nullptr);
  dict->close();
}

}  // namespace
