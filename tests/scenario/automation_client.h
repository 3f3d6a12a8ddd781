// A late-bound automation client, as a macro writer drives the module's
// objects: members called by name through IDispatch, and event sinks that
// record what they are told and may answer AddScopeText.
//
//   LateBound app(CreateByProgId(u"Vistamere.Application"));
//   app.Put("TimerInterval", Long(750));
//   EXPECT_EQ(app.Get("TimerInterval").lVal, 750);
//   RecordingSink sink(DIID__IApplicationEvents);
//   EventConnection connection(app.object(), sink);
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "com/com.h"

namespace hover_test {

inline VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

inline VARIANT Bool(bool value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

inline VARIANT BoolBits(VARIANT_BOOL bits) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = bits;
  return v;
}

inline VARIANT Text(std::u16string_view text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = standin::AllocBstr(text);
  return v;
}

inline VARIANT Object(IDispatch* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = object;
  if (object != nullptr) object->AddRef();
  return v;
}

inline std::u16string Wide(const char* ascii) {
  std::u16string wide;
  for (const char* c = ascii; *c != '\0'; ++c) wide.push_back(static_cast<char16_t>(*c));
  return wide;
}

// An object created through the registry by its ProgID, as IDispatch; null
// (with the failure recorded) when that fails.
inline standin::ComPtr<IDispatch> CreateByProgId(const char16_t* progId, HRESULT* result = nullptr) {
  standin::ComPtr<IDispatch> object;
  CLSID clsid{};
  HRESULT hr = CLSIDFromProgID(progId, &clsid);
  if (SUCCEEDED(hr)) hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.put_void());
  if (result != nullptr) *result = hr;
  return object;
}

// Members called by name: what a late-bound client does for each call. The
// result of a call is the member's own HRESULT, also when it came back as
// DISP_E_EXCEPTION.
class LateBound {
 public:
  LateBound() = default;
  explicit LateBound(standin::ComPtr<IDispatch> object) : m_object(std::move(object)) {}

  IDispatch* object() const { return m_object.get(); }
  explicit operator bool() const { return static_cast<bool>(m_object); }

  // The member's id, DISPID_UNKNOWN when the object does not know the name.
  DISPID IdOf(const char* name) const {
    std::u16string wide = Wide(name);
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    if (!m_object || FAILED(m_object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)))
      return DISPID_UNKNOWN;
    return id;
  }

  // A property's value; the HRESULT in *result.
  standin::UniqueVariant Get(const char* name, HRESULT* result = nullptr) const {
    standin::UniqueVariant value;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    const HRESULT hr = Invoke(name, DISPATCH_PROPERTYGET, none, value.get());
    if (result != nullptr) *result = hr;
    return value;
  }

  // Puts a property (the value is cleared afterwards).
  HRESULT Put(const char* name, VARIANT value) const {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    const HRESULT hr = Invoke(name, DISPATCH_PROPERTYPUT, params, nullptr);
    VariantClear(&value);
    return hr;
  }

  // Calls a method with arguments in their written order (cleared
  // afterwards).
  HRESULT Call(const char* name, std::vector<VARIANT> arguments = {}) const {
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    const HRESULT hr = Invoke(name, DISPATCH_METHOD, params, nullptr);
    for (VARIANT& argument : reversed) VariantClear(&argument);
    return hr;
  }

 private:
  HRESULT Invoke(const char* name, WORD flags, DISPPARAMS& params, VARIANT* result) const {
    const DISPID id = IdOf(name);
    if (id == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
    EXCEPINFO exception{};
    UINT argError = 0;
    HRESULT hr = m_object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, &exception, &argError);
    // A member's failure comes back as an exception carrying its HRESULT,
    // which is what a macro sees as the error number.
    if (hr == DISP_E_EXCEPTION && exception.scode != S_OK) hr = exception.scode;
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return hr;
  }

  standin::ComPtr<IDispatch> m_object;
};

// One event as a sink received it.
struct ReceivedEvent {
  DISPID id;
  UINT argumentCount;
};

// An event sink for one dispatch interface: records every call and hands
// the arguments (in the order the event declares them) to a handler whose
// result is the call's result.
class RecordingSink final : public IDispatch {
 public:
  using Handler = std::function<HRESULT(DISPID id, std::vector<VARIANTARG*>& arguments)>;

  explicit RecordingSink(const IID& events, Handler handler = {}) : m_events(events), m_handler(std::move(handler)) {}
  RecordingSink(const RecordingSink&) = delete;
  RecordingSink& operator=(const RecordingSink&) = delete;
  ~RecordingSink() { EXPECT_EQ(m_references, 0) << "a reference on the sink was not given back"; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_IDispatch) && !IsEqualGUID(iid, m_events))
      return E_NOINTERFACE;
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_references); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_references); }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    const UINT count = params != nullptr ? params->cArgs : 0;
    events.push_back({id, count});
    if (!m_handler) return S_OK;
    std::vector<VARIANTARG*> arguments;
    for (UINT i = count; i > 0; --i) arguments.push_back(&params->rgvarg[i - 1]);
    return m_handler(id, arguments);
  }

  std::vector<ReceivedEvent> events;

 private:
  IID m_events;
  Handler m_handler;
  long m_references = 0;
};

// A sink connected to an object's connection point for the sink's events,
// disconnected when it goes.
class EventConnection {
 public:
  EventConnection(IUnknown* object, IUnknown* sink, const IID& events) {
    standin::ComPtr<IConnectionPointContainer> container;
    advised = E_NOINTERFACE;
    if (object == nullptr || FAILED(object->QueryInterface(IID_IConnectionPointContainer, container.put_void())))
      return;
    advised = container->FindConnectionPoint(events, m_point.put());
    if (SUCCEEDED(advised)) advised = m_point->Advise(sink, &m_cookie);
  }
  ~EventConnection() { Disconnect(); }
  EventConnection(const EventConnection&) = delete;
  EventConnection& operator=(const EventConnection&) = delete;

  HRESULT Disconnect() {
    if (!m_point || m_cookie == 0) return S_FALSE;
    const HRESULT hr = m_point->Unadvise(m_cookie);
    m_cookie = 0;
    m_point.reset();
    return hr;
  }

  // Lets go of the connection point and leaves the sink connected, for an
  // object that goes away on its own.
  void Abandon() {
    m_point.reset();
    m_cookie = 0;
  }

  HRESULT advised;

 private:
  standin::ComPtr<IConnectionPoint> m_point;
  DWORD m_cookie = 0;
};

}  // namespace hover_test
