// VLA-objects, variants and the conversions of the COM bridge. Strings cross
// in the host's ANSI code page on the LISP side and UTF-16 on the COM side.
#include "cad/ed/lisp/internal/com_values.h"

#include <cstdio>
#include <limits>
#include <memory>

#include "cad/ed/lisp/internal/com_type_info.h"
#include "cad/ed/lisp/internal/printer.h"
#include "win32/codepage.h"

namespace standin::internal::lisp {
namespace {

Value keyword(Interpreter& lisp, const char* name) { return Value::symbol(lisp.symbols().intern(name)); }

Result no_coercion(const Value& value) {
  return Result::error("lisp value has no coercion to VARIANT with this type: " + print_readable(value));
}

Value integer_or_real(long long n) {
  if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
    return Value::integer(static_cast<std::int32_t>(n));
  return Value::real(static_cast<double>(n));
}

// The system's text of the codes a late-bound call meets, as the host's
// messages quote them (without the final stop).
const char* system_text(HRESULT hr) {
  switch (hr) {
    case E_FAIL:
      return "Unspecified error";
    case E_NOTIMPL:
      return "Not implemented";
    case E_NOINTERFACE:
      return "No such interface supported";
    case E_POINTER:
      return "Invalid pointer";
    case E_INVALIDARG:
      return "The parameter is incorrect";
    case E_OUTOFMEMORY:
      return "Not enough storage is available to complete this operation";
    case E_UNEXPECTED:
      return "Catastrophic failure";
    case E_ACCESSDENIED:
      return "General access denied error";
    case DISP_E_UNKNOWNINTERFACE:
      return "Unknown interface";
    case DISP_E_MEMBERNOTFOUND:
      return "Member not found";
    case DISP_E_PARAMNOTFOUND:
      return "Parameter not found";
    case DISP_E_TYPEMISMATCH:
      return "Type mismatch";
    case DISP_E_UNKNOWNNAME:
      return "Unknown name";
    case DISP_E_NONAMEDARGS:
      return "No named arguments";
    case DISP_E_BADVARTYPE:
      return "Bad variable type";
    case DISP_E_OVERFLOW:
      return "Out of present range";
    case DISP_E_BADINDEX:
      return "Invalid index";
    case DISP_E_BADPARAMCOUNT:
      return "Invalid number of parameters";
    case DISP_E_PARAMNOTOPTIONAL:
      return "Parameter not optional";
    case CTL_E_INVALIDPROPERTYVALUE:
      return "Invalid property value";
    default:
      return nullptr;
  }
}

bool is_dispatch_call_error(HRESULT hr) {
  return hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_PARAMNOTFOUND || hr == DISP_E_TYPEMISMATCH ||
         hr == DISP_E_NONAMEDARGS || hr == DISP_E_BADVARTYPE || hr == DISP_E_OVERFLOW ||
         hr == DISP_E_BADINDEX || hr == DISP_E_BADPARAMCOUNT || hr == DISP_E_PARAMNOTOPTIONAL ||
         hr == DISP_E_UNKNOWNINTERFACE;
}

}  // namespace

Value make_object(ComPtr<IDispatch> dispatch) {
  if (!dispatch) return Value();
  auto box = std::make_shared<AutomationObject>();
  box->address = dispatch.get();
  box->interfaceName = interface_name(dispatch.get());
  box->dispatch = std::move(dispatch);
  return Value::boxed(ValueKind::kVlaObject, std::move(box));
}

AutomationObject* as_object(const Value& value) {
  return value.kind() == ValueKind::kVlaObject ? static_cast<AutomationObject*>(value.box()) : nullptr;
}

Value make_variant(UniqueVariant variant) {
  auto box = std::make_shared<VariantBox>();
  box->value = std::move(variant);
  return Value::boxed(ValueKind::kVariant, std::move(box));
}

const VARIANT* as_variant(const Value& value) {
  return value.kind() == ValueKind::kVariant ? static_cast<const VariantBox*>(value.box())->value.get() : nullptr;
}

Value make_caught_error(std::string message) {
  auto box = std::make_shared<CaughtError>();
  box->message = std::move(message);
  return Value::boxed(ValueKind::kCaughtError, std::move(box));
}

const CaughtError* as_caught_error(const Value& value) {
  return value.kind() == ValueKind::kCaughtError ? static_cast<const CaughtError*>(value.box()) : nullptr;
}

Result value_to_variant(Interpreter& lisp, const Value& value, UniqueVariant& out) {
  out = UniqueVariant();
  VARIANT& v = *out.get();
  switch (value.kind()) {
    case ValueKind::kNil:
      v.vt = VT_BOOL;
      v.boolVal = VARIANT_FALSE;
      return Value();
    case ValueKind::kInteger:
      v.vt = VT_I4;
      v.lVal = value.integer();
      return Value();
    case ValueKind::kReal:
      v.vt = VT_R8;
      v.dblVal = value.real();
      return Value();
    case ValueKind::kString: {
      BSTR text = AllocBstr(wide_from_ansi(value.string()));
      if (text == nullptr) return Result::error("insufficient memory");
      v.vt = VT_BSTR;
      v.bstrVal = text;
      return Value();
    }
    case ValueKind::kSymbol: {
      const std::string& name = value.symbol()->name;
      if (value.is(lisp.t()) || name == ":VLAX-TRUE" || name == ":VLAX-FALSE") {
        v.vt = VT_BOOL;
        v.boolVal = name == ":VLAX-FALSE" ? VARIANT_FALSE : VARIANT_TRUE;
        return Value();
      }
      if (name == ":VLAX-NULL") {
        v.vt = VT_NULL;
        return Value();
      }
      return no_coercion(value);
    }
    case ValueKind::kVlaObject: {
      const AutomationObject& object = *as_object(value);
      if (!object.dispatch) return Result::error("Automation Error. Object was released");
      v.vt = VT_DISPATCH;
      v.pdispVal = object.dispatch.get();
      v.pdispVal->AddRef();
      return Value();
    }
    case ValueKind::kVariant: {
      const HRESULT hr = VariantCopy(&v, as_variant(value));
      if (FAILED(hr)) return no_coercion(value);
      return Value();
    }
    case ValueKind::kList:
    case ValueKind::kBuiltin:
    case ValueKind::kUserFunction:
    case ValueKind::kExternal:
    case ValueKind::kEntityName:
    case ValueKind::kSelectionSet:
    case ValueKind::kCaughtError:
      return no_coercion(value);
  }
  return no_coercion(value);
}

Result variant_to_value(Interpreter& lisp, const VARIANT& variant) {
  const VARIANT* v = &variant;
  // A variant by reference to a variant: the one referred to.
  if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal != nullptr) v = v->pvarVal;
  const bool byRef = (v->vt & VT_BYREF) != 0;
  if (byRef && v->byref == nullptr) return Value();
  switch (v->vt & ~VT_BYREF) {
    case VT_EMPTY:
    case VT_NULL:
      return Value();
    case VT_I1:
      return Value::integer(byRef ? *v->pcVal : v->cVal);
    case VT_UI1:
      return Value::integer(byRef ? *v->pbVal : v->bVal);
    case VT_I2:
      return Value::integer(byRef ? *v->piVal : v->iVal);
    case VT_UI2:
      return Value::integer(byRef ? *v->puiVal : v->uiVal);
    case VT_I4:
      return Value::integer(byRef ? *v->plVal : v->lVal);
    case VT_INT:
      return Value::integer(byRef ? *v->pintVal : v->intVal);
    case VT_UI4:
      return integer_or_real(byRef ? *v->pulVal : v->ulVal);
    case VT_UINT:
      return integer_or_real(byRef ? *v->puintVal : v->uintVal);
    case VT_I8:
      return integer_or_real(byRef ? *v->pllVal : v->llVal);
    case VT_UI8: {
      const ULONGLONG n = byRef ? *v->pullVal : v->ullVal;
      if (n <= static_cast<ULONGLONG>(std::numeric_limits<std::int32_t>::max()))
        return Value::integer(static_cast<std::int32_t>(n));
      return Value::real(static_cast<double>(n));
    }
    case VT_R4:
      return Value::real(byRef ? *v->pfltVal : v->fltVal);
    case VT_R8:
      return Value::real(byRef ? *v->pdblVal : v->dblVal);
    case VT_DATE:
      return Value::real(byRef ? *v->pdate : v->date);
    case VT_CY:
      // Ten-thousandths, as the currency type counts.
      return Value::real(static_cast<double>((byRef ? *v->pcyVal : v->cyVal).int64) / 10000.0);
    case VT_BSTR: {
      const BSTR text = byRef ? *v->pbstrVal : v->bstrVal;
      return Value::string(ansi_from_wide({text != nullptr ? text : u"", SysStringLen(text)}));
    }
    case VT_BOOL:
      return keyword(lisp, (byRef ? *v->pboolVal : v->boolVal) != VARIANT_FALSE ? ":VLAX-TRUE" : ":VLAX-FALSE");
    case VT_DISPATCH:
      return make_object(ComPtr<IDispatch>(byRef ? *v->ppdispVal : v->pdispVal));
    case VT_UNKNOWN: {
      IUnknown* unknown = byRef ? *v->ppunkVal : v->punkVal;
      ComPtr<IDispatch> dispatch;
      if (unknown == nullptr || FAILED(unknown->QueryInterface(IID_IDispatch, dispatch.put_void()))) return Value();
      return make_object(std::move(dispatch));
    }
    default: {
      UniqueVariant copy;
      if (FAILED(VariantCopy(copy.get(), v))) return Result::error("Automation Error. Bad variable type");
      return make_variant(std::move(copy));
    }
  }
}

