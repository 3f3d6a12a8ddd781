// The COM bridge: vlax-create-object and its kin, late-bound property and
// method calls through IDispatch, variants, and vl-catch-all-apply.
//
// Status: every call is late-bound (GetIDsOfNames, then Invoke), and
// results come back as LISP values by their VARIANT type. Type information,
// when the object gives it, names the object's interface, makes the answer
// of a member declared as VARIANT a variant (as the host does), and tells
// vlax-property-available-p and vlax-method-applicable-p what a member is;
// without it every answer is a LISP value, and those two probe: a
// property answers a get (and, to check modification, a put with no value
// refused with another code than DISP_E_MEMBERNOTFOUND), and a known name
// that answers no get is taken for a method. There is no running-object
// table: vlax-get-or-create-object always creates. Safearrays are not
// provided.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cad/ed/lisp/internal/com_type_info.h"
#include "cad/ed/lisp/internal/com_values.h"
#include "cad/ed/lisp/internal/interpreter.h"
#include "cad/ed/lisp/internal/printer.h"

namespace standin::internal::lisp {
namespace {

Result bad_object(const Value& value) { return bad_argument_type("VLA-OBJECT", value); }
Result released() { return Result::error("Automation Error. Object was released"); }

// The member name a symbol or a string gives.
bool member_name(const Value& value, std::string& name) {
  if (value.kind() == ValueKind::kSymbol && !value.isNil()) {
    name = value.symbol()->name;
    return true;
  }
  if (value.kind() == ValueKind::kString) {
    name = value.string();
    return true;
  }
  return false;
}

// The EXCEPINFO of one call, its strings freed when it goes.
struct Exception {
  EXCEPINFO info{};
  Exception() = default;
  Exception(const Exception&) = delete;
  Exception& operator=(const Exception&) = delete;
  ~Exception() {
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
  }
  // A server may leave the texts to be filled in on demand.
  void fillIn() {
    if (info.pfnDeferredFillIn != nullptr) {
      auto fill = info.pfnDeferredFillIn;
      info.pfnDeferredFillIn = nullptr;
      fill(&info);
    }
  }
};

// Owns the arguments of one call, last argument first as Invoke takes them.
class ArgumentList {
 public:
  ArgumentList() = default;
  ArgumentList(const ArgumentList&) = delete;
  ArgumentList& operator=(const ArgumentList&) = delete;
  ~ArgumentList() {
    for (VARIANT& v : m_values) VariantClear(&v);
  }
  Result fill(Interpreter& lisp, Arguments args) {
    m_values.reserve(args.size());
    for (auto it = args.rbegin(); it != args.rend(); ++it) {
      UniqueVariant v;
      if (Result r = value_to_variant(lisp, *it, v); !r.ok()) return r;
      m_values.push_back(v.release());
    }
    return Value();
  }
  VARIANT* data() { return m_values.empty() ? nullptr : m_values.data(); }
  UINT size() const { return static_cast<UINT>(m_values.size()); }

