// The host's automation objects: the application object with the interface
// objects loaded modules offer, the base object of any database object,
// and the factories modules register for their classes.
#include "cad/ax/ax_object.h"

#include <cctype>
#include <map>
#include <string>
#include <string_view>

#include "cad/db/objects/object.h"
#include "cad/rx/rx_class.h"
#include "win32/codepage.h"

namespace standin {

namespace {

struct AxState {
  std::map<AcRxClass*, AutomationObjectFactory> factories;
  // By program identifier in capitals: the host finds them without regard
  // to case, as the registry does.
  std::map<std::string, InterfaceObjectFactory> interfaceObjects;
};

AxState& state() {
  static auto* s = new AxState();
  return *s;
}

std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// A program identifier is ASCII: other characters make it match nothing.
std::string prog_id_of(BSTR text) {
  std::string result;
  for (UINT i = 0, n = SysStringLen(text); i < n; ++i)
    result += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
  return upper(result);
}

// The application object: one for the life of the process, so that the
// reference taken without counting (acedGetIDispatch(false)) stays good.
class HostApplication final : public UntypedDispatch<IAcadApplication> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAcadApplication) {
      *object = static_cast<IAcadApplication*>(this);
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetInterfaceObject(BSTR progId, IDispatch** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (progId == nullptr || SysStringLen(progId) == 0) return E_INVALIDARG;
    auto found = state().interfaceObjects.find(prog_id_of(progId));
    if (found == state().interfaceObjects.end()) return REGDB_E_CLASSNOTREG;
    const HRESULT hr = found->second(this, object);
    if (FAILED(hr) && *object != nullptr) {
      (*object)->Release();
      *object = nullptr;
    }
    return hr;
  }
};

HostApplication& application_object() {
  static auto* s = new HostApplication();
  return *s;
}

// The entity's class, or the nearest parent, with a factory.
AutomationObjectFactory factory_of(AcRxClass* rxClass) {
  for (AcRxClass* c = rxClass; c != nullptr; c = c->myParent()) {
    auto found = state().factories.find(c);
    if (found != state().factories.end()) return found->second;
  }
  return nullptr;
}

}  // namespace

bool registerAutomationFactory(AcRxClass* rxClass, AutomationObjectFactory factory) {
  if (rxClass == nullptr || factory == nullptr) return false;
  return state().factories.emplace(rxClass, factory).second;
}

void unregisterAutomationFactory(AcRxClass* rxClass) { state().factories.erase(rxClass); }

bool registerInterfaceObject(const char* progId, InterfaceObjectFactory factory) {
  if (progId == nullptr || *progId == '\0' || factory == nullptr) return false;
  return state().interfaceObjects.emplace(upper(progId), factory).second;
}

void unregisterInterfaceObject(const char* progId) {
  if (progId != nullptr) state().interfaceObjects.erase(upper(progId));
}

BSTR allocAnsiBstr(const char* text) {
  if (text == nullptr) text = "";
  const int needed = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (needed <= 0) return SysAllocString(u"");
  std::u16string wide(static_cast<std::size_t>(needed), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), needed);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(needed - 1));
}

// --- AutomationObject ------------------------------------------------------

AutomationObject::AutomationObject(AcDbObjectId id, IDispatch* application) : m_id(id), m_application(application) {
  if (m_application != nullptr) m_application->AddRef();
}

AutomationObject::~AutomationObject() {
  if (m_application != nullptr) m_application->Release();
}

HRESULT AutomationObject::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAcadObject) {
    *object = static_cast<IAcadObject*>(this);
  } else {
    *object = queryOther(iid);
  }
  if (*object == nullptr) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG AutomationObject::AddRef() { return ++m_references; }

ULONG AutomationObject::Release() {
  const ULONG left = --m_references;
  if (left == 0) delete this;
  return left;
}

HRESULT AutomationObject::get_Handle(BSTR* handle) {
  if (handle == nullptr) return E_POINTER;
  *handle = nullptr;
  AcDbObject* object = nullptr;
  if (acdbOpenAcDbObject(object, m_id, AcDb::kForRead) != Acad::eOk) return E_FAIL;
  char text[17] = "";
  object->getHandle().getIntoAsciiBuffer(text, sizeof text);
  object->close();
  *handle = allocAnsiBstr(text);
  return *handle != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT AutomationObject::get_ObjectName(BSTR* name) {
  if (name == nullptr) return E_POINTER;
  *name = nullptr;
  AcRxClass* rxClass = m_id.objectClass();
  if (rxClass == nullptr) return E_FAIL;
  *name = allocAnsiBstr(rxClass->name());
  return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT AutomationObject::get_ObjectID(LONG_PTR* id) {
  if (id == nullptr) return E_POINTER;
  *id = m_id.asOldId();
  return S_OK;
}

HRESULT AutomationObject::get_Application(IDispatch** application) {
  if (application == nullptr) return E_POINTER;
  *application = m_application != nullptr ? m_application : acedGetIDispatch(false);
  (*application)->AddRef();
  return S_OK;
}

void* AutomationObject::queryOther(REFIID) { return nullptr; }

}  // namespace standin

IDispatch* acedGetIDispatch(bool addRef) {
  IDispatch* application = &standin::application_object();
  if (addRef) application->AddRef();
  return application;
}

HRESULT AcAxGetIUnknownOfObject(IUnknown** unknown, AcDbObject* object, IDispatch* application) {
  if (unknown == nullptr) return E_POINTER;
  *unknown = nullptr;
  if (object == nullptr || object->objectId().isNull()) return E_INVALIDARG;
  try {
    if (standin::AutomationObjectFactory factory = standin::factory_of(object->isA())) {
      const HRESULT hr = factory(object, application, unknown);
      if (FAILED(hr) && *unknown != nullptr) {
        (*unknown)->Release();
        *unknown = nullptr;
      }
      return hr;
    }
    *unknown = new standin::AutomationObject(object->objectId(), application);
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT AcAxGetIUnknownOfObject(IUnknown** unknown, AcDbObjectId& id, IDispatch* application) {
  if (unknown == nullptr) return E_POINTER;
  *unknown = nullptr;
  AcDbObject* object = nullptr;
  if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk) return E_INVALIDARG;
  const HRESULT hr = AcAxGetIUnknownOfObject(unknown, object, application);
  object->close();
  return hr;
}