std::string variant_text(const VARIANT& variant) {
  const VARIANT* v = &variant;
  if (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal != nullptr) v = v->pvarVal;
  const bool byRef = (v->vt & VT_BYREF) != 0;
  if (byRef && v->byref == nullptr) return {};
  switch (v->vt & ~VT_BYREF) {
    case VT_BOOL:
      return (byRef ? *v->pboolVal : v->boolVal) != VARIANT_FALSE ? ":vlax-true" : ":vlax-false";
    case VT_DISPATCH: {
      IDispatch* object = byRef ? *v->ppdispVal : v->pdispVal;
      return object != nullptr ? object_text(interface_name(object), object) : std::string();
    }
    case VT_UNKNOWN: {
      IUnknown* object = byRef ? *v->ppunkVal : v->punkVal;
      return object != nullptr ? object_text({}, object) : std::string();
    }
    case VT_BSTR: {
      const BSTR text = byRef ? *v->pbstrVal : v->bstrVal;
      return ansi_from_wide({text != nullptr ? text : u"", SysStringLen(text)});
    }
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_CY: {
      UniqueVariant real;
      if (FAILED(VariantChangeType(real.get(), v, 0, VT_R8))) return {};
      return format_real(real->dblVal);
    }
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8: {
      UniqueVariant integer;
      if (FAILED(VariantChangeType(integer.get(), v, 0, VT_I8))) return {};
      return std::to_string(integer->llVal);
    }
    default:
      return {};
  }
}

