// The objects behind ITypeLib and ITypeInfo over a library the MSFT reader
// read, and the loading of a library from a file or a module's resource.
#include "com/internal/type_library_object.h"

#include "com/disp_invoke.h"
#include "com/internal/com_guard.h"
#include "com/internal/guid_text.h"
#include "com/internal/ref_count.h"
#include "com/internal/text.h"
#include "com/internal/typelib_reader.h"
#include "com/type_library.h"
#include "win32/module.h"
#include "win32/resource.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <vector>

namespace standin::internal {

// Names of a library compared as the platform compares them: without
// regard to the case of ASCII letters.
bool same_name(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char16_t x = a[i] < 0x80 ? static_cast<char16_t>(std::tolower(a[i])) : a[i];
    const char16_t y = b[i] < 0x80 ? static_cast<char16_t>(std::tolower(b[i])) : b[i];
    if (x != y) {
      return false;
    }
  }
  return true;
}

namespace {

constexpr int kDispatchSlots = 7;  // IUnknown and IDispatch

BSTR new_bstr(const std::u16string& text) { return SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); }

// A FUNCDESC with its parameter array behind it in one allocation, so
// ReleaseFuncDesc frees both from the FUNCDESC's address.
constexpr std::size_t kParamsOffset = (sizeof(FUNCDESC) + alignof(ELEMDESC) - 1) / alignof(ELEMDESC) * alignof(ELEMDESC);

FUNCDESC* new_func_desc(const FUNCDESC& desc, const std::vector<ELEMDESC>& params) {
  void* memory = ::operator new(kParamsOffset + params.size() * sizeof(ELEMDESC));
  auto* copy = new (memory) FUNCDESC(desc);
  auto* array = reinterpret_cast<ELEMDESC*>(static_cast<std::byte*>(memory) + kParamsOffset);
  std::uninitialized_copy(params.begin(), params.end(), array);
  copy->cParams = static_cast<SHORT>(params.size());
  copy->lprgelemdescParam = params.empty() ? nullptr : array;
  return copy;
}

void delete_func_desc(FUNCDESC* desc) { ::operator delete(desc); }

}  // namespace

class TypeInfoObject;

class TypeLibObject final : public ITypeLib {
 public:
  TypeLibObject(std::unique_ptr<TlbLibrary> data, std::u16string path)
      : m_data(std::move(data)), m_path(std::move(path)) {}

