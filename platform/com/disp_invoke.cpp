// DispInvoke: arguments matched to parameters and converted, the vtable
// slot called through libffi, the result and failures handed back as
// IDispatch::Invoke reports them.
#include "com/disp_invoke.h"

#include "com/com_ptr.h"
#include "com/error_info.h"
#include "com/internal/com_guard.h"

#include <ffi.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

using standin::ComPtr;

// The VARIANT as a by-value argument: 24 bytes, passed in memory.
ffi_type* variant_ffi_type() {
  static ffi_type* s_elements[] = {&ffi_type_uint16, &ffi_type_uint16, &ffi_type_uint16, &ffi_type_uint16,
                                   &ffi_type_uint64, &ffi_type_uint64, nullptr};
  static ffi_type s_type = {sizeof(VARIANT), alignof(VARIANT), FFI_TYPE_STRUCT, s_elements};
  return &s_type;
}

ffi_type* ffi_type_of(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
      return &ffi_type_sint8;
    case VT_UI1:
      return &ffi_type_uint8;
    case VT_I2:
    case VT_BOOL:
      return &ffi_type_sint16;
    case VT_UI2:
      return &ffi_type_uint16;
    case VT_I4:
    case VT_INT:
    case VT_ERROR:
    case VT_HRESULT:
      return &ffi_type_sint32;
    case VT_UI4:
    case VT_UINT:
      return &ffi_type_uint32;
    case VT_I8:
    case VT_CY:
      return &ffi_type_sint64;
    case VT_UI8:
      return &ffi_type_uint64;
    case VT_R4:
      return &ffi_type_float;
    case VT_R8:
    case VT_DATE:
      return &ffi_type_double;
    case VT_VARIANT:
      return variant_ffi_type();
    case VT_VOID:
      return &ffi_type_void;
    default:
      return &ffi_type_pointer;  // BSTR, interfaces, pointers
  }
}

bool is_scalar(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
    case VT_I8:
    case VT_UI8:
    case VT_CY:
    case VT_R4:
    case VT_R8:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return true;
    default:
      return false;
  }
}

// What a parameter's type comes to once aliases and enumerations are
// followed: a VARTYPE, or an interface pointer (VT_UNKNOWN/VT_DISPATCH with
// its IID).
struct Resolved {
  VARTYPE vt = VT_EMPTY;
  IID iid = IID_NULL;
  bool isInterface = false;
};

HRESULT resolve_user_type(ITypeInfo* info, HREFTYPE href, Resolved* out, int depth);

HRESULT resolve(ITypeInfo* info, const TYPEDESC& desc, Resolved* out, int depth) {
  if (depth > 16) {
    return DISP_E_BADVARTYPE;
  }
  if (desc.vt == VT_USERDEFINED) {
    return resolve_user_type(info, desc.hreftype, out, depth);
  }
  out->vt = desc.vt;
  return S_OK;
}

HRESULT resolve_user_type(ITypeInfo* info, HREFTYPE href, Resolved* out, int depth) {
  ComPtr<ITypeInfo> ref;
  HRESULT hr = info->GetRefTypeInfo(href, ref.put());
  if (FAILED(hr)) {
    return hr;
  }
  TYPEATTR* attr = nullptr;
  hr = ref->GetTypeAttr(&attr);
  if (FAILED(hr)) {
    return hr;
  }
  const TYPEATTR copy = *attr;
  ref->ReleaseTypeAttr(attr);
  switch (copy.typekind) {
    case TKIND_ENUM:
      out->vt = VT_I4;
      return S_OK;
    case TKIND_ALIAS:
      return resolve(ref.get(), copy.tdescAlias, out, depth + 1);
    case TKIND_INTERFACE:
    case TKIND_DISPATCH:
    case TKIND_COCLASS:
      // An interface by value is the object itself: only pointers to it
      // are parameters (handled by the caller), so it stands for its IID.
      out->vt = (copy.typekind == TKIND_DISPATCH || (copy.wTypeFlags & TYPEFLAG_FDISPATCHABLE)) ? VT_DISPATCH
                                                                                               : VT_UNKNOWN;
      out->iid = copy.guid;
      out->isInterface = true;
      return S_OK;
    default:
      return DISP_E_BADVARTYPE;
  }
}

