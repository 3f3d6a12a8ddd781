// VARIANT: what clearing and copying do with the strings and references a
// variant owns, and the conversions of VariantChangeType.
#include "com/variant.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "com/dispatch.h"
#include "platform/com/com_test_support.h"

namespace {

using com_test::CountedObject;

VARIANT bstr_variant(std::u16string_view text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = standin::AllocBstr(text);
  return v;
}

// A variant as text, "TYPE:value", for comparing results.
std::string describe(const VARIANT& v) {
  char buffer[96];
  switch (v.vt) {
    case VT_EMPTY: return "EMPTY";
    case VT_NULL: return "NULL";
    case VT_I1: return "I1:" + std::to_string(static_cast<int>(v.cVal));
    case VT_UI1: return "UI1:" + std::to_string(v.bVal);
    case VT_I2: return "I2:" + std::to_string(v.iVal);
    case VT_UI2: return "UI2:" + std::to_string(v.uiVal);
    case VT_I4: return "I4:" + std::to_string(v.lVal);
    case VT_UI4: return "UI4:" + std::to_string(v.ulVal);
    case VT_I8: return "I8:" + std::to_string(v.llVal);
    case VT_BOOL: return "BOOL:" + std::to_string(v.boolVal);
    case VT_CY: return "CY:" + std::to_string(v.cyVal.int64);
    case VT_R4: std::snprintf(buffer, sizeof buffer, "R4:%.9g", v.fltVal); return buffer;
    case VT_R8: std::snprintf(buffer, sizeof buffer, "R8:%.17g", v.dblVal); return buffer;
    case VT_DATE: std::snprintf(buffer, sizeof buffer, "DATE:%.17g", v.date); return buffer;
    case VT_BSTR: return "BSTR:" + standin::BstrToUtf8(v.bstrVal);
    case VT_ERROR: return "ERROR";
    default: return "vt " + std::to_string(v.vt);
  }
}

TEST(Variant, ClearFreesWhatTheVariantOwnsAndNothingElse) {
  CountedObject object;
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  object.AddRef();
  v.punkVal = &object;
  EXPECT_EQ(VariantClear(&v), S_OK);
  EXPECT_EQ(v.vt, VT_EMPTY);
  EXPECT_EQ(object.references(), 1u);

  // A reference to an interface pointer owns nothing.
  IUnknown* pointer = &object;
  v.vt = VT_BYREF | VT_UNKNOWN;
  v.ppunkVal = &pointer;
  EXPECT_EQ(VariantClear(&v), S_OK);
  EXPECT_EQ(object.references(), 1u);

  VARIANT text = bstr_variant(u"freed");  // The sanitizer reports it if not.
  EXPECT_EQ(VariantClear(&text), S_OK);
  EXPECT_EQ(text.vt, VT_EMPTY);

  VARIANT bad;
  VariantInit(&bad);
  bad.vt = VT_ARRAY | VT_I4;
  bad.parray = nullptr;
  EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
  EXPECT_EQ(bad.vt, VT_ARRAY | VT_I4);
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

TEST(Variant, CopyTakesStringsAndReferencesOfItsOwn) {
  VARIANT source = bstr_variant(std::u16string_view(u"a\0b", 3));
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
  ASSERT_EQ(copy.vt, VT_BSTR);
  EXPECT_NE(copy.bstrVal, source.bstrVal);
  EXPECT_EQ(SysStringByteLen(copy.bstrVal), 6u);
  EXPECT_EQ(std::memcmp(copy.bstrVal, source.bstrVal, 6), 0);

  // Copying over a variant frees what it held first.
  CountedObject object;
  VARIANT reference;
  VariantInit(&reference);
  reference.vt = VT_DISPATCH;
  reference.punkVal = &object;
  ASSERT_EQ(VariantCopy(&copy, &reference), S_OK);
  EXPECT_EQ(object.references(), 2u);
  VariantClear(&copy);
  EXPECT_EQ(object.references(), 1u);

  // By reference, the copy is of the reference; VariantCopyInd copies the value.
  LONG number = 42;
  VARIANT byref;
  VariantInit(&byref);
  byref.vt = VT_BYREF | VT_I4;
  byref.plVal = &number;
  ASSERT_EQ(VariantCopy(&copy, &byref), S_OK);
  EXPECT_EQ(copy.plVal, &number);
  ASSERT_EQ(VariantCopyInd(&copy, &byref), S_OK);
  EXPECT_EQ(describe(copy), "I4:42");
  VARIANT inner = bstr_variant(u"inner");
  byref.vt = VT_BYREF | VT_VARIANT;
  byref.pvarVal = &inner;
  ASSERT_EQ(VariantCopyInd(&copy, &byref), S_OK);
  EXPECT_EQ(describe(copy), "BSTR:inner");
  EXPECT_NE(copy.bstrVal, inner.bstrVal);

  VariantClear(&copy);
  VariantClear(&inner);
  VariantClear(&source);
}

// The source of one conversion: a type and the value in the field it uses.
struct Source {
  VARTYPE vt;
  double number;
  const char16_t* text = nullptr;
};

VARIANT make(const Source& s) {
  VARIANT v;
  VariantInit(&v);
  v.vt = s.vt;
  switch (s.vt) {
    case VT_BSTR: v.bstrVal = SysAllocString(s.text); break;
    case VT_BOOL: v.boolVal = s.number != 0 ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_I2: v.iVal = static_cast<SHORT>(s.number); break;
    case VT_I4: v.lVal = static_cast<LONG>(s.number); break;
    case VT_UI1: v.bVal = static_cast<BYTE>(s.number); break;
    case VT_R4: v.fltVal = static_cast<float>(s.number); break;
    case VT_R8: v.dblVal = s.number; break;
    case VT_DATE: v.date = s.number; break;
    case VT_CY: v.cyVal.int64 = static_cast<LONGLONG>(s.number); break;
    case VT_ERROR: v.scode = DISP_E_PARAMNOTFOUND; break;
    default: break;
  }
  return v;
}

TEST(VariantChangeType, ConvertsAsThePlatformDoes) {
  struct Case {
    const char* name;
    Source source;
    VARTYPE target;
    USHORT flags;
    HRESULT expected;
    const char* result;  // describe() of the result on success.
  };
  const Case kCases[] = {
      // Integers and their ranges.
      {"I4 to string", {VT_I4, 42}, VT_BSTR, 0, S_OK, "BSTR:42"},
      {"negative I4 to R8", {VT_I4, -7}, VT_R8, 0, S_OK, "R8:-7"},
      {"I2 lowest", {VT_I4, -32768}, VT_I2, 0, S_OK, "I2:-32768"},
      {"I2 one past highest", {VT_I4, 32768}, VT_I2, 0, DISP_E_OVERFLOW, nullptr},
      {"UI1 highest", {VT_I4, 255}, VT_UI1, 0, S_OK, "UI1:255"},
      {"UI1 one past highest", {VT_I4, 256}, VT_UI1, 0, DISP_E_OVERFLOW, nullptr},
      {"UI1 from negative", {VT_I4, -1}, VT_UI1, 0, DISP_E_OVERFLOW, nullptr},
      {"UI1 200 to I1", {VT_UI1, 200}, VT_I1, 0, DISP_E_OVERFLOW, nullptr},
      // Reals to integers round half to even.
      {"2.5 rounds down", {VT_R8, 2.5}, VT_I4, 0, S_OK, "I4:2"},
      {"3.5 rounds up", {VT_R8, 3.5}, VT_I4, 0, S_OK, "I4:4"},
      {"-2.5 rounds to -2", {VT_R8, -2.5}, VT_I4, 0, S_OK, "I4:-2"},
      {"2.4999 rounds down", {VT_R8, 2.4999}, VT_I4, 0, S_OK, "I4:2"},
      {"I4 highest from a real", {VT_R8, 2147483647.4}, VT_I4, 0, S_OK, "I4:2147483647"},
      {"I4 overflow from a real", {VT_R8, 2147483647.5}, VT_I4, 0, DISP_E_OVERFLOW, nullptr},
      {"R4 overflow", {VT_R8, 1e39}, VT_R4, 0, DISP_E_OVERFLOW, nullptr},
      // Strings to numbers.
      {"digits", {VT_BSTR, 0, u"42"}, VT_I4, 0, S_OK, "I4:42"},
      {"spaces and sign", {VT_BSTR, 0, u"  -17 "}, VT_I4, 0, S_OK, "I4:-17"},
      {"thousands", {VT_BSTR, 0, u"1,000"}, VT_I4, 0, S_OK, "I4:1000"},
      {"fraction rounds", {VT_BSTR, 0, u"2.5"}, VT_I4, 0, S_OK, "I4:2"},
      {"exponent", {VT_BSTR, 0, u"1e3"}, VT_I4, 0, S_OK, "I4:1000"},
      {"string past I4", {VT_BSTR, 0, u"2147483648"}, VT_I4, 0, DISP_E_OVERFLOW, nullptr},
      {"string past R8", {VT_BSTR, 0, u"1e400"}, VT_R8, 0, DISP_E_OVERFLOW, nullptr},
      {"string below R8's least", {VT_BSTR, 0, u"1e-400"}, VT_R8, 0, S_OK, "R8:0"},
      {"words", {VT_BSTR, 0, u"abc"}, VT_I4, 0, DISP_E_TYPEMISMATCH, nullptr},
      {"digits then words", {VT_BSTR, 0, u"12abc"}, VT_I4, 0, DISP_E_TYPEMISMATCH, nullptr},
      {"empty string", {VT_BSTR, 0, u""}, VT_I4, 0, DISP_E_TYPEMISMATCH, nullptr},
      {"decimal to currency", {VT_BSTR, 0, u"1.2345"}, VT_CY, 0, S_OK, "CY:12345"},
      // Booleans: true is -1.
      {"True", {VT_BSTR, 0, u"True"}, VT_BOOL, 0, S_OK, "BOOL:-1"},
      {"false in any case", {VT_BSTR, 0, u"fALSE"}, VT_BOOL, 0, S_OK, "BOOL:0"},
      {"number 5 is true", {VT_BSTR, 0, u"5"}, VT_BOOL, 0, S_OK, "BOOL:-1"},
      {"number 0 is false", {VT_BSTR, 0, u"0"}, VT_BOOL, 0, S_OK, "BOOL:0"},
      {"yes is no boolean", {VT_BSTR, 0, u"yes"}, VT_BOOL, 0, DISP_E_TYPEMISMATCH, nullptr},
      {"I4 1 is true", {VT_I4, 1}, VT_BOOL, 0, S_OK, "BOOL:-1"},
      {"I4 0 is false", {VT_I4, 0}, VT_BOOL, 0, S_OK, "BOOL:0"},
      {"0.1 is true", {VT_R8, 0.1}, VT_BOOL, 0, S_OK, "BOOL:-1"},
      {"true to I4", {VT_BOOL, 1}, VT_I4, 0, S_OK, "I4:-1"},
      {"true to R8", {VT_BOOL, 1}, VT_R8, 0, S_OK, "R8:-1"},
      {"true to string", {VT_BOOL, 1}, VT_BSTR, 0, S_OK, "BSTR:-1"},
      {"false to string", {VT_BOOL, 0}, VT_BSTR, 0, S_OK, "BSTR:0"},
      {"true to a word", {VT_BOOL, 1}, VT_BSTR, VARIANT_ALPHABOOL, S_OK, "BSTR:True"},
      {"false to a word", {VT_BOOL, 0}, VT_BSTR, VARIANT_ALPHABOOL, S_OK, "BSTR:False"},
      // Reals and currency to strings.
      {"1.5", {VT_R8, 1.5}, VT_BSTR, 0, S_OK, "BSTR:1.5"},
      {"0.1 in 15 digits", {VT_R8, 0.1}, VT_BSTR, 0, S_OK, "BSTR:0.1"},
      {"single 0.1 in 7 digits", {VT_R4, 0.1}, VT_BSTR, 0, S_OK, "BSTR:0.1"},
      {"15 digits stay plain", {VT_R8, 1e14}, VT_BSTR, 0, S_OK, "BSTR:100000000000000"},
      {"16 digits take an exponent", {VT_R8, 1e15}, VT_BSTR, 0, S_OK, "BSTR:1E+15"},
      {"real to currency", {VT_R8, 1.5}, VT_CY, 0, S_OK, "CY:15000"},
      {"currency to string", {VT_CY, 15000}, VT_BSTR, 0, S_OK, "BSTR:1.5"},
      {"currency 2.5 to I4", {VT_CY, 25000}, VT_I4, 0, S_OK, "I4:2"},
      {"currency 3.5 to I4", {VT_CY, 35000}, VT_I4, 0, S_OK, "I4:4"},
      // Empty, null, errors and objects.
      {"empty to I4", {VT_EMPTY, 0}, VT_I4, 0, S_OK, "I4:0"},
      {"empty to string", {VT_EMPTY, 0}, VT_BSTR, 0, S_OK, "BSTR:"},
      {"empty to boolean", {VT_EMPTY, 0}, VT_BOOL, 0, S_OK, "BOOL:0"},
      {"anything to empty", {VT_I4, 3}, VT_EMPTY, 0, S_OK, "EMPTY"},
      {"null to I4", {VT_NULL, 0}, VT_I4, 0, DISP_E_TYPEMISMATCH, nullptr},
      {"null to string", {VT_NULL, 0}, VT_BSTR, 0, DISP_E_TYPEMISMATCH, nullptr},
      {"missing argument to I4", {VT_ERROR, 0}, VT_I4, 0, DISP_E_TYPEMISMATCH, nullptr},
      {"number to an object", {VT_I4, 1}, VT_DISPATCH, 0, DISP_E_TYPEMISMATCH, nullptr},
      {"date to number", {VT_DATE, 36526.5}, VT_R8, 0, S_OK, "R8:36526.5"},
      {"date to string", {VT_DATE, 36526.5}, VT_BSTR, 0, E_NOTIMPL, nullptr},
      {"number past the dates", {VT_R8, 3e6}, VT_DATE, 0, DISP_E_OVERFLOW, nullptr},
      // Targets that are not value types.
      {"by-reference target", {VT_I4, 1}, VT_BYREF | VT_I4, 0, DISP_E_BADVARTYPE, nullptr},
      {"VARIANT target", {VT_I4, 1}, VT_VARIANT, 0, DISP_E_BADVARTYPE, nullptr},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    VARIANT source = make(row.source);
    VARIANT result;
    VariantInit(&result);
    const HRESULT hr = VariantChangeType(&result, &source, row.flags, row.target);
    EXPECT_EQ(hr, row.expected);
    if (SUCCEEDED(row.expected)) {
      EXPECT_EQ(describe(result), row.result);
    } else {
      EXPECT_EQ(result.vt, VT_EMPTY);
    }
    VariantClear(&result);
    VariantClear(&source);
  }
}

TEST(VariantChangeType, ConvertsInPlaceAndLeavesTheDestinationAloneOnFailure) {
  VARIANT v = bstr_variant(u"123");
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);  // The string is freed.
  EXPECT_EQ(describe(v), "I4:123");

  VARIANT kept = bstr_variant(u"kept");
  const BSTR before = kept.bstrVal;
  VARIANT bad = bstr_variant(u"not a number");
  EXPECT_EQ(VariantChangeType(&kept, &bad, 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(kept.vt, VT_BSTR);
  EXPECT_EQ(kept.bstrVal, before);
  EXPECT_EQ(VariantChangeType(&bad, &bad, 0, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(describe(bad), "BSTR:not a number");
  VariantClear(&kept);
  VariantClear(&bad);
}

TEST(VariantChangeType, FollowsOneReference) {
  SHORT number = -5;
  VARIANT byref;
  VariantInit(&byref);
  byref.vt = VT_BYREF | VT_I2;
  byref.piVal = &number;
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(VariantChangeType(&result, &byref, 0, VT_BSTR), S_OK);
  EXPECT_EQ(describe(result), "BSTR:-5");

  VARIANT inner = bstr_variant(u"17");
  byref.vt = VT_BYREF | VT_VARIANT;
  byref.pvarVal = &inner;
  ASSERT_EQ(VariantChangeType(&result, &byref, 0, VT_I4), S_OK);
  EXPECT_EQ(describe(result), "I4:17");
  EXPECT_EQ(describe(inner), "BSTR:17");
  VariantClear(&inner);
}

// An object whose value property (DISPID_VALUE) is 7.
class ValueObject final : public IDispatch {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!(iid == IID_IUnknown) && !(iid == IID_IDispatch)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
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
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO*, UINT*) override {
    if (id != DISPID_VALUE || !(flags & DISPATCH_PROPERTYGET) || params->cArgs != 0) {
      return DISP_E_MEMBERNOTFOUND;
    }
    result->vt = VT_I4;
    result->lVal = 7;
    return S_OK;
  }
  ULONG references = 1;
};

TEST(VariantChangeType, ObjectsConvertThroughTheirValueOrAnInterface) {
  ValueObject object;
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_DISPATCH;
  source.pdispVal = &object;
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(VariantChangeType(&result, &source, 0, VT_BSTR), S_OK);
  EXPECT_EQ(describe(result), "BSTR:7");
  VariantClear(&result);
  EXPECT_EQ(VariantChangeType(&result, &source, VARIANT_NOVALUEPROP, VT_I4), DISP_E_TYPEMISMATCH);

  ASSERT_EQ(VariantChangeType(&result, &source, 0, VT_UNKNOWN), S_OK);
  EXPECT_EQ(result.punkVal, static_cast<IUnknown*>(&object));
  EXPECT_EQ(object.references, 2u);
  VariantClear(&result);

  CountedObject plain;
  source.vt = VT_UNKNOWN;
  source.punkVal = &plain;
  EXPECT_EQ(VariantChangeType(&result, &source, 0, VT_DISPATCH), E_NOINTERFACE);
  EXPECT_EQ(plain.references(), 1u);
  EXPECT_EQ(object.references, 1u);
}

}  // namespace
