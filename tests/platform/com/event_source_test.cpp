// Connection points: connecting sinks by cookie, enumerating connections and
// points, and firing events through each sink's Invoke in connection order.
#include "com/event_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/com_ptr.h"

namespace {

constexpr IID DIID_TestEvents = {0x5C1A0200, 0x3F2E, 0x4B7D, {0x9A, 0x10, 0x6E, 0x21, 0x44, 0x0B, 0x7C, 0x20}};
constexpr IID DIID_OtherEvents = {0x5C1A0201, 0x3F2E, 0x4B7D, {0x9A, 0x10, 0x6E, 0x21, 0x44, 0x0B, 0x7C, 0x21}};

// An object offering two event interfaces.
class Source final : public IConnectionPointContainer {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!(iid == IID_IUnknown) && !(iid == IID_IConnectionPointContainer)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IConnectionPointContainer*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override {
    IConnectionPoint* const all[] = {&events, &other};
    return standin::EnumConnectionPointsOf(all, points);
  }
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    IConnectionPoint* const all[] = {&events, &other};
    return standin::FindConnectionPointIn(all, iid, point);
  }

  ULONG references = 1;
  standin::EventSource events{*this, DIID_TestEvents};
  standin::EventSource other{*this, DIID_OtherEvents};
};

// A sink that records each call as "name:dispid" and may append to a string
// argument passed by reference, disconnect itself, or fail.
class Sink final : public IDispatch {
 public:
  Sink(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || (iid == DIID_TestEvents && answersEvents)) {
      *object = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO*, UINT*) override {
    EXPECT_TRUE(iid == IID_NULL);
    EXPECT_EQ(locale, LOCALE_USER_DEFAULT);
    EXPECT_EQ(flags, DISPATCH_METHOD);
    EXPECT_NE(result, nullptr);
    m_log->push_back(m_name + ":" + std::to_string(id));
    if (params->cArgs == 1 && params->rgvarg[0].vt == (VT_BYREF | VT_BSTR)) {
      BSTR* text = params->rgvarg[0].pbstrVal;
      const std::u16string appended = std::u16string(*text, SysStringLen(*text)) +
                                      std::u16string(m_name.begin(), m_name.end());
      SysReAllocStringLen(text, appended.data(), static_cast<UINT>(appended.size()));
    }
    if (disconnectFrom != nullptr) disconnectFrom->Unadvise(cookie);
    return answer;
  }

  ULONG references = 1;
  bool answersEvents = true;
  HRESULT answer = S_OK;
  standin::EventSource* disconnectFrom = nullptr;
  DWORD cookie = 0;

 private:
  std::string m_name;
  std::vector<std::string>* m_log;
};

TEST(EventSource, AdvisesOnlySinksOfItsInterfaceWithCookiesOfTheirOwn) {
  Source source;
  std::vector<std::string> log;
  Sink first("a", &log), second("b", &log), stranger("x", &log);
  stranger.answersEvents = false;
  DWORD cookieA = 0, cookieB = 0;
  ASSERT_EQ(source.events.Advise(&first, &cookieA), S_OK);
  ASSERT_EQ(source.events.Advise(&second, &cookieB), S_OK);
  EXPECT_NE(cookieA, 0u);
  EXPECT_NE(cookieA, cookieB);
  EXPECT_EQ(first.references, 2u);  // The point holds the sink.

  DWORD refused = 0xdeadbeef;
  EXPECT_EQ(source.events.Advise(&stranger, &refused), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(refused, 0u);
  EXPECT_EQ(stranger.references, 1u);
  refused = 0xdeadbeef;
  EXPECT_EQ(source.events.Advise(nullptr, &refused), E_POINTER);
  EXPECT_EQ(refused, 0u);

  struct Case {
    const char* name;
    DWORD cookie;
    HRESULT expected;
  };
  const Case kCases[] = {
      {"a connection", cookieA, S_OK},
      {"the same again", cookieA, CONNECT_E_NOCONNECTION},
      {"never given", cookieB + 100, CONNECT_E_NOCONNECTION},
      {"zero", 0, CONNECT_E_NOCONNECTION},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(source.events.Unadvise(row.cookie), row.expected);
  }
  EXPECT_EQ(first.references, 1u);
  EXPECT_EQ(source.events.SinkCount(), 1u);

  // Cookies are not given twice.
  DWORD again = 0;
  ASSERT_EQ(source.events.Advise(&first, &again), S_OK);
  EXPECT_NE(again, cookieA);
  source.events.DisconnectAll();
  EXPECT_EQ(first.references, 1u);
  EXPECT_EQ(second.references, 1u);
}

TEST(EventSource, FiresToEverySinkInConnectionOrderAndReturnsTheLastResult) {
  Source source;
  std::vector<std::string> log;
  EXPECT_EQ(source.events.Fire(1, nullptr), S_OK);  // No sink.

  Sink a("a", &log), b("b", &log), c("c", &log);
  DWORD cookie = 0;
  for (Sink* sink : {&a, &b, &c}) ASSERT_EQ(source.events.Advise(sink, &cookie), S_OK);
  b.answer = E_FAIL;
  // An [in, out] string: each sink sees what the one before it wrote.
  BSTR text = SysAllocString(u">");
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_BYREF | VT_BSTR;
  argument.pbstrVal = &text;
  DISPPARAMS params{&argument, nullptr, 1, 0};
  EXPECT_EQ(source.events.Fire(1, &params), S_OK);  // c answered last.
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "c:1"}));
  EXPECT_EQ(std::u16string(text), u">abc");
  SysFreeString(text);

  c.answer = DISP_E_EXCEPTION;
  EXPECT_EQ(source.events.Fire(2, nullptr), DISP_E_EXCEPTION);
  for (Sink* sink : {&a, &b, &c}) EXPECT_EQ(sink->references, 2u);  // Released after each call.
  source.events.DisconnectAll();
}