// One argument as the call passes it, with what it owns meanwhile.
struct Argument {
  ffi_type* type = nullptr;
  VARIANT value;            // converted copy (scalars, a VARIANT by value)
  void* pointer = nullptr;  // pointer arguments
  ComPtr<IUnknown> interface;
  void* address = nullptr;  // what ffi_call reads
  bool borrowed = false;    // `value` is the caller's, copied bit for bit

  Argument() { VariantInit(&value); }
  Argument(const Argument&) = delete;
  Argument& operator=(const Argument&) = delete;
  ~Argument() {
    if (!borrowed) {
      VariantClear(&value);
    }
  }
};

// The value of variant `source`, following VT_BYREF|VT_VARIANT.
const VARIANT* dereferenced(const VARIANT* source) {
  while (source->vt == (VT_BYREF | VT_VARIANT) && source->pvarVal) {
    source = source->pvarVal;
  }
  return source;
}

HRESULT prepare_interface(const VARIANT* source, const IID& iid, Argument* arg) {
  const VARIANT* v = dereferenced(source);
  IUnknown* object = nullptr;
  if (v->vt == VT_DISPATCH || v->vt == VT_UNKNOWN) {
    object = v->punkVal;
  } else if (v->vt == (VT_BYREF | VT_DISPATCH) || v->vt == (VT_BYREF | VT_UNKNOWN)) {
    object = v->ppunkVal ? *v->ppunkVal : nullptr;
  } else if (v->vt == VT_EMPTY || v->vt == VT_NULL) {
    object = nullptr;
  } else {
    return DISP_E_TYPEMISMATCH;
  }
  arg->type = &ffi_type_pointer;
  if (object) {
    if (FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(arg->interface.put())))) {
      return DISP_E_TYPEMISMATCH;
    }
  }
  arg->pointer = arg->interface.get();
  arg->address = &arg->pointer;
  return S_OK;
}

// Converts `source` for parameter type `desc`.
HRESULT prepare(ITypeInfo* info, const TYPEDESC& desc, VARIANT* source, Argument* arg) {
  if (desc.vt == VT_PTR) {
    const TYPEDESC& pointee = *desc.lptdesc;
    if (pointee.vt == VT_VARIANT) {
      arg->type = &ffi_type_pointer;
      arg->pointer = source->vt == (VT_BYREF | VT_VARIANT) ? source->pvarVal : source;
      arg->address = &arg->pointer;
      return S_OK;
    }
    Resolved target;
    HRESULT hr = resolve(info, pointee, &target, 0);
    if (FAILED(hr)) {
      return hr;
    }
    if (target.isInterface) {
      return prepare_interface(source, target.iid, arg);
    }
    // A by-reference parameter: the caller's own storage when it is of that
    // type, else a converted copy the member may change unseen.
    const VARIANT* v = dereferenced(source);
    arg->type = &ffi_type_pointer;
    if (v->vt == (VT_BYREF | target.vt)) {
      arg->pointer = v->byref;
    } else if (!is_scalar(target.vt)) {
      return DISP_E_TYPEMISMATCH;
    } else {
      if (FAILED(VariantChangeType(&arg->value, v, 0, target.vt))) {
        return DISP_E_TYPEMISMATCH;
      }
      arg->pointer = &arg->value.llVal;
    }
    arg->address = &arg->pointer;
    return S_OK;
  }
  if (desc.vt == VT_VARIANT) {
    // Passed by value: the callee reads it and owns nothing of it.
    arg->type = variant_ffi_type();
    arg->value = *dereferenced(source);
    arg->borrowed = true;
    arg->address = &arg->value;
    return S_OK;
  }
  Resolved target;
  HRESULT hr = resolve(info, desc, &target, 0);
  if (FAILED(hr)) {
    return hr;
  }
  if (target.isInterface) {
    return prepare_interface(source, target.iid, arg);
  }
  if (!is_scalar(target.vt)) {
    return DISP_E_BADVARTYPE;
  }
  if (FAILED(VariantChangeType(&arg->value, dereferenced(source), 0, target.vt))) {
    return DISP_E_TYPEMISMATCH;
  }
  arg->type = ffi_type_of(target.vt);
  arg->address = &arg->value.llVal;
  return S_OK;
}

bool matches(INVOKEKIND kind, WORD flags) {
  if (flags & DISPATCH_PROPERTYPUTREF) {
    return kind == INVOKE_PROPERTYPUTREF;
  }
  if (flags & DISPATCH_PROPERTYPUT) {
    return kind == INVOKE_PROPERTYPUT;
  }
  return ((flags & DISPATCH_METHOD) && kind == INVOKE_FUNC) ||
         ((flags & DISPATCH_PROPERTYGET) && kind == INVOKE_PROPERTYGET);
}

