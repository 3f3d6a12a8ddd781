// The table module: present on a release-16 host only; a table built
// through the builder answers its rows, columns and style through virtual
// members, as a module that does not link against the table module reads
// it.
#include "cad/modules/table/table.h"

#include <gtest/gtest.h>

#include <string>

#include "cad/support/drawing_builder.h"
#include "cad/support/optional_modules.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/host_profile.h"
#include "cad/rx/rx_class.h"
#include "cad/rx/rx_dictionary.h"

namespace {

AcRxClass* class_named(const char* name) { return AcRxClass::cast(acrxClassDictionary->at(name)); }

class HostScope {
 public:
  explicit HostScope(standin::HostVersion version) : m_saved(standin::hostProfile()) {
    standin::HostProfile profile = m_saved;
    profile.version = version;
    standin::setHostProfile(profile);
  }
  ~HostScope() { standin::setHostProfile(m_saved); }
  HostScope(const HostScope&) = delete;
  HostScope& operator=(const HostScope&) = delete;

 private:
  standin::HostProfile m_saved;
};

TEST(TableModule, PresentInRelease16Only) {
  if (standin::isTableModuleLoaded()) {
    ASSERT_TRUE(standin::unloadTableModule());
  }
  struct Row {
    const char* name;
    standin::HostVersion version;
    bool present;
  };
  constexpr Row kRows[] = {
      {"2002, release 15", standin::HostVersion::k2002, false},
      {"2004, release 16", standin::HostVersion::k2004, true},
      {"2000, release 15", standin::HostVersion::k2000, false},
      {"2006, release 16", standin::HostVersion::k2006, true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    HostScope host(row.version);
    EXPECT_EQ(standin::loadTableModule(), row.present);
    // Loaded past the host's check, the module refuses by itself.
    if (!row.present) {
      EXPECT_FALSE(acrxLoadModule(standin::optionalModulePath(standin::kTableModuleName), false));
    }
    EXPECT_EQ(standin::isTableModuleLoaded(), row.present);
    EXPECT_EQ(class_named("AcDbTable") != nullptr, row.present);
    EXPECT_EQ(class_named("AcDbTableStyle") != nullptr, row.present);
    {
      standin::DrawingBuilder b;
      EXPECT_EQ(b.table({0, 0, 0}, 2, 2).isNull(), !row.present);
    }
    if (row.present) {
      AcRxClass* table = class_named("AcDbTable");
      ASSERT_NE(table->myParent(), nullptr);
      EXPECT_STREQ(table->myParent()->name(), "AcDbBlockReference");
      EXPECT_STREQ(table->dxfName(), "ACAD_TABLE");
      // A host never changes its release; the next row starts afresh.
      EXPECT_TRUE(standin::unloadTableModule());
      EXPECT_EQ(class_named("AcDbTable"), nullptr);
    }
  }
}

TEST(TableModule, TableAnswersThroughVirtualMembers) {
  HostScope host(standin::HostVersion::k2006);
  standin::DrawingBuilder b;
  const AcDbObjectId id = b.table({2, 3, 0}, 5, 3, "Schedule");
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(b.table({0, 0, 0}, 1, 1, "Schedule").isNull(), false);

  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
  ASSERT_TRUE(entity->isKindOf(class_named("AcDbTable")));
  auto* table = static_cast<AcDbTable*>(static_cast<AcDbBlockReference*>(entity));
  EXPECT_EQ(table->numRows(), 5u);
  EXPECT_EQ(table->numColumns(), 3u);
  const AcDbObjectId styleId = table->tableStyle();
  // Five rows of 1 and three columns of 2.5 hang down and right from the
  // insertion point.
  AcDbExtents extents;
  ASSERT_EQ(table->getGeomExtents(extents), Acad::eOk);
  EXPECT_TRUE(extents.minPoint().isEqualTo(AcGePoint3d(2, -2, 0)));
  EXPECT_TRUE(extents.maxPoint().isEqualTo(AcGePoint3d(9.5, 3, 0)));
  AcDbObject* blockObject = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(blockObject, table->blockTableRecord(), AcDb::kForRead), Acad::eOk);
  blockObject->close();
  entity->close();

  AcDbObject* styleObject = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(styleObject, styleId, AcDb::kForRead), Acad::eOk);
  ASSERT_TRUE(styleObject->isKindOf(class_named("AcDbTableStyle")));
  auto* style = static_cast<AcDbTableStyle*>(styleObject);
  ACHAR* name = nullptr;
  ASSERT_EQ(style->getName(name), Acad::eOk);
  EXPECT_STREQ(name, "Schedule");
  acutDelString(name);
  style->close();

  ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOk);
  table = static_cast<AcDbTable*>(static_cast<AcDbBlockReference*>(entity));
  ASSERT_EQ(table->setTextString(4, 2, "last"), Acad::eOk);
  EXPECT_EQ(table->setTextString(5, 0, "x"), Acad::eInvalidIndex);
  EXPECT_EQ(table->setSize(0, 3), Acad::eInvalidInput);
  ASSERT_EQ(table->setSize(6, 4), Acad::eOk);
  EXPECT_STREQ(table->textString(4, 2), "last") << "cells that remain keep their text";
  EXPECT_STREQ(table->textString(9, 9), "");
  entity->close();
}

}  // namespace
