// Reading type information: the object's first type description, walked
// with its base interfaces; every description handed out goes back to the
// type information that gave it.
#include "cad/ed/lisp/internal/com_type_info.h"

#include "cad/ed/lisp/internal/com_values.h"
#include "com/type_info.h"

namespace standin::internal::lisp {
namespace {

// Bases deeper than this are not followed (a malformed library may loop).
constexpr int kMaxBaseDepth = 16;

class TypeAttribute {
 public:
  explicit TypeAttribute(ITypeInfo* info) : m_info(info) {
    if (FAILED(info->GetTypeAttr(&m_attr))) m_attr = nullptr;
  }
  TypeAttribute(const TypeAttribute&) = delete;
  TypeAttribute& operator=(const TypeAttribute&) = delete;
  ~TypeAttribute() {
    if (m_attr != nullptr) m_info->ReleaseTypeAttr(m_attr);
  }
  const TYPEATTR* get() const { return m_attr; }

 private:
  ITypeInfo* m_info;
  TYPEATTR* m_attr = nullptr;
};

ComPtr<ITypeInfo> type_info_of(IDispatch* dispatch) {
  UINT count = 0;
  ComPtr<ITypeInfo> info;
  if (FAILED(dispatch->GetTypeInfoCount(&count)) || count == 0) return info;
  if (FAILED(dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put()))) info.reset();
  return info;
}

void add_kinds(ITypeInfo* info, DISPID id, MemberKinds& kinds, int depth) {
  TypeAttribute attr(info);
  if (attr.get() == nullptr) return;
  for (UINT i = 0; i < attr.get()->cFuncs; ++i) {
    FUNCDESC* desc = nullptr;
    if (FAILED(info->GetFuncDesc(i, &desc)) || desc == nullptr) continue;
    if (desc->memid == id) {
      const bool variant = desc->elemdescFunc.tdesc.vt == VT_VARIANT;
      kinds.readable |= desc->invkind == INVOKE_PROPERTYGET;
      kinds.writable |= desc->invkind == INVOKE_PROPERTYPUT || desc->invkind == INVOKE_PROPERTYPUTREF;
      kinds.method |= desc->invkind == INVOKE_FUNC;
      kinds.getAnswersVariant |= desc->invkind == INVOKE_PROPERTYGET && variant;
      kinds.methodAnswersVariant |= desc->invkind == INVOKE_FUNC && variant;
    }
    info->ReleaseFuncDesc(desc);
  }
  // A dispatch interface may declare properties as variables.
  for (UINT i = 0; i < attr.get()->cVars; ++i) {
    VARDESC* desc = nullptr;
    if (FAILED(info->GetVarDesc(i, &desc)) || desc == nullptr) continue;
    if (desc->memid == id) {
      kinds.readable = true;
      kinds.writable |= (desc->wVarFlags & VARFLAG_FREADONLY) == 0;
      kinds.getAnswersVariant |= desc->elemdescVar.tdesc.vt == VT_VARIANT;
    }
    info->ReleaseVarDesc(desc);
  }
  if (depth >= kMaxBaseDepth) return;
  for (UINT i = 0; i < attr.get()->cImplTypes; ++i) {
    HREFTYPE href = 0;
    ComPtr<ITypeInfo> base;
    if (SUCCEEDED(info->GetRefTypeOfImplType(i, &href)) && SUCCEEDED(info->GetRefTypeInfo(href, base.put())))
      add_kinds(base.get(), id, kinds, depth + 1);
  }
}

}  // namespace

std::string interface_name(IDispatch* dispatch) {
  ComPtr<ITypeInfo> info = type_info_of(dispatch);
  if (!info) return {};
  UniqueBstr name;
  if (FAILED(info->GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr))) return {};
  return ansi_from_wide(name.view());
}

bool member_kinds(IDispatch* dispatch, DISPID id, MemberKinds& kinds) {
  ComPtr<ITypeInfo> info = type_info_of(dispatch);
  if (!info) return false;
  MemberKinds found;
  add_kinds(info.get(), id, found, 0);
  kinds = found;
  return true;
}

}  // namespace standin::internal::lisp