// The vtable side of `info`: itself, or the vtable side of a dual
// interface's dispatch side.
HRESULT vtable_side(ITypeInfo* info, ComPtr<ITypeInfo>* side, TYPEATTR* attrOut) {
  TYPEATTR* attr = nullptr;
  HRESULT hr = info->GetTypeAttr(&attr);
  if (FAILED(hr)) {
    return hr;
  }
  const TYPEATTR copy = *attr;
  info->ReleaseTypeAttr(attr);
  if (copy.typekind == TKIND_INTERFACE) {
    *side = ComPtr<ITypeInfo>(info);
    *attrOut = copy;
    return S_OK;
  }
  if (copy.typekind == TKIND_DISPATCH && (copy.wTypeFlags & TYPEFLAG_FDUAL)) {
    HREFTYPE href = 0;
    hr = info->GetRefTypeOfImplType(static_cast<UINT>(-1), &href);
    if (SUCCEEDED(hr)) {
      hr = info->GetRefTypeInfo(href, side->put());
    }
    if (SUCCEEDED(hr)) {
      *attrOut = copy;
    }
    return hr;
  }
  return DISP_E_MEMBERNOTFOUND;
}

void fill_exception(void* instance, const IID& iid, HRESULT failure, EXCEPINFO* exception) {
  if (!exception) {
    return;
  }
  *exception = EXCEPINFO{};
  exception->scode = failure;
  auto* object = static_cast<IUnknown*>(instance);
  ComPtr<ISupportErrorInfo> support;
  if (FAILED(object->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.put()))) ||
      support->InterfaceSupportsErrorInfo(iid) != S_OK) {
    return;
  }
  ComPtr<IErrorInfo> error;
  if (GetErrorInfo(0, error.put()) != S_OK || !error) {
    return;
  }
  error->GetSource(&exception->bstrSource);
  error->GetDescription(&exception->bstrDescription);
  error->GetHelpFile(&exception->bstrHelpFile);
  error->GetHelpContext(&exception->dwHelpContext);
}

struct FuncDescOwner {
  ITypeInfo* info;
  FUNCDESC* desc;
  ~FuncDescOwner() {
    if (desc) {
      info->ReleaseFuncDesc(desc);
    }
  }
};

