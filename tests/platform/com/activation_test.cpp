// Activation: in-process servers found through HKEY_CLASSES_ROOT, loaded as
// modules, asked for class objects, aggregated, and freed again.
#include "com/activation.h"

#include <gtest/gtest.h>

#include <string>

#include "com/com_ptr.h"
#include "platform/com/com_test_support.h"
#include "platform/com/fixture/test_server.h"
#include "win32/module.h"

namespace {

using com_test::guid_text;
using com_test::register_prog_id;
using com_test::register_server;
using com_test::set_default_value;

const std::string kServer1 = COM_TEST_SERVER_1_PATH;
const std::string kServer2 = COM_TEST_SERVER_2_PATH;

bool is_loaded(const std::string& path) { return GetModuleHandleA(path.c_str()) != nullptr; }

class Activation : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
  void TearDown() override {
    CoUninitialize();
    EXPECT_FALSE(is_loaded(kServer1));
    EXPECT_FALSE(is_loaded(kServer2));
  }

  LONG ServerOf(REFCLSID clsid) {
    standin::ComPtr<ITestWidget> widget;
    const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ITestWidget, widget.put_void());
    EXPECT_EQ(hr, S_OK);
    LONG server = 0;
    if (widget) widget->GetServer(&server);
    return server;
  }

  com_test::AdministratorProfile m_profile;
};

TEST_F(Activation, CreatesObjectsOfARegisteredServer) {
  register_server(HKEY_LOCAL_MACHINE, CLSID_TestWidget, kServer1);
  EXPECT_FALSE(is_loaded(kServer1));
  EXPECT_EQ(ServerOf(CLSID_TestWidget), 1);
  EXPECT_TRUE(is_loaded(kServer1));

  standin::ComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(CLSID_TestWidget, CLSCTX_ALL, nullptr, IID_IClassFactory, factory.put_void()), S_OK);
  standin::ComPtr<ITestWidget> widget;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITestWidget, widget.put_void()), S_OK);
  // Identity: the object's unknown answers for every interface it has.
  standin::ComPtr<IUnknown> fromWidget;
  ASSERT_EQ(widget.As(IID_IUnknown, fromWidget), S_OK);
  standin::ComPtr<ITestWidget> back;
  ASSERT_EQ(fromWidget.As(IID_ITestWidget, back), S_OK);
  EXPECT_EQ(back.get(), widget.get());
}

TEST_F(Activation, ReportsWhyAClassCannotBeCreated) {
  register_server(HKEY_LOCAL_MACHINE, CLSID_TestWidget, kServer1);
  register_server(HKEY_LOCAL_MACHINE, CLSID_TestUnserved, kServer1);
  register_server(HKEY_LOCAL_MACHINE, CLSID_TestPlain, m_profile.directory() + "/missing.so");
  constexpr CLSID kUnregistered = {0x5C1A00FF, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  struct Case {
    const char* name;
    const CLSID& clsid;
    DWORD context;
    const IID& iid;
    HRESULT expected;
  };
  const Case kCases[] = {
      {"class not registered", kUnregistered, CLSCTX_INPROC_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
      {"only a local server asked for", CLSID_TestWidget, CLSCTX_LOCAL_SERVER, IID_IUnknown, REGDB_E_CLASSNOTREG},
      {"module file missing", CLSID_TestPlain, CLSCTX_INPROC_SERVER, IID_IUnknown,
       HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)},
      {"module does not serve the class", CLSID_TestUnserved, CLSCTX_INPROC_SERVER, IID_IUnknown,
       CLASS_E_CLASSNOTAVAILABLE},
      {"object lacks the interface", CLSID_TestWidget, CLSCTX_INPROC_SERVER, IID_IClassFactory, E_NOINTERFACE},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    void* object = reinterpret_cast<void*>(0xdeadbeef);
    EXPECT_EQ(CoCreateInstance(row.clsid, nullptr, row.context, row.iid, &object), row.expected);
    EXPECT_EQ(object, nullptr);
  }
  EXPECT_EQ(CoCreateInstance(CLSID_TestWidget, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr),
            E_INVALIDARG);
}

TEST_F(Activation, NeedsTheThreadInComAndCountsItsInitialisations) {
  register_server(HKEY_LOCAL_MACHINE, CLSID_TestWidget, kServer1);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);  // Not counted.
  CoUninitialize();
  EXPECT_EQ(ServerOf(CLSID_TestWidget), 1);  // One initialisation is left.

  CoUninitialize();
  void* object = reinterpret_cast<void*>(0xdeadbeef);
  EXPECT_EQ(CoCreateInstance(CLSID_TestWidget, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            CO_E_NOTINITIALIZED);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(CoGetClassObject(CLSID_TestWidget, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &object),
            CO_E_NOTINITIALIZED);
  // The last CoUninitialize freed the server, whatever it would have said.
  EXPECT_FALSE(is_loaded(kServer1));
  CoUninitialize();  // Unmatched: nothing happens.
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
}

TEST_F(Activation, UsersClassesOverrideTheMachines) {
  register_server(HKEY_LOCAL_MACHINE, CLSID_TestWidget, kServer1);
  register_server(HKEY_CURRENT_USER, CLSID_TestWidget, kServer2);
  EXPECT_EQ(ServerOf(CLSID_TestWidget), 2);

  // Without the user's key the machine's shows through again.
  const std::string userKey = "Software\\Classes\\CLSID\\" + guid_text(CLSID_TestWidget);
  ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, (userKey + "\\InprocServer32").c_str()), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, userKey.c_str()), ERROR_SUCCESS);
  EXPECT_EQ(ServerOf(CLSID_TestWidget), 1);

  // A class only the user registered is found all the same.
  register_server(HKEY_CURRENT_USER, CLSID_TestPlain, kServer2);
  EXPECT_EQ(ServerOf(CLSID_TestPlain), 2);
}

