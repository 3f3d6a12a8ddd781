// VARIANT: the self-describing automation value, its types and the
// conversions between them.
//
//   VARIANT v;
//   VariantInit(&v);
//   v.vt = VT_BSTR;
//   v.bstrVal = SysAllocString(u"42");
//   HRESULT hr = VariantChangeType(&v, &v, 0, VT_I4);   // v.lVal == 42
//   VariantClear(&v);
//
// Status: SAFEARRAY is declared only as the pointer a VARIANT may carry; no
// SAFEARRAY functions exist, so VT_ARRAY values are refused (DISP_E_BADVARTYPE)
// by copying and conversion, and VT_RECORD, VT_DECIMAL conversions give
// DISP_E_BADVARTYPE or DISP_E_TYPEMISMATCH.
#pragma once

#include <utility>

#include "com/bstr.h"
#include "com/hresult.h"
#include "com/unknown.h"
#include "win32/win32_types.h"

struct IDispatch;
struct SAFEARRAY;
using LPSAFEARRAY = SAFEARRAY*;

using VARTYPE = unsigned short;
using VARIANT_BOOL = short;
using FLOAT = float;
using DOUBLE = double;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using CHAR = char;
// Days since 30 December 1899, the fraction being the time of day.
using DATE = double;

#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

// A currency value: a 64-bit integer of ten-thousandths.
union CY {
  struct {
    ULONG Lo;
    LONG Hi;
  };
  LONGLONG int64;
};
using LPCY = CY*;

struct DECIMAL {
  WORD wReserved;
  BYTE scale;
  BYTE sign;
  ULONG Hi32;
  ULONGLONG Lo64;
};

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_DECIMAL = 14,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_VOID = 24,
  VT_HRESULT = 25,
  VT_PTR = 26,
  VT_SAFEARRAY = 27,
  VT_CARRAY = 28,
  VT_USERDEFINED = 29,
  VT_LPSTR = 30,
  VT_LPWSTR = 31,
  VT_RECORD = 36,
  VT_INT_PTR = 37,
  VT_UINT_PTR = 38,
  VT_VECTOR = 0x1000,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_RESERVED = 0x8000,
  VT_ILLEGAL = 0xffff,
  VT_ILLEGALMASKED = 0x0fff,
  VT_TYPEMASK = 0x0fff,
};

// The layout of the real platform's 64-bit VARIANT: vt and three reserved
// words, then 16 bytes of value (a record's two pointers are the widest),
// DECIMAL overlaying the whole. Trivially copyable, so it passes by value as
// a 24-byte aggregate.
struct VARIANT {
  union {
    struct {
      VARTYPE vt;
      WORD wReserved1;
      WORD wReserved2;
      WORD wReserved3;
      union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        LONGLONG* pllVal;
        FLOAT* pfltVal;
        DOUBLE* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        CY* pcyVal;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        void* byref;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        DECIMAL* pdecVal;
        CHAR* pcVal;
        USHORT* puiVal;
        ULONG* pulVal;
        ULONGLONG* pullVal;
        INT* pintVal;
        UINT* puintVal;
        struct {
          void* pvRecord;
          void* pRecInfo;
        };
      };
    };
    DECIMAL decVal;
  };
};
static_assert(sizeof(VARIANT) == 24, "VARIANT has the 64-bit platform layout");
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;
using LPVARIANTARG = VARIANT*;

// VariantChangeType(Ex) flags.
#define VARIANT_NOVALUEPROP 0x01
#define VARIANT_ALPHABOOL 0x02
#define VARIANT_NOUSEROVERRIDE 0x04
#define VARIANT_LOCALBOOL 0x10

extern "C" {

// vt = VT_EMPTY; the value is left as it was.
void VariantInit(VARIANTARG* variant);
// Frees what the variant owns (a BSTR, a reference) and makes it VT_EMPTY.
// A VT_BYREF variant owns nothing. Failure: DISP_E_BADVARTYPE for a type
// that is not a VARIANT type (the variant is then left alone), E_INVALIDARG
// for a null pointer.
HRESULT VariantClear(VARIANTARG* variant);
// Clears `dest`, then copies `source` into it: a new BSTR, one more
// reference on an interface, a by-reference variant copied as the reference.
// `dest` == `source` does nothing. Failure: DISP_E_BADVARTYPE for a source
// type that is not provided (dest untouched), E_OUTOFMEMORY (dest is then
// VT_EMPTY), E_INVALIDARG.
HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* source);
// VariantCopy, following one VT_BYREF level to copy the value referred to.
HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* source);
// VariantChangeTypeEx for LOCALE_USER_DEFAULT.
HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* source, USHORT flags, VARTYPE type);
// Converts `source` (following VT_BYREF) to `type` into `dest`, which may be
// `source` itself; on success what `dest` held is cleared. Rules of
// the real platform: VT_BOOL true is -1 (from numbers: non-zero is true;
// from strings "True"/"False", case-blind, or a number); numbers to integers
// round half to even; a value out of the target's range gives
// DISP_E_OVERFLOW; a string that is not a number DISP_E_TYPEMISMATCH;
// VT_EMPTY becomes 0, "" or false, while VT_NULL converts only to VT_NULL
// (DISP_E_TYPEMISMATCH otherwise); VT_DISPATCH to a value type asks the
// object's DISPID_VALUE property (unless VARIANT_NOVALUEPROP); VT_DISPATCH
// and VT_UNKNOWN convert to each other by QueryInterface (E_NOINTERFACE).
// VT_BOOL to VT_BSTR gives "-1"/"0", or "True"/"False" with
// VARIANT_ALPHABOOL or VARIANT_LOCALBOOL. Strings are read and written in the
// invariant form ("." decimals, "," between thousands), which is also that of
// the locales the host uses; dates convert to and from numbers only (to or
// from VT_BSTR: E_NOTIMPL). Failure: `dest` and `source` are unchanged;
// DISP_E_BADVARTYPE for a target that is not a value type (VT_BYREF,
// VT_ARRAY, VT_VARIANT...) or a source that is not a VARIANT type.
HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* source, LCID locale, USHORT flags,
                            VARTYPE type);

}  // extern "C"

namespace standin {

// One owned VARIANT, cleared with VariantClear when the owner goes.
class UniqueVariant {
 public:
  UniqueVariant() noexcept { VariantInit(&m_value); }
  // Adopts what `value` owns (a bitwise move).
  explicit UniqueVariant(const VARIANT& value) noexcept : m_value(value) {}
  UniqueVariant(UniqueVariant&& other) noexcept : m_value(other.m_value) { VariantInit(&other.m_value); }
  UniqueVariant& operator=(UniqueVariant&& other) noexcept {
    if (this != &other) {
      VariantClear(&m_value);
      m_value = other.m_value;
      VariantInit(&other.m_value);
    }
    return *this;
  }
  UniqueVariant(const UniqueVariant&) = delete;
  UniqueVariant& operator=(const UniqueVariant&) = delete;
  ~UniqueVariant() { VariantClear(&m_value); }

  VARIANT* get() noexcept { return &m_value; }
  const VARIANT* get() const noexcept { return &m_value; }
  VARIANT* operator->() noexcept { return &m_value; }
  const VARIANT* operator->() const noexcept { return &m_value; }
  // Hands the value on; this owner is VT_EMPTY afterwards.
  [[nodiscard]] VARIANT release() noexcept {
    VARIANT out = m_value;
    VariantInit(&m_value);
    return out;
  }

 private:
  VARIANT m_value{};
};

}  // namespace standin
