// Late-bound calls into a C++ object through its type library: members
// found by name, arguments converted to the parameters' types, results,
// by-reference parameters, and the failures IDispatch::Invoke reports.
#include "com/disp_invoke.h"

#include "com/bstr.h"
#include "com/com_ptr.h"
#include "com/error_info.h"
#include "com/ole_font.h"
#include "com/type_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using standin::ComPtr;

constexpr IID kICalculator = {0x5B0F3C21, 0x7E44, 0x4C8B, {0xA2, 0xD6, 0x31, 0xC0, 0xE9, 0xA4, 0xF7, 0x02}};

// The vtable of calculator.idl's ICalculator.
struct ICalculator : IDispatch {
  virtual HRESULT get_Caption(BSTR* value) = 0;
  virtual HRESULT put_Caption(BSTR value) = 0;
  virtual HRESULT get_Total(LONG* value) = 0;
  virtual HRESULT put_Total(LONG value) = 0;
  virtual HRESULT Add(LONG value, LONG* result) = 0;
  virtual HRESULT Scale(DOUBLE factor, SHORT digits, DOUBLE* result) = 0;
  virtual HRESULT get_Enabled(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Enabled(VARIANT_BOOL value) = 0;
  virtual HRESULT get_Font(IFontDisp** value) = 0;
  virtual HRESULT put_Font(IFontDisp* value) = 0;
  virtual HRESULT Describe(VARIANT what, BSTR* text) = 0;
  virtual HRESULT Attach(IDispatch* target, IUnknown* owner, LONG* count) = 0;
  virtual HRESULT Fail(LONG code) = 0;
  virtual HRESULT get_Mode(LONG* value) = 0;
  virtual HRESULT put_Mode(LONG value) = 0;
  virtual HRESULT Swap(LONG* number, BSTR* text) = 0;
  virtual HRESULT Clear() = 0;
  virtual HRESULT Localized(LONG value, LCID locale, LONG* result) = 0;
};

std::string narrow(const OLECHAR* text) {
  std::string out;
  for (const OLECHAR* c = text; c && *c; ++c) {
    out += static_cast<char>(*c);
  }
  return out;
}

BSTR wide(const std::string& text) {
  std::u16string out(text.begin(), text.end());
  return SysAllocStringLen(out.data(), static_cast<UINT>(out.size()));
}

// The calculator: its IDispatch calls itself through the type library, as
// a server's objects do; it reports errors for ICalculator only.
class Calculator final : public ICalculator, public ISupportErrorInfo {
 public:
  explicit Calculator(ITypeInfo* info) : m_info(info) {}
  ~Calculator() { SysFreeString(m_caption); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kICalculator) {
      *object = static_cast<ICalculator*>(this);
    } else if (iid == IID_ISupportErrorInfo) {
      *object = static_cast<ISupportErrorInfo*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override { return m_info.CopyTo(info); }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return DispGetIDsOfNames(m_info.get(), names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* exception, UINT* argError) override {
    return DispInvoke(static_cast<ICalculator*>(this), m_info.get(), id, flags, params, result, exception, argError);
  }
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override {
    return iid == kICalculator ? S_OK : S_FALSE;
  }

  HRESULT STDMETHODCALLTYPE get_Caption(BSTR* value) override {
    *value = SysAllocString(m_caption);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Caption(BSTR value) override {
    SysFreeString(m_caption);
    m_caption = SysAllocString(value);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Total(LONG* value) override {
    *value = m_total;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Total(LONG value) override {
    m_total = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Add(LONG value, LONG* result) override {
    *result = m_total += value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Scale(DOUBLE factor, SHORT digits, DOUBLE* result) override {
    const double unit = std::pow(10.0, digits);
    *result = std::round(m_total * factor * unit) / unit;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* value) override {
    *value = m_enabled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL value) override {
    m_enabled = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Font(IFontDisp** value) override { return m_font.CopyTo(value); }
  HRESULT STDMETHODCALLTYPE put_Font(IFontDisp* value) override {
    m_font = ComPtr<IFontDisp>(value);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Describe(VARIANT what, BSTR* text) override {
    std::string description = "vt " + std::to_string(what.vt);
    if (what.vt == VT_BSTR) {
      description += " " + narrow(what.bstrVal);
    } else if (what.vt == VT_ERROR) {
      description += what.scode == DISP_E_PARAMNOTFOUND ? " missing" : " error";
    }
    *text = wide(description);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Attach(IDispatch* target, IUnknown* owner, LONG* count) override {
    *count = (target ? 1 : 0) + (owner ? 1 : 0);
    m_attached = target;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Fail(LONG code) override {
    if (code == 0) {
      throw std::runtime_error("a member that throws");
    }
    ComPtr<ICreateErrorInfo> create;
    CreateErrorInfo(create.put());
    create->SetSource(const_cast<LPOLESTR>(u"Calculator"));
    create->SetDescription(const_cast<LPOLESTR>(u"Division by zero"));
    create->SetHelpContext(7);
    ComPtr<IErrorInfo> info;
    create.As(IID_IErrorInfo, info);
    SetErrorInfo(0, info.get());
    return static_cast<HRESULT>(code);
  }
  HRESULT STDMETHODCALLTYPE get_Mode(LONG* value) override {
    *value = m_mode;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Mode(LONG value) override {
    m_mode = value;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Swap(LONG* number, BSTR* text) override {
    *number = -*number;
    BSTR old = *text;
    *text = wide("<" + narrow(old) + ">");
    SysFreeString(old);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clear() override {
    m_total = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Localized(LONG value, LCID locale, LONG* result) override {
    *result = value * 10000 + static_cast<LONG>(locale);
    return S_OK;
  }

  IDispatch* m_attached = nullptr;

 private:
  ULONG m_refs = 1;
  ComPtr<ITypeInfo> m_info;
  BSTR m_caption = nullptr;
  LONG m_total = 0;
  VARIANT_BOOL m_enabled = VARIANT_FALSE;
  LONG m_mode = 0;
  ComPtr<IFontDisp> m_font;
};

class DispInvokeTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::u16string path = u"" COM_CALCULATOR_TYPELIB;
    ASSERT_EQ(LoadTypeLib(path.c_str(), m_lib.put()), S_OK);
    ASSERT_EQ(m_lib->GetTypeInfoOfGuid(kICalculator, m_info.put()), S_OK);
    m_object = std::make_unique<Calculator>(m_info.get());
  }

  DISPID Id(const char16_t* name) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 0;
    EXPECT_EQ(m_object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    return id;
  }

  // Invokes by name with arguments in the caller's order.
  HRESULT Call(const char16_t* name, WORD flags, std::vector<VARIANT> args, VARIANT* result = nullptr,
               EXCEPINFO* exception = nullptr, UINT* argError = nullptr) {
    std::reverse(args.begin(), args.end());
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    if (flags & DISPATCH_PROPERTYPUT) {
      params.rgdispidNamedArgs = &put;
      params.cNamedArgs = 1;
    }
    return m_object->Invoke(Id(name), IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, exception, argError);
  }

  ComPtr<ITypeLib> m_lib;
  ComPtr<ITypeInfo> m_info;
  std::unique_ptr<Calculator> m_object;
};

VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// Owned by the test's `keep` list, freed with it.
VARIANT Text(const std::string& text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = wide(text);
  return v;
}

VARIANT Double(double value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = value;
  return v;
}

std::string Show(VARIANT& v) {
  std::string out;
  switch (v.vt) {
    case VT_I4:
      out = "I4 " + std::to_string(v.lVal);
      break;
    case VT_R8: {
      char number[32];
      std::snprintf(number, sizeof number, "R8 %g", v.dblVal);
      out = number;
      break;
    }
    case VT_BOOL:
      out = "BOOL " + std::to_string(v.boolVal);
      break;
    case VT_BSTR:
      out = "BSTR " + narrow(v.bstrVal);
      break;
    case VT_EMPTY:
      out = "EMPTY";
      break;
    case VT_DISPATCH:
      out = v.pdispVal ? "DISPATCH" : "DISPATCH null";
      break;
    default:
      out = "vt " + std::to_string(v.vt);
  }
  VariantClear(&v);
  return out;
}

TEST_F(DispInvokeTest, CallsMembersByNameWithConvertedArguments) {
  struct Case {
    const char* name;
    const char16_t* member;
    WORD flags;
    std::vector<VARIANT> args;
    const char* result;
  };
  const std::vector<Case> kCases = {
      {"put a string", u"Caption", DISPATCH_PROPERTYPUT, {Text("Sums")}, "EMPTY"},
      {"get it back", u"caption", DISPATCH_PROPERTYGET, {}, "BSTR Sums"},
      {"a number as a string", u"Add", DISPATCH_METHOD, {Text("40")}, "I4 40"},
      {"a double rounded to LONG", u"Add", DISPATCH_METHOD, {Double(2.4)}, "I4 42"},
      {"method and get flags together", u"Total", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, "I4 42"},
      {"double and short parameters", u"Scale", DISPATCH_METHOD, {Text("0.5"), Long(1)}, "R8 21"},
      {"a boolean from a number", u"Enabled", DISPATCH_PROPERTYPUT, {Long(-1)}, "EMPTY"},
      {"the boolean back", u"Enabled", DISPATCH_PROPERTYGET, {}, "BOOL -1"},
      {"an enumeration as a LONG", u"Mode", DISPATCH_PROPERTYPUT, {Text("2")}, "EMPTY"},
      {"the enumeration back", u"Mode", DISPATCH_PROPERTYGET, {}, "I4 2"},
      {"a VARIANT passed as given", u"Describe", DISPATCH_METHOD, {Text("x")}, "BSTR vt 8 x"},
      {"an optional VARIANT left out", u"Describe", DISPATCH_METHOD, {}, "BSTR vt 10 missing"},
      {"no result at all", u"Clear", DISPATCH_METHOD, {}, "EMPTY"},
      {"the total after Clear", u"Total", DISPATCH_PROPERTYGET, {}, "I4 0"},
      // The caller does not give an [lcid] parameter: the user's locale is.
      {"a locale parameter filled in", u"Localized", DISPATCH_METHOD, {Long(7)}, "I4 71024"},
  };
  for (Case row : kCases) {
    SCOPED_TRACE(row.name);
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    EXPECT_EQ(Call(row.member, row.flags, row.args, &result, &exception), S_OK);
    EXPECT_EQ(Show(result), row.result);
    for (VARIANT& arg : row.args) {
      VariantClear(&arg);
    }
  }
}

TEST_F(DispInvokeTest, PassesInterfacesAndWritesThroughReferences) {
  // IDispatch and IUnknown parameters, and an interface stdole names.
  VARIANT target;
  VariantInit(&target);
  target.vt = VT_DISPATCH;
  target.pdispVal = m_object.get();
  VARIANT owner;
  VariantInit(&owner);
  owner.vt = VT_UNKNOWN;
  owner.punkVal = nullptr;
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(Call(u"Attach", DISPATCH_METHOD, {target, owner}, &result), S_OK);
  EXPECT_EQ(Show(result), "I4 1");
  EXPECT_EQ(m_object->m_attached, m_object.get());

  FONTDESC desc = {sizeof(FONTDESC), const_cast<LPOLESTR>(u"Arial"), {}, 400, 0, FALSE, FALSE, FALSE};
  desc.cySize.int64 = 90000;
  ComPtr<IFontDisp> font;
  ASSERT_EQ(OleCreateFontIndirect(&desc, IID_IFontDisp, font.put_void()), S_OK);
  VARIANT fontArg;
  VariantInit(&fontArg);
  fontArg.vt = VT_DISPATCH;
  fontArg.pdispVal = font.get();
  ASSERT_EQ(Call(u"Font", DISPATCH_PROPERTYPUT, {fontArg}), S_OK);
  ASSERT_EQ(Call(u"Font", DISPATCH_PROPERTYGET, {}, &result), S_OK);
  ASSERT_EQ(result.vt, VT_DISPATCH);
  EXPECT_EQ(result.pdispVal, static_cast<IDispatch*>(font.get()));
  VariantClear(&result);
  // An object that is not a font.
  UINT argError = 99;
  EXPECT_EQ(Call(u"Font", DISPATCH_PROPERTYPUT, {target}, nullptr, nullptr, &argError), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argError, 0u);

  // [in, out] parameters write into the caller's variables.
  LONG number = 5;
  BSTR text = wide("a");
  VARIANT byNumber;
  VariantInit(&byNumber);
  byNumber.vt = VT_BYREF | VT_I4;
  byNumber.plVal = &number;
  VARIANT byText;
  VariantInit(&byText);
  byText.vt = VT_BYREF | VT_BSTR;
  byText.pbstrVal = &text;
  ASSERT_EQ(Call(u"Swap", DISPATCH_METHOD, {byNumber, byText}), S_OK);
  EXPECT_EQ(number, -5);
  EXPECT_EQ(narrow(text), "<a>");
  SysFreeString(text);
}

TEST_F(DispInvokeTest, ReportsFailuresAsInvokeDoes) {
  struct Case {
    const char* name;
    DISPID id;
    WORD flags;
    std::vector<VARIANT> args;  // in rgvarg order (last argument first)
    std::vector<DISPID> named;
    HRESULT result;
    UINT argError;  // 99: not written
  };
  const std::vector<Case> kCases = {
      {"unknown member", 99, DISPATCH_METHOD, {}, {}, DISP_E_MEMBERNOTFOUND, 99},
      {"no such kind (a get-only id put)", 12, DISPATCH_PROPERTYPUT, {Long(1)}, {DISPID_PROPERTYPUT},
       DISP_E_MEMBERNOTFOUND, 99},
      {"too many arguments", 3, DISPATCH_METHOD, {Long(1), Long(2)}, {}, DISP_E_BADPARAMCOUNT, 99},
      {"a required argument missing", 4, DISPATCH_METHOD, {Long(1)}, {}, DISP_E_BADPARAMCOUNT, 99},
      {"text that is not a number", 4, DISPATCH_METHOD, {Long(1), Text("half")}, {}, DISP_E_TYPEMISMATCH, 1},
      {"a named argument of no parameter", 3, DISPATCH_METHOD, {Long(1)}, {7}, DISP_E_PARAMNOTFOUND, 0},
      {"negative named id", 3, DISPATCH_METHOD, {Long(1)}, {-9}, DISP_E_NONAMEDARGS, 99},
  };
  for (Case row : kCases) {
    SCOPED_TRACE(row.name);
    DISPPARAMS params{row.args.data(), row.named.empty() ? nullptr : row.named.data(),
                      static_cast<UINT>(row.args.size()), static_cast<UINT>(row.named.size())};
    VARIANT result;
    VariantInit(&result);
    UINT argError = 99;
    EXPECT_EQ(m_object->Invoke(row.id, IID_NULL, 0, row.flags, &params, &result, nullptr, &argError), row.result);
    EXPECT_EQ(argError, row.argError);
    EXPECT_EQ(result.vt, VT_EMPTY);
    for (VARIANT& arg : row.args) {
      VariantClear(&arg);
    }
  }

  // A failing member: DISP_E_EXCEPTION, with its error information.
  EXCEPINFO exception{};
  exception.wCode = 5;
  ASSERT_EQ(Call(u"Fail", DISPATCH_METHOD, {Long(static_cast<LONG>(E_ACCESSDENIED))}, nullptr, &exception),
            DISP_E_EXCEPTION);
  EXPECT_EQ(exception.scode, E_ACCESSDENIED);
  EXPECT_EQ(exception.wCode, 0);
  EXPECT_EQ(narrow(exception.bstrSource), "Calculator");
  EXPECT_EQ(narrow(exception.bstrDescription), "Division by zero");
  EXPECT_EQ(exception.dwHelpContext, 7u);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  // A member that throws fails; the exception stays inside.
  exception = EXCEPINFO{};
  EXPECT_EQ(Call(u"Fail", DISPATCH_METHOD, {Long(0)}, nullptr, &exception), DISP_E_EXCEPTION);
  EXPECT_EQ(exception.scode, E_UNEXPECTED);
}

// CreateStdDispatch: an IDispatch for an object that has none of its own.
TEST_F(DispInvokeTest, StandardDispatchCallsTheObject) {
  const long before = standin::LiveComObjects();
  ComPtr<IUnknown> unknown;
  ASSERT_EQ(CreateStdDispatch(nullptr, static_cast<ICalculator*>(m_object.get()), m_info.get(), unknown.put()),
            S_OK);
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(unknown.As(IID_IDispatch, dispatch), S_OK);
  ComPtr<IDispatch> again;
  ASSERT_EQ(dispatch.As(IID_IDispatch, again), S_OK);
  EXPECT_EQ(again, dispatch);
  ComPtr<ITypeInfo> info;
  ASSERT_EQ(dispatch->GetTypeInfo(0, 0, info.put()), S_OK);
  EXPECT_EQ(info, m_info);
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"ADD")};
  DISPID id = 0;
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  VARIANT arg = Long(9);
  DISPPARAMS params{&arg, nullptr, 1, 0};
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(dispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(Show(result), "I4 9");
  EXPECT_EQ(dispatch->Invoke(id, kICalculator, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
  IUnknown* none = reinterpret_cast<IUnknown*>(0x1);
  EXPECT_EQ(CreateStdDispatch(nullptr, nullptr, m_info.get(), &none), E_INVALIDARG);
  EXPECT_EQ(none, nullptr);
  // The dispatch object goes with its last reference.
  unknown.reset();
  dispatch.reset();
  again.reset();
  info.reset();
  EXPECT_EQ(standin::LiveComObjects(), before);
}

}  // namespace
