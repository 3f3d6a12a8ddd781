// The host's automation objects: the application object, the automation
// object of a database object, and how a module supplies the automation
// objects of its own classes.
//
//   IUnknown* unknown = nullptr;
//   if (SUCCEEDED(AcAxGetIUnknownOfObject(&unknown, entity, acedGetIDispatch(false)))) {
//     IAcadObject* object = nullptr;
//     unknown->QueryInterface(IID_IAcadObject, reinterpret_cast<void**>(&object));
//     unknown->Release();
//     ...
//   }
//
//   // A module, for its classes, at kInitAppMsg (withdrawn at kUnloadAppMsg):
//   standin::registerAutomationFactory(AecDbWall::desc(), &makeWallObject);
//
// An automation object refers to its database object by id and opens it for
// read on each property call, so it may outlive an open and a close.
//
// Status: IDispatch's methods of the host's objects answer E_NOTIMPL (no
// type information); only the slots declared below are implemented.
#pragma once

#include "cad/ax/ax_slots.h"
#include "cad/db/object_id.h"
#include "com/bstr.h"
#include "com/dispatch.h"

class AcDbObject;
class AcRxClass;

// The host's base object interface: what every object's automation object
// answers. {B205D354-37A2-4159-AF10-04542461582C}
inline constexpr IID IID_IAcadObject = {0xB205D354, 0x37A2, 0x4159, {0xAF, 0x10, 0x04, 0x54, 0x24, 0x61, 0x58, 0x2C}};
// The host application's interface. {93BC4E71-AFE7-4AA7-BC07-F80ACDB672D5}
inline constexpr IID IID_IAcadApplication = {0x93BC4E71, 0xAFE7, 0x4AA7, {0xBC, 0x07, 0xF8, 0x0A, 0xCD, 0xB6, 0x72, 0xD5}};

struct IAcadObject : IDispatch {
  // 7: the handle as hexadecimal text. Failure: E_POINTER; the object
  // erased or gone: E_FAIL with *handle nullptr.
  virtual HRESULT STDMETHODCALLTYPE get_Handle(BSTR* handle) = 0;
  // 8: the class name ("AcDbLine").
  virtual HRESULT STDMETHODCALLTYPE get_ObjectName(BSTR* name) = 0;
  STANDIN_AX_RESERVED(9)   // GetXData
  STANDIN_AX_RESERVED(10)  // SetXData
  STANDIN_AX_RESERVED(11)  // Delete
  // 12: the object id as a number.
  virtual HRESULT STDMETHODCALLTYPE get_ObjectID(LONG_PTR* id) = 0;
  // 13: the host application's automation object, one reference added.
  virtual HRESULT STDMETHODCALLTYPE get_Application(IDispatch** application) = 0;
  STANDIN_AX_RESERVED(14)  // Database
  STANDIN_AX_RESERVED(15)  // HasExtensionDictionary
  STANDIN_AX_RESERVED(16)  // GetExtensionDictionary
  STANDIN_AX_RESERVED(17)  // OwnerID
  STANDIN_AX_RESERVED(18)  // Document
  STANDIN_AX_RESERVED(19)  // Erase
};

struct IAcadApplication : IDispatch {
  // 7 to 29
  STANDIN_AX_RESERVED_10(7) STANDIN_AX_RESERVED_10(17) STANDIN_AX_RESERVED_3(27)
  // 30: the object another program offers under progId ("Aecc.Application"),
  // as IDispatch. Failure: E_POINTER; E_INVALIDARG for a null or empty
  // progId; REGDB_E_CLASSNOTREG when no loaded module offers it; *object
  // nullptr.
  virtual HRESULT STDMETHODCALLTYPE GetInterfaceObject(BSTR progId, IDispatch** object) = 0;
};

// The host application's automation object; with addRef one reference is
// added for the caller. Never null.
IDispatch* acedGetIDispatch(bool addRef);

// The automation object of a database object: the one its class's module
// supplies (the nearest class up the object's class tree with a factory),
// else the host's own base object (IAcadObject). *unknown gets one
// reference. Success: S_OK. Failure: E_POINTER (null unknown),
// E_INVALIDARG (null object, or one not in a database), or the factory's
// failure; *unknown is nullptr then.
HRESULT AcAxGetIUnknownOfObject(IUnknown** unknown, AcDbObject* object, IDispatch* application);
HRESULT AcAxGetIUnknownOfObject(IUnknown** unknown, AcDbObjectId& id, IDispatch* application);

namespace standin {

// Makes the automation object of an object of a module's class: *result
// gets one reference; S_OK, or a failure with *result nullptr.
using AutomationObjectFactory = HRESULT (*)(AcDbObject* object, IDispatch* application, IUnknown** result);
// false (nothing changed) for a null class or factory, or a class that has
// one already.
bool registerAutomationFactory(AcRxClass* rxClass, AutomationObjectFactory factory);
void unregisterAutomationFactory(AcRxClass* rxClass);

// What makes the object a module offers to GetInterfaceObject under a
// program identifier: *result gets one reference.
using InterfaceObjectFactory = HRESULT (*)(IDispatch* application, IDispatch** result);
bool registerInterfaceObject(const char* progId, InterfaceObjectFactory factory);
void unregisterInterfaceObject(const char* progId);

// IDispatch's methods for an automation object without type information:
// each answers E_NOTIMPL (with a count of 0 and no type information).
template <typename Interface>
class UntypedDispatch : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count != nullptr) *count = 0;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info != nullptr) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
};

// A base for the automation objects of database objects: reference
// counting and IAcadObject over the object's id, the IDispatch methods
// E_NOTIMPL. Each counts among LiveComObjects while it lives. A module's object derives from it and answers its own
// interfaces in queryInterface.
class AutomationObject : public UntypedDispatch<IAcadObject> {
 public:
  AutomationObject(AcDbObjectId id, IDispatch* application);
  virtual ~AutomationObject();
  AutomationObject(const AutomationObject&) = delete;
  AutomationObject& operator=(const AutomationObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE get_Handle(BSTR* handle) override;
  HRESULT STDMETHODCALLTYPE get_ObjectName(BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_ObjectID(LONG_PTR* id) override;
  HRESULT STDMETHODCALLTYPE get_Application(IDispatch** application) override;

  AcDbObjectId objectId() const { return m_id; }

 protected:
  // The interface the derived object answers for iid (no reference added),
  // or nullptr.
  virtual void* queryOther(REFIID iid);

 private:
  AcDbObjectId m_id;
  IDispatch* m_application;
  ULONG m_references = 1;
  LiveComObject m_live;
};

// A BSTR holding text (bytes in the ANSI code page); nullptr when memory
// runs out.
BSTR allocAnsiBstr(const char* text);

}  // namespace standin
