// VARIANT lifetime: initialising, clearing and copying.
//
// Status: VT_ARRAY, VT_RECORD and VT_DECIMAL values are refused with
// DISP_E_BADVARTYPE (no SAFEARRAY or record support).
#include "com/variant.h"

#include "com/dispatch.h"
#include "com/internal/com_guard.h"
#include "com/internal/variant_types.h"

namespace standin::internal {

bool is_value_type(VARTYPE type) {
  switch (type) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
      return true;
    default:
      return false;
  }
}

bool is_supported_variant_type(VARTYPE vt) {
  if (vt & VT_BYREF) {
    const VARTYPE base = vt & ~VT_BYREF;
    return base == VT_VARIANT || (is_value_type(base) && base != VT_EMPTY && base != VT_NULL);
  }
  return is_value_type(vt);
}

}  // namespace standin::internal

namespace {

using standin::internal::is_supported_variant_type;

// Copies what `source` holds by value into `dest` (which owns nothing),
// taking a reference or a new string of its own.
HRESULT copy_value(VARIANT* dest, const VARIANT& source) {
  VARIANT copy = source;
  if (source.vt == VT_BSTR && source.bstrVal != nullptr) {
    copy.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source.bstrVal),
                                         SysStringByteLen(source.bstrVal));
    if (copy.bstrVal == nullptr) return E_OUTOFMEMORY;
  } else if ((source.vt == VT_UNKNOWN || source.vt == VT_DISPATCH) && source.punkVal != nullptr) {
    source.punkVal->AddRef();
  }
  *dest = copy;
  return S_OK;
}

// The value a VT_BYREF variant refers to, as a by-value variant that does not
// own it.
HRESULT dereference(const VARIANT& source, VARIANT* value) {
  const VARTYPE base = source.vt & ~VT_BYREF;
  if (source.byref == nullptr) return E_INVALIDARG;
  if (base == VT_VARIANT) {
    const VARIANT& inner = *source.pvarVal;
    if ((inner.vt & VT_BYREF) || !standin::internal::is_value_type(inner.vt)) return DISP_E_BADVARTYPE;
    *value = inner;
    return S_OK;
  }
  VARIANT v{};
  v.vt = base;
  switch (base) {
    case VT_I1: v.cVal = *source.pcVal; break;
    case VT_UI1: v.bVal = *source.pbVal; break;
    case VT_I2: v.iVal = *source.piVal; break;
    case VT_UI2: v.uiVal = *source.puiVal; break;
    case VT_BOOL: v.boolVal = *source.pboolVal; break;
    case VT_I4: v.lVal = *source.plVal; break;
    case VT_UI4: v.ulVal = *source.pulVal; break;
    case VT_INT: v.intVal = *source.pintVal; break;
    case VT_UINT: v.uintVal = *source.puintVal; break;
    case VT_ERROR: v.scode = *source.pscode; break;
    case VT_I8: v.llVal = *source.pllVal; break;
    case VT_UI8: v.ullVal = *source.pullVal; break;
    case VT_R4: v.fltVal = *source.pfltVal; break;
    case VT_R8: v.dblVal = *source.pdblVal; break;
    case VT_DATE: v.date = *source.pdate; break;
    case VT_CY: v.cyVal = *source.pcyVal; break;
    case VT_BSTR: v.bstrVal = *source.pbstrVal; break;
    case VT_UNKNOWN: v.punkVal = *source.ppunkVal; break;
    case VT_DISPATCH: v.pdispVal = *source.ppdispVal; break;
    default: return DISP_E_BADVARTYPE;
  }
  *value = v;
  return S_OK;
}

}  // namespace

namespace standin::internal {

// Shared with conversion: the by-value form of `source` (not owning).
HRESULT variant_value(const VARIANT& source, VARIANT* value) {
  if (!is_supported_variant_type(source.vt)) return DISP_E_BADVARTYPE;
  if (source.vt & VT_BYREF) return dereference(source, value);
  *value = source;
  return S_OK;
}

}  // namespace standin::internal

extern "C" {

void VariantInit(VARIANTARG* variant) {
  if (variant == nullptr) return;
  variant->vt = VT_EMPTY;
  variant->wReserved1 = variant->wReserved2 = variant->wReserved3 = 0;
}

HRESULT VariantClear(VARIANTARG* variant) {
  if (variant == nullptr) return E_INVALIDARG;
  if (!is_supported_variant_type(variant->vt)) return DISP_E_BADVARTYPE;
  switch (variant->vt) {
    case VT_BSTR:
      SysFreeString(variant->bstrVal);
      break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
      if (variant->punkVal != nullptr) variant->punkVal->Release();
      break;
    default:
      break;
  }
  variant->vt = VT_EMPTY;
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* source) {
  return standin::internal::com_guarded([&]() -> HRESULT {
    if (dest == nullptr || source == nullptr) return E_INVALIDARG;
    if (dest == source) return S_OK;
    if (!is_supported_variant_type(source->vt)) return DISP_E_BADVARTYPE;
    if (HRESULT hr = VariantClear(dest); FAILED(hr)) return hr;
    // A by-reference variant is copied as the reference.
    if (source->vt & VT_BYREF) {
      *dest = *source;
      return S_OK;
    }
    return copy_value(dest, *source);
  });
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* source) {
  return standin::internal::com_guarded([&]() -> HRESULT {
    if (dest == nullptr || source == nullptr) return E_INVALIDARG;
    if (!(source->vt & VT_BYREF)) return VariantCopy(dest, source);
    VARIANT value{};
    if (HRESULT hr = standin::internal::variant_value(*source, &value); FAILED(hr)) return hr;
    VARIANT copy{};
    if (HRESULT hr = copy_value(&copy, value); FAILED(hr)) return hr;
    // `dest` may be `source`: it is cleared only once the copy is made.
    if (dest != source) {
      if (HRESULT hr = VariantClear(dest); FAILED(hr)) {
        VariantClear(&copy);
        return hr;
      }
    }
    *dest = copy;
    return S_OK;
  });
}

}  // extern "C"
