// Late-bound calls through type information: the IDispatch of an object
// whose interface a type library describes, built from that description.
//
//   HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
//                  EXCEPINFO* exception, UINT* argError) {
//     return DispInvoke(static_cast<IApplication*>(this), m_info.get(), id, flags, params, result,
//                       exception, argError);
//   }
//
// DispInvoke finds the member by id and kind (DISPATCH_METHOD matches a
// method and DISPATCH_PROPERTYGET a property get, so a caller that does not
// know which passes both; a put needs its value as the named argument
// DISPID_PROPERTYPUT), converts each
// argument with VariantChangeType to its parameter's type (an interface
// parameter takes VT_DISPATCH or VT_UNKNOWN and is asked for the
// interface's IID; a by-reference parameter takes the caller's VT_BYREF
// variant and writes into it), calls the vtable slot with `instance` first
// and hands the [out, retval] parameter back in *result (written over,
// VT_EMPTY for a member without one; untouched on failure).
//
// Results: DISP_E_MEMBERNOTFOUND (no member of that id and kind),
// DISP_E_BADPARAMCOUNT (more arguments than parameters, or a parameter
// neither given nor optional), DISP_E_TYPEMISMATCH and DISP_E_PARAMNOTFOUND
// (with *argError the argument's index in rgvarg), DISP_E_NONAMEDARGS,
// and DISP_E_EXCEPTION when the member fails: EXCEPINFO's scode is its
// HRESULT, and when the object answers ISupportErrorInfo with S_OK for the
// interface, source, description and help come from GetErrorInfo. A member
// that throws counts as failing with E_UNEXPECTED.
#pragma once

#include "com/dispatch.h"
#include "com/type_info.h"

extern "C" {

// Calls through `info`, the vtable side of a dual interface or an
// interface (the dispatch side of a dual is taken to its vtable side).
HRESULT DispInvoke(void* instance, ITypeInfo* info, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError);
// ITypeInfo::GetIDsOfNames.
HRESULT DispGetIDsOfNames(ITypeInfo* info, OLECHAR** names, UINT count, DISPID* ids);
// A new object answering IUnknown and IDispatch that calls `instance`
// through `info` (retained). With `outer`, the object is aggregated: its
// IDispatch delegates IUnknown to `outer` and *dispatch is its own
// IUnknown. E_INVALIDARG for a null instance, info or dispatch.
HRESULT CreateStdDispatch(IUnknown* outer, void* instance, ITypeInfo* info, IUnknown** dispatch);

}  // extern "C"