 private:
  std::vector<VARIANT> m_values;
};

// The object argument, not released.
Result live_object(const Value& value, IDispatch*& dispatch) {
  AutomationObject* object = as_object(value);
  if (object == nullptr) return bad_object(value);
  if (!object->dispatch) return released();
  dispatch = object->dispatch.get();
  return Value();
}

HRESULT find_member(IDispatch* dispatch, const std::string& name, DISPID& id) {
  std::u16string wide = wide_from_ansi(name);
  LPOLESTR names[] = {wide.data()};
  id = DISPID_UNKNOWN;
  return dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
}

Result unknown_name(const std::string& name) {
  return Result::error("ActiveX Server returned the error: unknown name: " + name);
}

// One late-bound call: (object name args...) as flags says; a put takes its
// value as the last argument.
Result call(Interpreter& lisp, Arguments args, WORD flags) {
  IDispatch* dispatch = nullptr;
  if (Result r = live_object(args[0], dispatch); !r.ok()) return r;
  std::string name;
  if (!member_name(args[1], name)) return bad_argument_type("(or stringp symbolp)", args[1]);
  DISPID id = DISPID_UNKNOWN;
  if (const HRESULT hr = find_member(dispatch, name, id); FAILED(hr)) {
    if (hr == DISP_E_UNKNOWNNAME) return unknown_name(name);
    return Result::error(automation_error(hr, nullptr));
  }
  ArgumentList list;
  if (Result r = list.fill(lisp, args.subspan(2)); !r.ok()) return r;
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{list.data(), nullptr, list.size(), 0};
  if (flags == DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  UniqueVariant result;
  Exception exception;
  UINT argError = 0;
  const HRESULT hr = dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                      flags == DISPATCH_PROPERTYPUT ? nullptr : result.get(), &exception.info,
                                      &argError);
  if (FAILED(hr)) {
    if (hr == DISP_E_EXCEPTION) exception.fillIn();
    return Result::error(automation_error(hr, &exception.info));
  }
  if (flags == DISPATCH_PROPERTYPUT) return Value();
  if (MemberKinds kinds; member_kinds(dispatch, id, kinds) &&
                         (flags == DISPATCH_METHOD ? kinds.methodAnswersVariant : kinds.getAnswersVariant))
    return make_variant(std::move(result));
  return variant_to_value(lisp, *result.get());
}

// Asks member `id` with no arguments, as `flags` says; the answer only.
HRESULT probe(IDispatch* dispatch, DISPID id, WORD flags) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  UniqueVariant result;
  Exception exception;
  UINT argError = 0;
  return dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &none,
                          flags == DISPATCH_PROPERTYGET ? result.get() : nullptr, &exception.info, &argError);
}

Result fn_load_com(Interpreter&, Arguments) { return Value(); }

// (vlax-create-object progid): a new object of the class, nil when the
// class is not registered or will not make one.
Result fn_create_object(Interpreter& lisp, Arguments args) {
  if (args[0].kind() != ValueKind::kString) return bad_argument_type("stringp", args[0]);
  if (!lisp.limits().hostEffects) return Value();
  const std::u16string progId = wide_from_ansi(args[0].string());
  CLSID clsid{};
  if (progId.empty() || FAILED(CLSIDFromProgID(progId.c_str(), &clsid))) return Value();
  ComPtr<IDispatch> dispatch;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, dispatch.put_void())))
    return Value();
  return make_object(std::move(dispatch));
}

// (vlax-release-object obj): drops the reference every copy of the value
// shares; the count Release gave, nil when it was released already.
Result fn_release_object(Interpreter&, Arguments args) {
  AutomationObject* object = as_object(args[0]);
  if (object == nullptr) return bad_object(args[0]);
  IDispatch* dispatch = object->dispatch.release();
  if (dispatch == nullptr) return Value();
  return Value::integer(static_cast<std::int32_t>(dispatch->Release()));
}

Result fn_object_released_p(Interpreter& lisp, Arguments args) {
  AutomationObject* object = as_object(args[0]);
  if (object == nullptr) return bad_object(args[0]);
  return lisp.truth(!object->dispatch);
}

Result fn_get_property(Interpreter& lisp, Arguments args) { return call(lisp, args, DISPATCH_PROPERTYGET); }

// (vlax-put-property obj name value): nil.
Result fn_put_property(Interpreter& lisp, Arguments args) { return call(lisp, args, DISPATCH_PROPERTYPUT); }

Result fn_invoke_method(Interpreter& lisp, Arguments args) { return call(lisp, args, DISPATCH_METHOD); }

// Whether the name is a member of the object; `id` its id.
Result known_member(const Value& object, const Value& nameValue, IDispatch*& dispatch, DISPID& id, bool& known) {
  if (Result r = live_object(object, dispatch); !r.ok()) return r;
  std::string name;
  if (!member_name(nameValue, name)) return bad_argument_type("(or stringp symbolp)", nameValue);
  known = SUCCEEDED(find_member(dispatch, name, id));
  return Value();
}