TEST_F(Activation, ClassesRootListsTheKeysOfBothHives) {
  register_server(HKEY_LOCAL_MACHINE, CLSID_TestWidget, kServer1);
  register_server(HKEY_CURRENT_USER, CLSID_TestPlain, kServer2);
  register_server(HKEY_CURRENT_USER, CLSID_TestWidget, kServer2);
  HKEY clsid = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &clsid), ERROR_SUCCESS);
  std::vector<std::string> names;
  char name[64];
  for (DWORD i = 0; RegEnumKeyA(clsid, i, name, sizeof name) == ERROR_SUCCESS; ++i) names.push_back(name);
  DWORD count = 0;
  EXPECT_EQ(RegQueryInfoKeyA(clsid, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(clsid);
  EXPECT_EQ(names, (std::vector<std::string>{guid_text(CLSID_TestWidget), guid_text(CLSID_TestPlain)}));
  EXPECT_EQ(count, 2u);

  // A value written through HKEY_CLASSES_ROOT lands where the key is: the
  // user's key here, the machine's for a new key.
  set_default_value(HKEY_CLASSES_ROOT, "CLSID\\" + guid_text(CLSID_TestPlain), "Plain");
  set_default_value(HKEY_CLASSES_ROOT, "Vendor.New", "New");
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, ("Software\\Classes\\CLSID\\" + guid_text(CLSID_TestPlain)).c_str(),
                          0, KEY_READ, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Classes\\Vendor.New", 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);

  // Deleting through HKEY_CLASSES_ROOT removes the user's key, and the
  // machine's shows through.
  const std::string server = "CLSID\\" + guid_text(CLSID_TestWidget) + "\\InprocServer32";
  ASSERT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, server.c_str()), ERROR_SUCCESS);
  EXPECT_EQ(ServerOf(CLSID_TestWidget), 1);
  ASSERT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, server.c_str()), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, server.c_str(), 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(Activation, ProgIdsNameTheirClassThroughCurVer) {
  const std::string widget = guid_text(CLSID_TestWidget);
  const std::string plain = guid_text(CLSID_TestPlain);
  register_prog_id(HKEY_LOCAL_MACHINE, "Vendor.Widget.1", widget);
  register_prog_id(HKEY_LOCAL_MACHINE, "Vendor.Widget.2", plain);
  register_prog_id(HKEY_LOCAL_MACHINE, "Vendor.Widget", widget);
  set_default_value(HKEY_LOCAL_MACHINE, "Software\\Classes\\Vendor.Widget\\CurVer", "Vendor.Widget.2");
  register_prog_id(HKEY_LOCAL_MACHINE, "Vendor.Stale", widget);
  set_default_value(HKEY_LOCAL_MACHINE, "Software\\Classes\\Vendor.Stale\\CurVer", "Vendor.Gone.9");
  register_prog_id(HKEY_LOCAL_MACHINE, "Vendor.Broken", "not a guid");
  register_prog_id(HKEY_CURRENT_USER, "Vendor.Mine", plain);
  struct Case {
    const char* name;
    const char16_t* progId;
    HRESULT expected;
    const CLSID& clsid;
  };
  const Case kCases[] = {
      {"versioned", u"Vendor.Widget.1", S_OK, CLSID_TestWidget},
      {"version independent follows CurVer", u"Vendor.Widget", S_OK, CLSID_TestPlain},
      {"CurVer naming nothing falls back", u"Vendor.Stale", S_OK, CLSID_TestWidget},
      {"the user's own", u"Vendor.Mine", S_OK, CLSID_TestPlain},
      {"case is ignored", u"vendor.widget.1", S_OK, CLSID_TestWidget},
      {"unknown", u"Vendor.Unknown", CO_E_CLASSSTRING, CLSID_NULL},
      {"CLSID value no GUID", u"Vendor.Broken", CO_E_CLASSSTRING, CLSID_NULL},
      {"a path, not a name", u"Vendor.Widget.1\\CLSID", CO_E_CLASSSTRING, CLSID_NULL},
      {"empty", u"", CO_E_CLASSSTRING, CLSID_NULL},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    CLSID clsid = IID_IDispatch;
    EXPECT_EQ(CLSIDFromProgID(row.progId, &clsid), row.expected);
    EXPECT_TRUE(clsid == row.clsid);
  }

  set_default_value(HKEY_LOCAL_MACHINE, "Software\\Classes\\CLSID\\" + widget + "\\ProgID", "Vendor.Widget.1");
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_TestWidget, &progId), S_OK);
  EXPECT_EQ(std::u16string(progId), u"Vendor.Widget.1");
  CoTaskMemFree(progId);
  progId = reinterpret_cast<LPOLESTR>(0xdeadbeef);
  EXPECT_EQ(ProgIDFromCLSID(CLSID_TestPlain, &progId), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(progId, nullptr);
}