HRESULT invoke(void* instance, ITypeInfo* given, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
               EXCEPINFO* exception, UINT* argError) {
  ComPtr<ITypeInfo> info;
  TYPEATTR attr{};
  HRESULT hr = vtable_side(given, &info, &attr);
  if (FAILED(hr)) {
    return hr;
  }
  FuncDescOwner func{info.get(), nullptr};
  for (UINT i = 0; i < attr.cFuncs; ++i) {
    FUNCDESC* candidate = nullptr;
    if (FAILED(info->GetFuncDesc(i, &candidate))) {
      continue;
    }
    if (candidate->memid == id && matches(candidate->invkind, flags)) {
      func.desc = candidate;
      break;
    }
    info->ReleaseFuncDesc(candidate);
  }
  if (!func.desc) {
    return DISP_E_MEMBERNOTFOUND;
  }
  const FUNCDESC& desc = *func.desc;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  const DISPPARAMS& call = params ? *params : none;
  if (call.cNamedArgs > call.cArgs || (call.cArgs && !call.rgvarg) || (call.cNamedArgs && !call.rgdispidNamedArgs)) {
    return E_INVALIDARG;
  }

  // The parameters the caller supplies: all but [out, retval] and lcid.
  std::vector<int> inputs;
  int retval = -1;
  for (int p = 0; p < desc.cParams; ++p) {
    const USHORT pflags = desc.lprgelemdescParam[p].paramdesc.wParamFlags;
    if (pflags & PARAMFLAG_FRETVAL) {
      retval = p;
    } else if (!(pflags & PARAMFLAG_FLCID)) {
      inputs.push_back(p);
    }
  }
  // Which argument (index in rgvarg) goes to each input parameter.
  std::vector<int> source(inputs.size(), -1);
  const UINT positional = call.cArgs - call.cNamedArgs;
  if (positional > inputs.size()) {
    return DISP_E_BADPARAMCOUNT;
  }
  for (UINT i = 0; i < positional; ++i) {
    source[i] = static_cast<int>(call.cArgs - 1 - i);
  }
  for (UINT n = 0; n < call.cNamedArgs; ++n) {
    const DISPID named = call.rgdispidNamedArgs[n];
    int slot = -1;
    if (named == DISPID_PROPERTYPUT && (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && !inputs.empty()) {
      slot = static_cast<int>(inputs.size()) - 1;
    } else if (named >= 0) {
      for (std::size_t k = 0; k < inputs.size(); ++k) {
        if (inputs[k] == named) {
          slot = static_cast<int>(k);
        }
      }
    } else {
      return DISP_E_NONAMEDARGS;
    }
    if (slot < 0 || source[static_cast<std::size_t>(slot)] >= 0) {
      if (argError) {
        *argError = n;
      }
      return DISP_E_PARAMNOTFOUND;
    }
    source[static_cast<std::size_t>(slot)] = static_cast<int>(n);
  }

  std::vector<std::unique_ptr<Argument>> args;  // one per input parameter
  VARIANT missing;
  VariantInit(&missing);
  missing.vt = VT_ERROR;
  missing.scode = DISP_E_PARAMNOTFOUND;
  for (std::size_t k = 0; k < inputs.size(); ++k) {
    const ELEMDESC& elem = desc.lprgelemdescParam[inputs[k]];
    auto arg = std::make_unique<Argument>();
    VARIANT* given_arg = nullptr;
    VARIANT fallback;
    VariantInit(&fallback);
    if (source[k] >= 0) {
      given_arg = &call.rgvarg[source[k]];
    } else if ((elem.paramdesc.wParamFlags & PARAMFLAG_FHASDEFAULT) && elem.paramdesc.pparamdescex) {
      fallback = elem.paramdesc.pparamdescex->varDefaultValue;
      given_arg = &fallback;
    } else if (elem.paramdesc.wParamFlags & PARAMFLAG_FOPT) {
      given_arg = &missing;
    } else {
      return DISP_E_BADPARAMCOUNT;
    }
    hr = prepare(info.get(), elem.tdesc, given_arg, arg.get());
    if (FAILED(hr)) {
      if (argError && source[k] >= 0) {
        *argError = static_cast<UINT>(source[k]);
      }
      return hr == DISP_E_BADVARTYPE ? DISP_E_TYPEMISMATCH : hr;
    }
    args.push_back(std::move(arg));
  }
  // The [out, retval] parameter writes into a variant's value.
  VARIANT ret;
  VariantInit(&ret);
  Resolved retType;
  void* retPointer = nullptr;
  if (retval >= 0) {
    const TYPEDESC& pointer = desc.lprgelemdescParam[retval].tdesc;
    if (pointer.vt != VT_PTR) {
      return DISP_E_BADVARTYPE;
    }
    const TYPEDESC& target = *pointer.lptdesc;
    if (target.vt == VT_VARIANT) {
      retType.vt = VT_VARIANT;
      retPointer = &ret;
    } else if (target.vt == VT_PTR) {
      hr = resolve(info.get(), *target.lptdesc, &retType, 0);
      if (FAILED(hr) || !retType.isInterface) {
        return DISP_E_BADVARTYPE;
      }
      retPointer = &ret.punkVal;
    } else {
      hr = resolve(info.get(), target, &retType, 0);
      if (FAILED(hr) || !is_scalar(retType.vt)) {
        return DISP_E_BADVARTYPE;
      }
      retPointer = &ret.llVal;
    }
  }
  // The call's arguments in the declared order: `this`, then each
  // parameter, an lcid parameter receiving the user's locale.
  void* self = instance;
  LCID locale = LOCALE_USER_DEFAULT;
  std::vector<ffi_type*> types{&ffi_type_pointer};
  std::vector<void*> values{&self};
  std::size_t nextInput = 0;
  for (int p = 0; p < desc.cParams; ++p) {
    const USHORT pflags = desc.lprgelemdescParam[p].paramdesc.wParamFlags;
    if (p == retval) {
      types.push_back(&ffi_type_pointer);
      values.push_back(&retPointer);
    } else if (pflags & PARAMFLAG_FLCID) {
      types.push_back(&ffi_type_uint32);
      values.push_back(&locale);
    } else {
      types.push_back(args[nextInput]->type);
      values.push_back(args[nextInput]->address);
      ++nextInput;
    }
  }
  const bool returnsHresult = desc.elemdescFunc.tdesc.vt == VT_HRESULT;
  ffi_cif cif;
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(types.size()),
                   returnsHresult ? &ffi_type_sint32 : &ffi_type_void, types.data()) != FFI_OK) {
    return DISP_E_BADCALLEE;
  }
  if (desc.oVft < 0 || desc.oVft % static_cast<SHORT>(sizeof(void*)) != 0) {
    return DISP_E_BADCALLEE;
  }
  void** vtable = *static_cast<void***>(instance);
  auto slot = reinterpret_cast<void (*)()>(vtable[desc.oVft / static_cast<SHORT>(sizeof(void*))]);
  ffi_arg returned = 0;
  HRESULT memberResult = S_OK;
  try {
    ffi_call(&cif, slot, &returned, values.data());
    memberResult = returnsHresult ? static_cast<HRESULT>(static_cast<std::int32_t>(returned)) : S_OK;
  } catch (...) {
    memberResult = E_UNEXPECTED;
  }
  if (FAILED(memberResult)) {
    VariantClear(&ret);
    fill_exception(instance, attr.guid, memberResult, exception);
    return DISP_E_EXCEPTION;
  }
  if (retval >= 0 && retType.vt != VT_VARIANT) {
    ret.vt = retType.vt;
  }
  if (result) {
    // An out-parameter: what the caller's variant held is not read.
    *result = ret;
  } else {
    VariantClear(&ret);
  }
  return S_OK;
}