  const TlbLibrary& data() const { return *m_data; }
  const std::u16string& path() const { return m_path; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    const bool known = iid == IID_IUnknown || iid == IID_ITypeLib;
    return answer_query(known ? static_cast<ITypeLib*>(this) : nullptr, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return m_refs.add(); }
  ULONG STDMETHODCALLTYPE Release() override { return m_refs.release([this] { delete this; }); }

  UINT STDMETHODCALLTYPE GetTypeInfoCount() override { return static_cast<UINT>(m_data->types.size()); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoType(UINT index, TYPEKIND* kind) override {
    if (!kind) {
      return E_INVALIDARG;
    }
    if (index >= m_data->types.size()) {
      return TYPE_E_ELEMENTNOTFOUND;
    }
    *kind = m_data->types[index].kind;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) override {
    if (!info) {
      return E_INVALIDARG;
    }
    *info = nullptr;
    for (std::size_t i = 0; i < m_data->types.size(); ++i) {
      if (m_data->types[i].guid == guid) {
        return GetTypeInfo(static_cast<UINT>(i), info);
      }
    }
    return TYPE_E_ELEMENTNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE GetLibAttr(TLIBATTR** attr) override {
    if (!attr) {
      return E_INVALIDARG;
    }
    return com_guarded([&] {
      *attr = new TLIBATTR{m_data->guid, m_data->lcid, m_data->syskind, m_data->major, m_data->minor, m_data->flags};
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp** comp) override {
    if (comp) {
      *comp = nullptr;
    }
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetDocumentation(INT index, BSTR* name, BSTR* docString, DWORD* helpContext,
                                             BSTR* helpFile) override {
    if (index < -1 || (index >= 0 && static_cast<std::size_t>(index) >= m_data->types.size())) {
      return TYPE_E_ELEMENTNOTFOUND;
    }
    const bool library = index == -1;
    const TlbType* type = library ? nullptr : &m_data->types[static_cast<std::size_t>(index)];
    if (name) {
      *name = new_bstr(library ? m_data->name : type->name);
    }
    if (docString) {
      const std::u16string& doc = library ? m_data->doc : type->doc;
      *docString = doc.empty() ? nullptr : new_bstr(doc);
    }
    if (helpContext) {
      *helpContext = library ? m_data->helpContext : type->helpContext;
    }
    if (helpFile) {
      *helpFile = m_data->helpFile.empty() ? nullptr : new_bstr(m_data->helpFile);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IsName(LPOLESTR name, ULONG, BOOL* found) override {
    if (!name || !found) {
      return E_INVALIDARG;
    }
    const std::u16string_view wanted(name, ole_length(name));
    *found = FALSE;
    auto match = [&](const std::u16string& candidate) {
      if (!same_name(candidate, wanted)) {
        return false;
      }
      std::copy(candidate.begin(), candidate.end(), name);
      *found = TRUE;
      return true;
    };
    for (const TlbType& type : m_data->types) {
      if (match(type.name)) {
        return S_OK;
      }
      for (const TlbFunc& func : type.funcs) {
        if (match(func.name)) {
          return S_OK;
        }
        for (const TlbParam& param : func.params) {
          if (match(param.name)) {
            return S_OK;
          }
        }
      }
      for (const TlbVar& var : type.vars) {
        if (match(var.name)) {
          return S_OK;
        }
      }
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE FindName(LPOLESTR name, ULONG, ITypeInfo** infos, MEMBERID* ids, USHORT* found) override {
    if (!name || !infos || !ids || !found) {
      return E_INVALIDARG;
    }
    const std::u16string_view wanted(name, ole_length(name));
    const USHORT room = *found;
    USHORT count = 0;
    for (std::size_t i = 0; i < m_data->types.size() && count < room; ++i) {
      const TlbType& type = m_data->types[i];
      MEMBERID id = MEMBERID_NIL;
      bool hit = same_name(type.name, wanted);
      for (const TlbFunc& func : type.funcs) {
        if (!hit && same_name(func.name, wanted)) {
          hit = true;
          id = func.memid;
        }
      }
      for (const TlbVar& var : type.vars) {
        if (!hit && same_name(var.name, wanted)) {
          hit = true;
          id = var.memid;
        }
      }
      if (hit && SUCCEEDED(GetTypeInfo(static_cast<UINT>(i), &infos[count]))) {
        ids[count++] = id;
      }
    }
    *found = count;
    return S_OK;
  }
  void STDMETHODCALLTYPE ReleaseTLibAttr(TLIBATTR* attr) override { delete attr; }

  // A library this one imports from, loaded once and kept.
  HRESULT importedLibrary(const TlbImport& import, ITypeLib** lib);

 private:
  RefCount m_refs;
  std::unique_ptr<TlbLibrary> m_data;
  std::u16string m_path;
  std::map<std::string, ITypeLib*> m_imports;  // by library GUID text, retained
  standin::LiveComObject m_live;

 public:
  ~TypeLibObject() {
    for (auto& [guid, lib] : m_imports) {
      lib->Release();
    }
  }
};

class TypeInfoObject final : public ITypeInfo {
 public:
  TypeInfoObject(TypeLibObject* lib, std::size_t index, bool vtableSide)
      : m_lib(lib), m_index(index), m_vtableSide(vtableSide) {
    m_lib->AddRef();
  }
  ~TypeInfoObject() { m_lib->Release(); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    const bool known = iid == IID_IUnknown || iid == IID_ITypeInfo;
    return answer_query(known ? static_cast<ITypeInfo*>(this) : nullptr, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return m_refs.add(); }
  ULONG STDMETHODCALLTYPE Release() override { return m_refs.release([this] { delete this; }); }

  HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR** attr) override {
    if (!attr) {
      return E_INVALIDARG;
    }
    return com_guarded([&] {
      const TlbType& t = type();
      auto* a = new TYPEATTR{};
      a->guid = t.guid;
      a->lcid = m_lib->data().lcid;
      a->memidConstructor = MEMBERID_NIL;
      a->memidDestructor = MEMBERID_NIL;
      a->typekind = kind();
      a->cFuncs = static_cast<WORD>(t.funcs.size());
      a->cVars = static_cast<WORD>(t.vars.size());
      a->cImplTypes = static_cast<WORD>(t.impls.size());
      a->cbSizeVft = static_cast<WORD>(vtableSlots() * sizeof(void*));
      const bool isInterface = a->typekind == TKIND_INTERFACE || a->typekind == TKIND_DISPATCH;
      a->cbSizeInstance = isInterface ? sizeof(void*) : t.sizeInstance;
      a->cbAlignment = isInterface ? static_cast<WORD>(alignof(void*)) : t.alignment;
      a->wTypeFlags = t.flags;
      a->wMajorVerNum = t.major;
      a->wMinorVerNum = t.minor;
      a->tdescAlias = t.alias;
      *attr = a;
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp** comp) override {
    if (comp) {
      *comp = nullptr;
    }
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT index, FUNCDESC** desc) override {
    if (!desc) {
      return E_INVALIDARG;
    }
    *desc = nullptr;
    const TlbType& t = type();
    if (index >= t.funcs.size()) {
      return TYPE_E_ELEMENTNOTFOUND;
    }
    return com_guarded([&] {
      const TlbFunc& f = t.funcs[index];
      FUNCDESC d{};
      std::vector<ELEMDESC> params;
      d.memid = f.memid;
      d.funckind = f.funckind;
      d.invkind = f.invkind;
      d.callconv = f.callconv;
      d.oVft = static_cast<SHORT>(f.slot * static_cast<int>(sizeof(void*)));
      d.wFuncFlags = f.flags;
      d.elemdescFunc = f.ret;
      for (const TlbParam& p : f.params) {
        params.push_back(p.elem);
      }
      d.cParamsOpt = f.cParamsOpt;
      if (dispatchSideOfDual()) {
        // The dispatch side returns what the vtable side hands back through
        // its [out, retval] parameter; the HRESULT becomes the call's own.
        d.funckind = FUNC_DISPATCH;
        if (!params.empty() && (params.back().paramdesc.wParamFlags & PARAMFLAG_FRETVAL) &&
            (params.back().tdesc.vt == VT_PTR)) {
          d.elemdescFunc = ELEMDESC{};
          d.elemdescFunc.tdesc = *params.back().tdesc.lptdesc;
          params.pop_back();
        } else if (d.elemdescFunc.tdesc.vt == VT_HRESULT) {
          d.elemdescFunc = ELEMDESC{};
          d.elemdescFunc.tdesc.vt = VT_VOID;
        }
      }
      *desc = new_func_desc(d, params);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE GetVarDesc(UINT index, VARDESC** desc) override {
    if (!desc) {
      return E_INVALIDARG;
    }
    *desc = nullptr;
    const TlbType& t = type();
    if (index >= t.vars.size()) {
      return TYPE_E_ELEMENTNOTFOUND;
    }
    return com_guarded([&] {
      const TlbVar& v = t.vars[index];
      auto* block = new VARDESC{};
      VARDESC& d = *block;
      d.memid = v.memid;
      d.varkind = v.varkind;
      d.wVarFlags = v.flags;
      d.elemdescVar = v.elem;
      if (v.varkind == VAR_CONST) {
        d.lpvarValue = v.constant;
      } else {
        d.oInst = v.oInst;
      }
      *desc = block;
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE GetNames(MEMBERID id, BSTR* names, UINT maxNames, UINT* count) override {
    if (!names || !count) {
      return E_INVALIDARG;
    }
    *count = 0;
    const TlbType& t = type();
    for (const TlbFunc& f : t.funcs) {
      if (f.memid != id) {
        continue;
      }
      std::vector<const std::u16string*> all{&f.name};
      for (const TlbParam& p : f.params) {
        const bool hiddenRetval = dispatchSideOfDual() && (p.elem.paramdesc.wParamFlags & PARAMFLAG_FRETVAL);
        if (!p.name.empty() && !hiddenRetval) {
          all.push_back(&p.name);
        }
      }
      for (const std::u16string* n : all) {
        if (*count == maxNames) {
          break;
        }
        names[(*count)++] = new_bstr(*n);
      }
      return S_OK;
    }
    for (const TlbVar& v : t.vars) {
      if (v.memid == id) {
        if (maxNames > 0) {
          names[0] = new_bstr(v.name);
          *count = 1;
        }
        return S_OK;
      }
    }
    return TYPE_E_ELEMENTNOTFOUND;
  }
  HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT index, HREFTYPE* href) override {
    if (!href) {
      return E_INVALIDARG;
    }
    const TlbType& t = type();
    if (index == static_cast<UINT>(-1)) {
      if (!dispatchSideOfDual()) {
        return TYPE_E_ELEMENTNOTFOUND;
      }
      *href = static_cast<HREFTYPE>(m_index * kTypeEntrySize) | kVtableSideFlag;
      return S_OK;
    }
    if (index >= t.impls.size()) {
      return TYPE_E_ELEMENTNOTFOUND;
    }
    *href = t.impls[index].href;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT index, INT* flags) override {
    if (!flags) {
      return E_INVALIDARG;
    }
    const TlbType& t = type();
    if (index >= t.impls.size()) {
      return TYPE_E_ELEMENTNOTFOUND;
    }
    *flags = t.impls[index].flags;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override {
    if (!names || !ids || count == 0) {
      return E_INVALIDARG;
    }
    for (UINT i = 0; i < count; ++i) {
      ids[i] = MEMBERID_NIL;
    }
    if (!names[0]) {
      return E_INVALIDARG;
    }
    const std::u16string_view wanted(names[0], ole_length(names[0]));
    const TlbType& t = type();
    for (const TlbFunc& f : t.funcs) {
      if (!same_name(f.name, wanted)) {
        continue;
      }
      ids[0] = f.memid;
      HRESULT result = S_OK;
      for (UINT i = 1; i < count; ++i) {
        const std::u16string_view param(names[i] ? names[i] : u"", names[i] ? ole_length(names[i]) : 0);
        for (std::size_t p = 0; p < f.params.size(); ++p) {
          if (same_name(f.params[p].name, param)) {
            ids[i] = static_cast<MEMBERID>(p);
          }
        }
        if (ids[i] == MEMBERID_NIL) {
          result = DISP_E_UNKNOWNNAME;
        }
      }
      return result;
    }
    for (const TlbVar& v : t.vars) {
      if (same_name(v.name, wanted)) {
        ids[0] = v.memid;
        return count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
      }
    }
    // Members of the base interfaces.
    if (!t.impls.empty() && (kind() == TKIND_INTERFACE || kind() == TKIND_DISPATCH)) {
      ITypeInfo* base = nullptr;
      if (SUCCEEDED(GetRefTypeInfo(t.impls[0].href, &base))) {
        const HRESULT result = base->GetIDsOfNames(names, count, ids);
        base->Release();
        return result;
      }
    }
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT STDMETHODCALLTYPE Invoke(PVOID instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* exception, UINT* argError) override {
    return DispInvoke(instance, this, id, flags, params, result, exception, argError);
  }
  HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID id, BSTR* name, BSTR* docString, DWORD* helpContext,
                                             BSTR* helpFile) override {
    const TlbType& t = type();
    const std::u16string* memberName = nullptr;
    const std::u16string* doc = nullptr;
    DWORD context = 0;
    if (id == MEMBERID_NIL) {
      memberName = &t.name;
      doc = &t.doc;
      context = t.helpContext;
    } else {
      for (const TlbFunc& f : t.funcs) {
        if (!memberName && f.memid == id) {
          memberName = &f.name;
          doc = &f.doc;
          context = f.helpContext;
        }
      }
      for (const TlbVar& v : t.vars) {
        if (!memberName && v.memid == id) {
          memberName = &v.name;
          doc = &v.doc;
          context = v.helpContext;
        }
      }
      if (!memberName) {
        return TYPE_E_ELEMENTNOTFOUND;
      }
    }
    if (name) {
      *name = new_bstr(*memberName);
    }
    if (docString) {
      *docString = doc->empty() ? nullptr : new_bstr(*doc);
    }
    if (helpContext) {
      *helpContext = context;
    }
    if (helpFile) {
      const std::u16string& file = m_lib->data().helpFile;
      *helpFile = file.empty() ? nullptr : new_bstr(file);
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRefTypeInfo(HREFTYPE href, ITypeInfo** info) override {
    if (!info) {
      return E_INVALIDARG;
    }
    *info = nullptr;
    return com_guarded([&]() -> HRESULT {
      const TlbLibrary& lib = m_lib->data();
      if (href & 1) {
        const TlbImport* import = lib.importOf(href);
        // An import named by a GUID the file does not give (widl writes
        // one for IDispatch when a library block declares a dispatch
        // interface before it names any interface) names no type.
        if (!import || (import->byGuid && import->typeGuid == GUID_NULL)) {
          return TYPE_E_ELEMENTNOTFOUND;
        }
        ITypeLib* other = nullptr;
        const HRESULT loaded = m_lib->importedLibrary(*import, &other);
        if (FAILED(loaded)) {
          return loaded;
        }
        const HRESULT found = import->byGuid ? other->GetTypeInfoOfGuid(import->typeGuid, info)
                                             : other->GetTypeInfo(import->index, info);
        other->Release();
        return found;
      }
      const bool vtableSide = (href & kVtableSideFlag) != 0;
      const int index = lib.typeIndexOf(href & ~kVtableSideFlag);
      if (index < 0) {
        return TYPE_E_ELEMENTNOTFOUND;
      }
      if (vtableSide && !is_dual(lib.types[static_cast<std::size_t>(index)])) {
        return TYPE_E_ELEMENTNOTFOUND;
      }
      *info = new TypeInfoObject(m_lib, static_cast<std::size_t>(index), vtableSide);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE AddressOfMember(MEMBERID, INVOKEKIND, PVOID* address) override {
    if (address) {
      *address = nullptr;
    }
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, PVOID* object) override {
    if (object) {
      *object = nullptr;
    }
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetMops(MEMBERID, BSTR* mops) override {
    if (mops) {
      *mops = nullptr;
    }
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetContainingTypeLib(ITypeLib** lib, UINT* index) override {
    if (lib) {
      *lib = m_lib;
      m_lib->AddRef();
    }
    if (index) {
      *index = static_cast<UINT>(m_index);
    }
    return S_OK;
  }
  void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR* attr) override { delete attr; }
  void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC* desc) override {
    delete_func_desc(desc);
  }
  void STDMETHODCALLTYPE ReleaseVarDesc(VARDESC* desc) override { delete desc; }

  static bool is_dual(const TlbType& t) { return t.kind == TKIND_DISPATCH && (t.flags & TYPEFLAG_FDUAL); }

 private:
  const TlbType& type() const { return m_lib->data().types[m_index]; }
  bool dispatchSideOfDual() const { return !m_vtableSide && is_dual(type()); }
  TYPEKIND kind() const { return m_vtableSide ? TKIND_INTERFACE : type().kind; }
  int vtableSlots() const {
    const TlbType& t = type();
    if (kind() == TKIND_DISPATCH) {
      return kDispatchSlots;
    }
    if (kind() != TKIND_INTERFACE) {
      return 0;
    }
    int slots = t.vftSlots;
    for (const TlbFunc& f : t.funcs) {
      slots = std::max(slots, f.slot + 1);
    }
    return slots;
  }

  RefCount m_refs;
  TypeLibObject* m_lib;
  std::size_t m_index;
  bool m_vtableSide;
  standin::LiveComObject m_live;
};

HRESULT TypeLibObject::GetTypeInfo(UINT index, ITypeInfo** info) {
  if (!info) {
    return E_INVALIDARG;
  }
  *info = nullptr;
  if (index >= m_data->types.size()) {
    return TYPE_E_ELEMENTNOTFOUND;
  }
  return com_guarded([&] {
    *info = new TypeInfoObject(this, index, false);
    return S_OK;
  });
}

namespace {

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The folder of the platform's own libraries, where its stdole2.tlb lies.
std::string platform_folder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LoadTypeLibEx), &info) == 0 || !info.dli_fname) {
    return {};
  }
  return folder_of(info.dli_fname);
}

bool read_file(const std::string& path, std::vector<std::byte>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return false;
  }
  std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    return false;
  }
  bytes->resize(data.size());
  std::copy(data.begin(), data.end(), reinterpret_cast<char*>(bytes->data()));
  return true;
}

// The bytes of a type library at `path`: the file itself, or the TYPELIB
// resource `resource` of the module there.
HRESULT library_bytes(const std::string& path, WORD resource, std::vector<std::byte>* bytes) {
  std::vector<std::byte> file;
  if (!read_file(path, &file)) {
    return TYPE_E_CANTLOADLIBRARY;
  }
  if (file.size() >= 4 && std::memcmp(file.data(), "MSFT", 4) == 0) {
    if (resource != 1) {
      return TYPE_E_CANTLOADLIBRARY;
    }
    *bytes = std::move(file);
    return S_OK;
  }
  if (file.size() < 4 || std::memcmp(file.data(), "\x7F" "ELF", 4) != 0) {
    return TYPE_E_UNSUPFORMAT;
  }
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    return TYPE_E_CANTLOADLIBRARY;
  }
  HRESULT result = TYPE_E_CANTLOADLIBRARY;
  if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(resource), "TYPELIB")) {
    const auto* data = static_cast<const std::byte*>(LockResource(LoadResource(module, found)));
    const DWORD size = SizeofResource(module, found);
    if (data) {
      bytes->assign(data, data + size);
      result = S_OK;
    }
  }
  FreeLibrary(module);
  return result;
}

bool file_exists(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return static_cast<bool>(in);
}

}  // namespace

HRESULT load_path(const std::u16string& file, const std::string& extraFolder, ITypeLib** lib) {
  std::string path = utf16_to_ansi(file);
  WORD resource = 1;
  // "module\N" (or "/N") names resource N, when the whole is not a file.
  const std::size_t separator = path.find_last_of("\\/");
  if (separator != std::string::npos && separator + 1 < path.size() &&
      path.find_first_not_of("0123456789", separator + 1) == std::string::npos && !file_exists(path) &&
      path.size() - separator - 1 <= 5) {
    const unsigned long number = std::stoul(path.substr(separator + 1));
    if (number == 0 || number > 0xFFFF) {
      return TYPE_E_CANTLOADLIBRARY;
    }
    resource = static_cast<WORD>(number);
    path.resize(separator);
  }
  if (path.find('/') == std::string::npos && !file_exists(path)) {
    for (const std::string& folder : {extraFolder, platform_folder()}) {
      if (!folder.empty() && file_exists(folder + path)) {
        path = folder + path;
        break;
      }
    }
  }
  std::vector<std::byte> bytes;
  const HRESULT read = library_bytes(path, resource, &bytes);
  if (FAILED(read)) {
    return read;
  }
  return create_type_library(bytes, ansi_to_utf16(path), lib);
}

HRESULT TypeLibObject::importedLibrary(const TlbImport& import, ITypeLib** lib) {
  const std::string key = guid_to_ascii(import.libGuid);
  auto found = m_imports.find(key);
  if (found == m_imports.end()) {
    ITypeLib* loaded = nullptr;
    HRESULT result = LoadRegTypeLib(import.libGuid, import.major, import.minor, import.lcid, &loaded);
    if (FAILED(result)) {
      result = load_path(ansi_to_utf16(import.fileName), folder_of(utf16_to_ansi(m_path)), &loaded);
    }
    if (FAILED(result)) {
      return TYPE_E_CANTLOADLIBRARY;
    }
    found = m_imports.emplace(key, loaded).first;
  }
  *lib = found->second;
  (*lib)->AddRef();
  return S_OK;
}

HRESULT create_type_library(std::span<const std::byte> bytes, const std::u16string& path, ITypeLib** lib) {
  return com_guarded([&]() -> HRESULT {
    auto data = std::make_unique<TlbLibrary>();
    const HRESULT read = read_type_library(bytes, data.get());
    if (FAILED(read)) {
      return read;
    }
    *lib = new TypeLibObject(std::move(data), path);
    return S_OK;
  });
}

std::u16string type_library_path(ITypeLib* lib) {
  auto* object = dynamic_cast<TypeLibObject*>(lib);
  return object ? object->path() : std::u16string();
}

}  // namespace standin::internal