TEST_F(Activation, FreeUnusedLibrariesUnloadsOnlyIdleServers) {
  register_server(HKEY_LOCAL_MACHINE, CLSID_TestWidget, kServer1);
  register_server(HKEY_LOCAL_MACHINE, CLSID_TestPlain, kServer1);
  standin::ComPtr<ITestWidget> widget;
  ASSERT_EQ(CoCreateInstance(CLSID_TestWidget, nullptr, CLSCTX_INPROC_SERVER, IID_ITestWidget, widget.put_void()),
            S_OK);
  // A second class of the same module: COM still holds it once.
  EXPECT_EQ(ServerOf(CLSID_TestPlain), 1);
  CoFreeUnusedLibraries();
  EXPECT_TRUE(is_loaded(kServer1));  // An object lives.

  widget.reset();
  standin::ComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(CLSID_TestWidget, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.put_void()),
            S_OK);
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  factory.reset();
  CoFreeUnusedLibraries();
  EXPECT_TRUE(is_loaded(kServer1));  // Locked.

  ASSERT_EQ(CoGetClassObject(CLSID_TestWidget, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.put_void()),
            S_OK);
  ASSERT_EQ(factory->LockServer(FALSE), S_OK);
  factory.reset();
  CoFreeUnusedLibraries();
  EXPECT_FALSE(is_loaded(kServer1));

  // Loaded again on demand.
  EXPECT_EQ(ServerOf(CLSID_TestWidget), 1);
}

// An outer object that aggregates a widget and hands out its interface.
class Outer final : public IUnknown {
 public:
  HRESULT Aggregate(REFCLSID clsid, REFIID iid) {
    return CoCreateInstance(clsid, this, CLSCTX_INPROC_SERVER, iid, m_inner.put_void());
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown) {
      *object = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    return m_inner ? m_inner->QueryInterface(iid, object) : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override { return --m_references; }
  ULONG references() const { return m_references; }
  void ReleaseInner() { m_inner.reset(); }

 private:
  ULONG m_references = 1;
  standin::ComPtr<IUnknown> m_inner;
};

TEST_F(Activation, AggregatedObjectsDelegateToTheirOuterObject) {
  register_server(HKEY_LOCAL_MACHINE, CLSID_TestWidget, kServer1);
  register_server(HKEY_LOCAL_MACHINE, CLSID_TestPlain, kServer1);
  Outer outer;
  ASSERT_EQ(outer.Aggregate(CLSID_TestWidget, IID_IUnknown), S_OK);
  void* raw = nullptr;
  ASSERT_EQ(outer.QueryInterface(IID_ITestWidget, &raw), S_OK);
  auto* widget = static_cast<ITestWidget*>(raw);
  EXPECT_EQ(outer.references(), 2u);  // The inner object counts on the outer one.
  IUnknown* controller = nullptr;
  ASSERT_EQ(widget->GetController(&controller), S_OK);
  EXPECT_EQ(controller, static_cast<IUnknown*>(&outer));
  controller->Release();
  // Asked for its unknown, the aggregated interface gives the outer identity.
  void* identity = nullptr;
  ASSERT_EQ(widget->QueryInterface(IID_IUnknown, &identity), S_OK);
  EXPECT_EQ(identity, static_cast<IUnknown*>(&outer));
  outer.Release();
  widget->Release();
  EXPECT_EQ(outer.references(), 1u);
  outer.ReleaseInner();

  struct Case {
    const char* name;
    const CLSID& clsid;
    const IID& iid;
  };
  const Case kRefused[] = {
      {"class that cannot be aggregated", CLSID_TestPlain, IID_IUnknown},
      {"aggregation asking for another interface", CLSID_TestWidget, IID_ITestWidget},
  };
  for (const Case& row : kRefused) {
    SCOPED_TRACE(row.name);
    Outer other;
    EXPECT_EQ(other.Aggregate(row.clsid, row.iid), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(other.references(), 1u);
  }
  CoFreeUnusedLibraries();
  EXPECT_FALSE(is_loaded(kServer1));
}

}  // namespace
