// IUnknown's rules for the objects the run-time makes, the count of live
// objects, and ComPtr's ownership of one reference.
#include "com/unknown.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "com/com.h"
#include "platform/com/com_test_support.h"
#include "win32/gdi.h"

namespace {

struct Made {
  standin::ComPtr<IUnknown> object;
  std::vector<const IID*> interfaces;  // What it answers, IUnknown aside.
};

Made a_font() {
  FONTDESC desc{sizeof(FONTDESC), const_cast<LPOLESTR>(u"Arial"), {}, FW_NORMAL, 0, FALSE, FALSE, FALSE};
  desc.cySize.int64 = 80000;
  Made made;
  EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IUnknown, made.object.put_void()), S_OK);
  made.interfaces = {&IID_IFont, &IID_IFontDisp, &IID_IDispatch};
  return made;
}

Made an_error_object() {
  Made made;
  standin::ComPtr<ICreateErrorInfo> create;
  EXPECT_EQ(CreateErrorInfo(create.put()), S_OK);
  EXPECT_EQ(create.As(IID_IUnknown, made.object), S_OK);
  made.interfaces = {&IID_ICreateErrorInfo, &IID_IErrorInfo};
  return made;
}

Made a_connection_enumerator() {
  // The enumerator outlives the point it came from.
  struct Holder final : IConnectionPointContainer {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID, IConnectionPoint**) override { return E_NOTIMPL; }
  } holder;
  standin::EventSource point(holder, IID_IDispatch);
  standin::ComPtr<IEnumConnections> connections;
  EXPECT_EQ(point.EnumConnections(connections.put()), S_OK);
  Made made;
  EXPECT_EQ(connections.As(IID_IUnknown, made.object), S_OK);
  made.interfaces = {&IID_IEnumConnections};
  return made;
}

TEST(Unknown, RunTimeObjectsKeepIdentityAndSymmetry) {
  struct Case {
    const char* name;
    Made (*make)();
  };
  const Case kCases[] = {
      {"font", a_font},
      {"error object", an_error_object},
      {"connection enumerator", a_connection_enumerator},
  };
  const long before = standin::LiveComObjects();
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    Made made = row.make();
    ASSERT_TRUE(made.object);
    EXPECT_EQ(standin::LiveComObjects(), before + 1);
    for (const IID* from : made.interfaces) {
      standin::ComPtr<IUnknown> a;
      ASSERT_EQ(made.object.As(*from, a), S_OK);
      // Every interface leads back to the same unknown...
      standin::ComPtr<IUnknown> identity;
      ASSERT_EQ(a.As(IID_IUnknown, identity), S_OK);
      EXPECT_EQ(identity.get(), made.object.get());
      // ...and to every other interface, which leads back to it.
      for (const IID* to : made.interfaces) {
        standin::ComPtr<IUnknown> b, back;
        ASSERT_EQ(a.As(*to, b), S_OK);
        ASSERT_EQ(b.As(*from, back), S_OK);
        EXPECT_EQ(back.get(), a.get());
      }
    }
    void* none = reinterpret_cast<void*>(0xdeadbeef);
    EXPECT_EQ(made.object->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(made.object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    made.object.reset();
    EXPECT_EQ(standin::LiveComObjects(), before);
  }
}

TEST(ComPtr, HoldsExactlyOneReference) {
  com_test::CountedObject object;
  {
    standin::ComPtr<IUnknown> retained(&object);
    EXPECT_EQ(object.references(), 2u);
    standin::ComPtr<IUnknown> copy = retained;
    EXPECT_EQ(object.references(), 3u);
    standin::ComPtr<IUnknown> moved = std::move(copy);
    EXPECT_EQ(object.references(), 3u);
    EXPECT_FALSE(copy);
    moved = retained;  // Same object: one reference each still.
    EXPECT_EQ(object.references(), 3u);
    IUnknown* out = nullptr;
    ASSERT_EQ(moved.CopyTo(&out), S_OK);
    EXPECT_EQ(object.references(), 4u);
    out->Release();
    IUnknown* handed = moved.release();
    EXPECT_EQ(object.references(), 3u);
    standin::ComPtr<IUnknown> adopted = standin::ComPtr<IUnknown>::Adopt(handed);
    EXPECT_EQ(object.references(), 3u);
    // put() gives up what it held before the out-parameter is written.
    IUnknown** slot = adopted.put();
    EXPECT_EQ(*slot, nullptr);
    EXPECT_EQ(object.references(), 2u);
  }
  EXPECT_EQ(object.references(), 1u);
  standin::ComPtr<IUnknown> empty;
  standin::ComPtr<IUnknown> target(&object);
  EXPECT_EQ(empty.As(IID_IUnknown, target), E_POINTER);
  EXPECT_FALSE(target);
  EXPECT_EQ(object.references(), 1u);
}

}  // namespace