std::string object_text(const std::string& interfaceName, const void* address) {
  return "#<VLA-OBJECT " + (interfaceName.empty() ? std::string() : interfaceName + " ") + address_of(address) + ">";
}

std::string automation_error(HRESULT hr, const EXCEPINFO* exception) {
  if (hr == DISP_E_EXCEPTION && exception != nullptr) {
    if (exception->bstrDescription != nullptr && SysStringLen(exception->bstrDescription) > 0)
      return "Automation Error. " +
             ansi_from_wide({exception->bstrDescription, SysStringLen(exception->bstrDescription)});
    return "Automation Error. Description was not provided.";
  }
  const char* text = system_text(hr);
  if (is_dispatch_call_error(hr)) return std::string("ActiveX Server returned an error: ") + text;
  if (text != nullptr) return std::string("Automation Error. ") + text;
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
  return std::string("Automation Error. Error ") + code;
}

std::u16string wide_from_ansi(const std::string& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int needed = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  if (needed <= 0) return {};
  std::u16string wide(static_cast<std::size_t>(needed), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), needed);
  return wide;
}

std::string ansi_from_wide(std::u16string_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int needed = WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string narrow(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), length, narrow.data(), needed, nullptr, nullptr);
  return narrow;
}

}  // namespace standin::internal::lisp
