// The module's class table, its class objects, its lock count, and the
// exports DllGetClassObject and DllCanUnloadNow.
#include "automation/com_server.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <new>

#include "automation/co_application.h"
#include "automation/co_extender.h"
#include "automation/vistamere_lib.h"
#include "host/export.h"

namespace vistamere {

namespace {

std::atomic<long> s_locks{0};

// A class object: held by the class table, which owns it; the references
// clients take only lock the module.
class ClassObject : public IClassFactory {
 public:
  virtual ~ClassObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) noexcept override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_IClassFactory)) return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() noexcept override {
    LockModule();
    return static_cast<ULONG>(++m_references);
  }
  ULONG STDMETHODCALLTYPE Release() noexcept override {
    const long left = --m_references;
    UnlockModule();
    return static_cast<ULONG>(left);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) noexcept override {
    if (lock)
      LockModule();
    else
      UnlockModule();
    return S_OK;
  }

 private:
  std::atomic<long> m_references{0};
};

// Application: the one CoApplication, built with its class object.
class ApplicationClassObject final : public ClassObject {
 public:
  ApplicationClassObject() {
    try {
      m_application = std::make_unique<CoApplication>();
    } catch (const std::bad_alloc&) {
      m_built = E_OUTOFMEMORY;
    } catch (...) {
      m_built = E_UNEXPECTED;
    }
  }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) noexcept override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    if (FAILED(m_built)) return m_built;
    return m_application->QueryInterface(iid, object);
  }

 private:
  HRESULT m_built = S_OK;
  std::unique_ptr<CoApplication> m_application;
};

// Extender: a new CoExtender per request, aggregatable.
class ExtenderClassObject final : public ClassObject {
 public:
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) noexcept override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr && !IsEqualGUID(iid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
    return CoExtender::Create(outer, iid, object);
  }
};

struct ClassEntry {
  const CLSID& clsid;
  ClassObject* (*make)();
  ClassObject* object;
};

// The class table, in registration order, and the lock that guards the
// creation of its class objects.
struct ClassTable {
  std::mutex lock;
  ClassEntry entries[2] = {
      {CLSID_Application, []() -> ClassObject* { return new ApplicationClassObject(); }, nullptr},
      {CLSID_Extender, []() -> ClassObject* { return new ExtenderClassObject(); }, nullptr},
  };
  bool ready = true;

  ~ClassTable() {
    for (ClassEntry& entry : entries) delete entry.object;
  }
};

// Built before, and so destroyed after, every ordinary static object of the
// module: the application object must be gone (its listeners told, the
// Destroyed event fired) before the one CoApplication goes with its class
// object.
[[gnu::init_priority(1000)]] ClassTable s_classes;

}  // namespace

void LockModule() { s_locks.fetch_add(1); }
void UnlockModule() { s_locks.fetch_sub(1); }
long ModuleLockCount() { return s_locks.load(); }
bool IsComServerReady() { return s_classes.ready; }

}  // namespace vistamere

VISTAMERE_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) noexcept {
  using namespace vistamere;
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  for (ClassEntry& entry : s_classes.entries) {
    if (!IsEqualGUID(entry.clsid, clsid)) continue;
    {
      std::lock_guard<std::mutex> guard(s_classes.lock);
      if (entry.object == nullptr) {
        try {
          entry.object = entry.make();
        } catch (...) {
          return E_OUTOFMEMORY;
        }
      }
    }
    return entry.object->QueryInterface(iid, object);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

VISTAMERE_EXPORT HRESULT DllCanUnloadNow() noexcept { return vistamere::ModuleLockCount() == 0 ? S_OK : S_FALSE; }