// (vlax-property-available-p obj name [check-modify]).
Result fn_property_available_p(Interpreter& lisp, Arguments args) {
  IDispatch* dispatch = nullptr;
  DISPID id = DISPID_UNKNOWN;
  bool known = false;
  if (Result r = known_member(args[0], args[1], dispatch, id, known); !r.ok()) return r;
  if (!known) return Value();
  const bool checkModify = args.size() == 3 && !args[2].isNil();
  // Probing would call a method that DispInvoke lets a get reach.
  if (MemberKinds kinds; member_kinds(dispatch, id, kinds))
    return lisp.truth(kinds.readable && (!checkModify || kinds.writable));
  if (probe(dispatch, id, DISPATCH_PROPERTYGET) == DISP_E_MEMBERNOTFOUND) return Value();
  if (checkModify && probe(dispatch, id, DISPATCH_PROPERTYPUT) == DISP_E_MEMBERNOTFOUND) return Value();
  return lisp.truth(true);
}

// (vlax-method-applicable-p obj name).
Result fn_method_applicable_p(Interpreter& lisp, Arguments args) {
  IDispatch* dispatch = nullptr;
  DISPID id = DISPID_UNKNOWN;
  bool known = false;
  if (Result r = known_member(args[0], args[1], dispatch, id, known); !r.ok()) return r;
  if (!known) return Value();
  if (MemberKinds kinds; member_kinds(dispatch, id, kinds)) return lisp.truth(kinds.method);
  return lisp.truth(probe(dispatch, id, DISPATCH_PROPERTYGET) == DISP_E_MEMBERNOTFOUND);
}

// (vlax-make-variant [value [type]]): the type by the value when none is
// given (nil makes an empty variant).
Result fn_make_variant(Interpreter& lisp, Arguments args) {
  UniqueVariant variant;
  if (!args.empty() && !args[0].isNil())
    if (Result r = value_to_variant(lisp, args[0], variant); !r.ok()) return r;
  if (args.size() == 2 && !args[1].isNil()) {
    if (args[1].kind() != ValueKind::kInteger) return bad_argument_type("fixnump:", args[1]);
    const auto type = static_cast<VARTYPE>(args[1].integer());
    if (args[1].integer() < 0 || args[1].integer() > 0xffff ||
        FAILED(VariantChangeType(variant.get(), variant.get(), 0, type)))
      return Result::error("lisp value has no coercion to VARIANT with this type: " + print_readable(args[0]));
  }
  return make_variant(std::move(variant));
}

Result variant_argument(const Value& value, const VARIANT*& variant) {
  variant = as_variant(value);
  if (variant == nullptr) return bad_argument_type("variantp", value);
  return Value();
}

Result fn_variant_value(Interpreter& lisp, Arguments args) {
  const VARIANT* variant = nullptr;
  if (Result r = variant_argument(args[0], variant); !r.ok()) return r;
  return variant_to_value(lisp, *variant);
}

Result fn_variant_type(Interpreter&, Arguments args) {
  const VARIANT* variant = nullptr;
  if (Result r = variant_argument(args[0], variant); !r.ok()) return r;
  return Value::integer(variant->vt);
}

// (vlax-variant-change-type var type): a new variant, nil when the value
// does not convert.
Result fn_variant_change_type(Interpreter&, Arguments args) {
  const VARIANT* variant = nullptr;
  if (Result r = variant_argument(args[0], variant); !r.ok()) return r;
  if (args[1].kind() != ValueKind::kInteger) return bad_argument_type("fixnump:", args[1]);
  if (args[1].integer() < 0 || args[1].integer() > 0xffff) return Value();
  UniqueVariant changed;
  if (FAILED(VariantChangeType(changed.get(), variant, 0, static_cast<VARTYPE>(args[1].integer())))) return Value();
  return make_variant(std::move(changed));
}

