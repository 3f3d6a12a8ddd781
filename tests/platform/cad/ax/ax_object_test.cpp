// The host's automation objects: the base object of any database object,
// the application object and the interface objects modules offer, and the
// add-on modules' objects with their interfaces.
#include "cad/ax/ax_object.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "arch/aec_interfaces.h"
#include "cad/db/database.h"
#include "cad/db/objects/object.h"
#include "cad/db/tables/block_table.h"
#include "cad/dxf/dxf_reader.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/rx_class.h"
#include "cad/rx/rx_dictionary.h"
#include "cad/support/drawing_builder.h"
#include "civil/aecc_interfaces.h"
#include "com/com_ptr.h"

namespace {

IUnknown* const kSentinel = reinterpret_cast<IUnknown*>(static_cast<std::uintptr_t>(0xdeadbeef));

std::string Utf8(BSTR text) {
  std::string result = standin::BstrToUtf8(text);
  SysFreeString(text);
  return result;
}

TEST(AutomationObjects, AnyObjectHasTheHostsBaseObject) {
  AcDbDatabase db;
  AcDbObjectId lineId;
  {
    standin::DrawingBuilder b(db);
    lineId = b.line({0, 0, 0}, {1, 0, 0});
  }
  AcDbObject* line = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(line, lineId, AcDb::kForRead), Acad::eOk);
  IUnknown* unknown = kSentinel;
  ASSERT_EQ(AcAxGetIUnknownOfObject(&unknown, line, acedGetIDispatch(false)), S_OK);
  char handle[17] = "";
  line->getHandle().getIntoAsciiBuffer(handle, sizeof handle);
  line->close();
  standin::ComPtr<IAcadObject> object;
  ASSERT_EQ(unknown->QueryInterface(IID_IAcadObject, object.put_void()), S_OK);
  unknown->Release();