TEST(EventSource, ASinkThatDisconnectsWhileFiringShiftsTheOnesAfterIt) {
  Source source;
  std::vector<std::string> log;
  Sink a("a", &log), b("b", &log), c("c", &log);
  ASSERT_EQ(source.events.Advise(&a, &a.cookie), S_OK);
  ASSERT_EQ(source.events.Advise(&b, &b.cookie), S_OK);
  ASSERT_EQ(source.events.Advise(&c, &c.cookie), S_OK);
  a.disconnectFrom = &source.events;
  // Position 0 is a, which leaves; position 1 is then c; position 2 is empty.
  EXPECT_EQ(source.events.Fire(7, nullptr), S_OK);
  EXPECT_EQ(log, (std::vector<std::string>{"a:7", "c:7"}));
  EXPECT_EQ(a.references, 1u);
  EXPECT_EQ(source.events.SinkCount(), 2u);
  source.events.DisconnectAll();
}

TEST(EventSource, EnumeratesASnapshotOfItsConnections) {
  Source source;
  std::vector<std::string> log;
  Sink a("a", &log), b("b", &log), c("c", &log);
  DWORD cookies[3] = {};
  ASSERT_EQ(source.events.Advise(&a, &cookies[0]), S_OK);
  ASSERT_EQ(source.events.Advise(&b, &cookies[1]), S_OK);
  ASSERT_EQ(source.events.Advise(&c, &cookies[2]), S_OK);
  standin::ComPtr<IEnumConnections> connections;
  ASSERT_EQ(source.events.EnumConnections(connections.put()), S_OK);
  ASSERT_EQ(source.events.Unadvise(cookies[1]), S_OK);  // The snapshot keeps b.

  CONNECTDATA items[3] = {};
  ULONG fetched = 99;
  ASSERT_EQ(connections->Next(2, items, &fetched), S_OK);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(items[0].pUnk, static_cast<IUnknown*>(&a));
  EXPECT_EQ(items[0].dwCookie, cookies[0]);
  EXPECT_EQ(items[1].pUnk, static_cast<IUnknown*>(&b));
  EXPECT_EQ(items[1].dwCookie, cookies[1]);
  standin::ComPtr<IEnumConnections> clone;
  ASSERT_EQ(connections->Clone(clone.put()), S_OK);
  ASSERT_EQ(connections->Next(2, &items[2], &fetched), S_FALSE);  // Only c was left.
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(items[2].pUnk, static_cast<IUnknown*>(&c));
  for (CONNECTDATA& item : items) item.pUnk->Release();  // Each came retained.

  EXPECT_EQ(clone->Next(2, items, nullptr), E_POINTER);
  ASSERT_EQ(clone->Next(1, items, nullptr), S_OK);  // The clone kept its position.
  EXPECT_EQ(items[0].pUnk, static_cast<IUnknown*>(&c));
  items[0].pUnk->Release();
  EXPECT_EQ(clone->Skip(1), S_FALSE);
  ASSERT_EQ(clone->Reset(), S_OK);
  EXPECT_EQ(clone->Skip(3), S_OK);
  connections.reset();
  clone.reset();
  EXPECT_EQ(b.references, 1u);
  source.events.DisconnectAll();
}

TEST(EventSource, PointsAreFoundByInterfaceAndKeepTheirObjectAlive) {
  Source source;
  standin::ComPtr<IConnectionPoint> point;
  ASSERT_EQ(source.FindConnectionPoint(DIID_OtherEvents, point.put()), S_OK);
  EXPECT_EQ(point.get(), static_cast<IConnectionPoint*>(&source.other));
  EXPECT_EQ(source.references, 2u);  // A reference on the point is one on the object.
  IID iid = IID_NULL;
  ASSERT_EQ(point->GetConnectionInterface(&iid), S_OK);
  EXPECT_TRUE(iid == DIID_OtherEvents);
  standin::ComPtr<IConnectionPointContainer> container;
  ASSERT_EQ(point->GetConnectionPointContainer(container.put()), S_OK);
  EXPECT_EQ(container.get(), static_cast<IConnectionPointContainer*>(&source));
  standin::ComPtr<IUnknown> identity;
  ASSERT_EQ(point.As(IID_IUnknown, identity), S_OK);
  EXPECT_EQ(identity.get(), static_cast<IUnknown*>(static_cast<IConnectionPoint*>(&source.other)));

  IConnectionPoint* missing = reinterpret_cast<IConnectionPoint*>(0xdeadbeef);
  EXPECT_EQ(source.FindConnectionPoint(IID_IDispatch, &missing), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(missing, nullptr);

  standin::ComPtr<IEnumConnectionPoints> points;
  ASSERT_EQ(source.EnumConnectionPoints(points.put()), S_OK);
  IConnectionPoint* listed[3] = {};
  ULONG fetched = 0;
  EXPECT_EQ(points->Next(3, listed, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(listed[0], static_cast<IConnectionPoint*>(&source.events));
  EXPECT_EQ(listed[1], static_cast<IConnectionPoint*>(&source.other));
  listed[0]->Release();
  listed[1]->Release();
  points.reset();
  point.reset();
  container.reset();
  identity.reset();
  EXPECT_EQ(source.references, 1u);
}

}  // namespace