// (vl-catch-all-apply function list): apply's value, or the error it
// raised as an object instead of ending the evaluation.
Result fn_catch_all_apply(Interpreter& lisp, Arguments args) {
  Value apply;
  for (const Builtin& builtin : form_builtins())
    if (std::string_view(builtin.name) == "APPLY") apply = Value::builtin(&builtin);
  Result r = lisp.apply(apply, args);
  if (r.ok()) return r;
  return make_caught_error(r.error());
}

Result fn_catch_all_error_p(Interpreter& lisp, Arguments args) {
  return lisp.truth(as_caught_error(args[0]) != nullptr);
}

Result fn_catch_all_error_message(Interpreter&, Arguments args) {
  const CaughtError* error = as_caught_error(args[0]);
  if (error == nullptr) return bad_argument_type("vl-catch-all-apply-error-p", args[0]);
  return Value::string(error->message);
}

constexpr Builtin kCom[] = {
    {"VL-LOAD-COM", fn_load_com, nullptr, 0, 0},
    {"VLAX-CREATE-OBJECT", fn_create_object, nullptr, 1, 1},
    {"VLAX-GET-OR-CREATE-OBJECT", fn_create_object, nullptr, 1, 1},
    {"VLAX-RELEASE-OBJECT", fn_release_object, nullptr, 1, 1},
    {"VLAX-OBJECT-RELEASED-P", fn_object_released_p, nullptr, 1, 1},
    {"VLAX-GET-PROPERTY", fn_get_property, nullptr, 2, -1},
    {"VLAX-PUT-PROPERTY", fn_put_property, nullptr, 3, -1},
    {"VLAX-INVOKE-METHOD", fn_invoke_method, nullptr, 2, -1},
    {"VLAX-PROPERTY-AVAILABLE-P", fn_property_available_p, nullptr, 2, 3},
    {"VLAX-METHOD-APPLICABLE-P", fn_method_applicable_p, nullptr, 2, 2},
    {"VLAX-MAKE-VARIANT", fn_make_variant, nullptr, 0, 2},
    {"VLAX-VARIANT-VALUE", fn_variant_value, nullptr, 1, 1},
    {"VLAX-VARIANT-TYPE", fn_variant_type, nullptr, 1, 1},
    {"VLAX-VARIANT-CHANGE-TYPE", fn_variant_change_type, nullptr, 2, 2},
    {"VL-CATCH-ALL-APPLY", fn_catch_all_apply, nullptr, 2, 2},
    {"VL-CATCH-ALL-ERROR-P", fn_catch_all_error_p, nullptr, 1, 1},
    {"VL-CATCH-ALL-ERROR-MESSAGE", fn_catch_all_error_message, nullptr, 1, 1},
};

// The variant type codes under the names the host gives them.
struct TypeConstant {
  const char* name;
  std::int32_t type;
};
constexpr TypeConstant kTypeConstants[] = {
    {"VLAX-VBEMPTY", VT_EMPTY},     {"VLAX-VBNULL", VT_NULL},     {"VLAX-VBINTEGER", VT_I2},
    {"VLAX-VBLONG", VT_I4},         {"VLAX-VBSINGLE", VT_R4},     {"VLAX-VBDOUBLE", VT_R8},
    {"VLAX-VBSTRING", VT_BSTR},     {"VLAX-VBOBJECT", VT_DISPATCH}, {"VLAX-VBBOOLEAN", VT_BOOL},
    {"VLAX-VBVARIANT", VT_VARIANT}, {"VLAX-VBARRAY", VT_ARRAY},
};

}  // namespace

std::span<const Builtin> com_builtins() { return kCom; }

void define_com_symbols(SymbolTable& symbols) {
  // The keywords evaluate to themselves and cannot be set.
  for (const char* name : {":VLAX-TRUE", ":VLAX-FALSE", ":VLAX-NULL"}) {
    Symbol* symbol = symbols.intern(name);
    symbol->value = Value::symbol(symbol);
    symbol->constant = true;
  }
  for (const TypeConstant& constant : kTypeConstants)
    symbols.intern(constant.name)->value = Value::integer(constant.type);
}

}  // namespace standin::internal::lisp
