// The module's own type library (resource TYPELIB 1 of its file) and the
// IDispatch members that the dual interfaces implement through it.
//
//   class CoThing : public IThing {
//     HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
//                    EXCEPINFO* exception, UINT* argError) override {
//       return InvokeThroughTypeInfo(static_cast<IThing*>(this), IID_IThing, id, flags, params,
//                                    result, exception, argError);
//     }
//   };
#pragma once

#include "host/com_host.h"

struct ITypeLib;

namespace vistamere {

// The library loaded from the module's file, once, or null with the load's
// failure in *result.
HRESULT ModuleTypeLibrary(ITypeLib** library);
// The type information of one interface of the library, retained into
// *info. DISP_E_BADINDEX for an index other than 0.
HRESULT TypeInfoOf(REFIID iid, UINT index, ITypeInfo** info);
// GetIDsOfNames through the interface's type information: member and
// parameter names as the type library spells them, in any case.
HRESULT IdsOfNamesThroughTypeInfo(REFIID iid, LPOLESTR* names, UINT count, DISPID* ids);
// Invoke through the interface's type information, calling the vtable of
// object (a pointer to the interface iid).
HRESULT InvokeThroughTypeInfo(void* object, REFIID iid, DISPID id, WORD flags, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO* exception, UINT* argError);

// The IDispatch members of a dual interface, answered from the type library.
template <class Interface, const IID& kIid>
class DualDispatch : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) noexcept override {
    if (count == nullptr) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) noexcept override {
    return TypeInfoOf(kIid, index, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) noexcept override {
    if (!IsEqualGUID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return IdsOfNamesThroughTypeInfo(kIid, names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* exception, UINT* argError) noexcept override {
    if (!IsEqualGUID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    return InvokeThroughTypeInfo(static_cast<Interface*>(this), kIid, id, flags, params, result, exception,
                                 argError);
  }

 protected:
  ~DualDispatch() = default;
};

}  // namespace vistamere