// The object CreateStdDispatch makes.
class StdDispatch final : public IDispatch {
 public:
  StdDispatch(IUnknown* outer, void* instance, ITypeInfo* info)
      : m_outer(outer ? outer : &m_inner), m_instance(instance), m_info(info) {
    m_inner.m_owner = this;
  }

  IUnknown* inner() { return &m_inner; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    return m_outer->QueryInterface(iid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return m_outer->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return m_outer->Release(); }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) {
      return E_INVALIDARG;
    }
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (!info) {
      return E_INVALIDARG;
    }
    *info = nullptr;
    if (index != 0) {
      return DISP_E_BADINDEX;
    }
    return m_info.CopyTo(info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (iid != IID_NULL) {
      return DISP_E_UNKNOWNINTERFACE;
    }
    return DispGetIDsOfNames(m_info.get(), names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* exception, UINT* argError) override {
    if (iid != IID_NULL) {
      return DISP_E_UNKNOWNINTERFACE;
    }
    return DispInvoke(m_instance, m_info.get(), id, flags, params, result, exception, argError);
  }

 private:
  struct Inner final : IUnknown {
    StdDispatch* m_owner = nullptr;
    std::atomic<ULONG> m_refs{1};
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
      if (!object) {
        return E_POINTER;
      }
      if (iid == IID_IUnknown) {
        *object = static_cast<IUnknown*>(this);
      } else if (iid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(m_owner);
      } else {
        *object = nullptr;
        return E_NOINTERFACE;
      }
      static_cast<IUnknown*>(*object)->AddRef();
      return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override {
      const ULONG left = --m_refs;
      if (left == 0) {
        delete m_owner;
      }
      return left;
    }
  };

  Inner m_inner;
  IUnknown* m_outer;
  void* m_instance;
  ComPtr<ITypeInfo> m_info;
  standin::LiveComObject m_live;
};

}  // namespace

extern "C" {

HRESULT DispInvoke(void* instance, ITypeInfo* info, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) {
  if (!instance || !info) {
    return E_INVALIDARG;
  }
  return standin::internal::com_guarded(
      [&] { return invoke(instance, info, id, flags, params, result, exception, argError); });
}

HRESULT DispGetIDsOfNames(ITypeInfo* info, OLECHAR** names, UINT count, DISPID* ids) {
  if (!info) {
    return E_INVALIDARG;
  }
  return info->GetIDsOfNames(names, count, ids);
}

HRESULT CreateStdDispatch(IUnknown* outer, void* instance, ITypeInfo* info, IUnknown** dispatch) {
  if (!dispatch) {
    return E_INVALIDARG;
  }
  *dispatch = nullptr;
  if (!instance || !info) {
    return E_INVALIDARG;
  }
  return standin::internal::com_guarded([&] {
    auto* object = new StdDispatch(outer, instance, info);
    *dispatch = object->inner();
    return S_OK;
  });
}

}  // extern "C"
