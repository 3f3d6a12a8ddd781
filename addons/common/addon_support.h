// What the stand-in add-on modules share: the LISP function that makes an
// object (its arguments as a keyword list), appending to the current
// drawing, and the parts of their automation objects: counting, the host's
// base object through the owner, reading a property of the open object.
#pragma once

#include <map>
#include <string>

#include "cad/ax/ax_object.h"
#include "cad/base/ads_types.h"
#include "cad/db/objects/object.h"
#include "cad/ge/point3d.h"

class AcDbEntity;
class AcDbObjectId;

namespace addons {

// The arguments of a make function: a kind, then name and value pairs
// ("WALL" "name" "W-1" "width" 0.5 "start" (0 0) ...). Names are in
// capitals; a value is a number, a string or a point.
struct MakeArguments {
  std::string kind;
  std::map<std::string, double> numbers;
  std::map<std::string, std::string> texts;
  std::map<std::string, AcGePoint3d> points;
  double number(const char* name, double otherwise) const;
  std::string text(const char* name, const char* otherwise = "") const;
  AcGePoint3d point(const char* name, const AcGePoint3d& otherwise) const;
};

// Reads acedGetArgs(). false for a list that does not start with a string
// or whose names are not strings.
bool ReadMakeArguments(MakeArguments& arguments);

// Appends entity to the model space of the current document's drawing and
// closes it; returns the new entity to LISP as its name. On failure deletes
// the entity and returns nil.
void AppendAndReturn(AcDbEntity* entity);

// A part of an automation object with an interface of its own: its
// reference count is its owner's.
template <typename Interface>
class Facet : public Interface {
 public:
  explicit Facet(IUnknown& owner) : m_owner(owner) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    return m_owner.QueryInterface(iid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return m_owner.AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return m_owner.Release(); }

 private:
  IUnknown& m_owner;
};

// Reads one property of the object id names, opened for read as an Object
// (a class with faults()); E_FAIL when it cannot be opened or the property
// is one of its faults.
template <typename Object, typename Read>
HRESULT ReadOpenObject(AcDbObjectId id, int fault, Read read) {
  Object* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return E_FAIL;
  HRESULT hr = E_FAIL;
  if ((object->faults() & fault) == 0) hr = read(*object);
  object->close();
  return hr;
}

// A facet of a database object's automation object: IDispatch and the
// host's base object answered by the owner.
template <typename Interface>
class ObjectFacet : public Facet<Interface> {
 public:
  explicit ObjectFacet(standin::AutomationObject& owner) : Facet<Interface>(owner), m_object(owner) {}
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return m_object.GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return m_object.GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
    return m_object.GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override {
    return m_object.Invoke(id, iid, locale, flags, params, result, exception, argumentError);
  }
  HRESULT STDMETHODCALLTYPE get_Handle(BSTR* handle) override { return m_object.get_Handle(handle); }
  HRESULT STDMETHODCALLTYPE get_ObjectName(BSTR* name) override { return m_object.get_ObjectName(name); }
  HRESULT STDMETHODCALLTYPE get_ObjectID(LONG_PTR* id) override { return m_object.get_ObjectID(id); }
  HRESULT STDMETHODCALLTYPE get_Application(IDispatch** application) override {
    return m_object.get_Application(application);
  }

 protected:
  AcDbObjectId objectId() const { return m_object.objectId(); }

 private:
  standin::AutomationObject& m_object;
};

// A counted object answering one interface (and IUnknown, IDispatch), with
// IDispatch's methods E_NOTIMPL; it counts among LiveComObjects.
template <typename Interface>
class SimpleObject : public standin::UntypedDispatch<Interface> {
 public:
  SimpleObject(const IID& iid) : m_iid(iid) {}
  virtual ~SimpleObject() = default;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != m_iid) return E_NOINTERFACE;
    *object = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

 private:
  IID m_iid;
  ULONG m_references = 1;
  standin::LiveComObject m_live;
};

// *out = value when out is not null: the property calls' common tail.
template <typename T>
HRESULT Give(T* out, T value) {
  if (out == nullptr) return E_POINTER;
  *out = value;
  return S_OK;
}
HRESULT GiveText(BSTR* out, const std::string& text);

}  // namespace addons