  BSTR text = nullptr;
  ASSERT_EQ(object->get_ObjectName(&text), S_OK);
  EXPECT_EQ(Utf8(text), "AcDbLine");
  ASSERT_EQ(object->get_Handle(&text), S_OK);
  EXPECT_EQ(Utf8(text), handle);
  LONG_PTR id = 0;
  ASSERT_EQ(object->get_ObjectID(&id), S_OK);
  EXPECT_EQ(id, lineId.asOldId());
  IDispatch* application = nullptr;
  ASSERT_EQ(object->get_Application(&application), S_OK);
  EXPECT_EQ(application, acedGetIDispatch(false));
  application->Release();
  // The host's base object has none of the add-ons' interfaces.
  void* other = &id;
  EXPECT_EQ(object->QueryInterface(IID_IAecWall, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  // The object outlives its open; it reopens the object when asked.
  EXPECT_EQ(object->get_ObjectName(nullptr), E_POINTER);
}

TEST(AutomationObjects, BadArgumentsGiveNoObject) {
  AcDbObjectId nothing;
  IUnknown* unknown = kSentinel;
  EXPECT_EQ(AcAxGetIUnknownOfObject(&unknown, static_cast<AcDbObject*>(nullptr), nullptr), E_INVALIDARG);
  EXPECT_EQ(unknown, nullptr);
  unknown = kSentinel;
  EXPECT_EQ(AcAxGetIUnknownOfObject(&unknown, nothing, nullptr), E_INVALIDARG);
  EXPECT_EQ(unknown, nullptr);
  EXPECT_EQ(AcAxGetIUnknownOfObject(nullptr, nothing, nullptr), E_POINTER);
}

struct ProgIdRow {
  const char* name;
  const char16_t* progId;
  HRESULT expected;
};

TEST(AutomationObjects, TheApplicationGivesTheObjectsLoadedModulesOffer) {
  standin::ComPtr<IAcadApplication> application;
  ASSERT_EQ(acedGetIDispatch(false)->QueryInterface(IID_IAcadApplication, application.put_void()), S_OK);
  const ProgIdRow before[] = {
      {"offered by no module", u"Aecc.Application", REGDB_E_CLASSNOTREG},
      {"empty", u"", E_INVALIDARG},
  };
  for (const ProgIdRow& row : before) {
    SCOPED_TRACE(row.name);
    standin::UniqueBstr progId(SysAllocString(row.progId));
    IDispatch* object = reinterpret_cast<IDispatch*>(kSentinel);
    EXPECT_EQ(application->GetInterfaceObject(progId.get(), &object), row.expected);
    EXPECT_EQ(object, nullptr);
  }
  ASSERT_TRUE(acrxLoadModule(AECC_CIVIL_MODULE_PATH, false));
  {
    // Program identifiers are found without regard to case.
    standin::UniqueBstr progId(SysAllocString(u"AECC.application"));
    standin::ComPtr<IDispatch> object;
    ASSERT_EQ(application->GetInterfaceObject(progId.get(), object.put()), S_OK);
    standin::ComPtr<IAeccApplication> civil;
    EXPECT_EQ(object->QueryInterface(IID_IAeccApplication, civil.put_void()), S_OK);
  }
  ASSERT_TRUE(acrxUnloadModule(AECC_CIVIL_MODULE_PATH));
  standin::UniqueBstr progId(SysAllocString(u"Aecc.Application"));
  IDispatch* object = nullptr;
  EXPECT_EQ(application->GetInterfaceObject(progId.get(), &object), REGDB_E_CLASSNOTREG);
}

// The first entity of model space whose class is named className.
AcDbObjectId FirstOfClass(AcDbDatabase& db, const char* className) {
  AcDbBlockTableRecord* space = nullptr;
  AcDbObjectId found;
  if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return found;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (space->newIterator(it) == Acad::eOk) {
    for (; found.isNull() && !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getEntityId(id) == Acad::eOk && id.objectClass() != nullptr &&
          std::string(id.objectClass()->name()) == className)
        found = id;
    }
    delete it;
  }
  space->close();
  return found;
}

TEST(AddOnModules, TheirObjectsAnswerTheirInterfacesWhileTheModulesAreLoaded) {
  ASSERT_TRUE(acrxLoadModule(AEC_ARCH_MODULE_PATH, false));
  std::unique_ptr<AcDbDatabase> db;
  standin::DxfReadError error;
  ASSERT_EQ(standin::readDxfFile(ADDON_DRAWING, db, &error), Acad::eOk) << error.message();
  AcDbObjectId wallId = FirstOfClass(*db, "AecDbWall");
  ASSERT_FALSE(wallId.isNull());
  {
    IUnknown* unknown = nullptr;
    ASSERT_EQ(AcAxGetIUnknownOfObject(&unknown, wallId, acedGetIDispatch(false)), S_OK);
    standin::ComPtr<IAecWall> wall;
    ASSERT_EQ(unknown->QueryInterface(IID_IAecWall, wall.put_void()), S_OK);
    standin::ComPtr<IAecEntity> entity;
    EXPECT_EQ(unknown->QueryInterface(IID_IAecEntity, entity.put_void()), S_OK);
    void* stair = &unknown;
    EXPECT_EQ(unknown->QueryInterface(IID_IAecStair, &stair), E_NOINTERFACE);
    EXPECT_EQ(stair, nullptr);
    // One object behind every interface.
    standin::ComPtr<IUnknown> a, b;
    ASSERT_EQ(wall->QueryInterface(IID_IUnknown, a.put_void()), S_OK);
    ASSERT_EQ(entity->QueryInterface(IID_IUnknown, b.put_void()), S_OK);
    EXPECT_EQ(a.get(), b.get());
    unknown->Release();

    double width = 0, height = 0;
    EXPECT_EQ(wall->get_Width(&width), S_OK);
    EXPECT_EQ(wall->get_BaseHeight(&height), S_OK);
    EXPECT_EQ(width, 0.5);
    EXPECT_EQ(height, 10.0);
    BSTR text = nullptr;
    ASSERT_EQ(wall->get_StyleName(&text), S_OK);
    EXPECT_EQ(Utf8(text), "Standard");
    ASSERT_EQ(entity->get_DisplayName(&text), S_OK);
    EXPECT_EQ(Utf8(text), "W-1");
    EXPECT_EQ(wall->get_Width(nullptr), E_POINTER);
  }
  // Its objects keep the module: their code would go with it.
  EXPECT_FALSE(acrxUnloadModule(AEC_ARCH_MODULE_PATH));
  db.reset();
  EXPECT_TRUE(acrxUnloadModule(AEC_ARCH_MODULE_PATH));
  EXPECT_EQ(acrxClassDictionary->at("AecDbWall"), nullptr);

  // Without the module, the drawing's objects are proxies that keep their
  // class names.
  ASSERT_EQ(standin::readDxfFile(ADDON_DRAWING, db, &error), Acad::eOk) << error.message();
  EXPECT_TRUE(FirstOfClass(*db, "AecDbWall").isNull());
  EXPECT_FALSE(FirstOfClass(*db, "AcDbProxyEntity").isNull());
}

}  // namespace
