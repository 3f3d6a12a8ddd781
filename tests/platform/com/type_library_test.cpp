// Type libraries compiled from IDL by widl: read back through ITypeLib and
// ITypeInfo (names, ids, kinds, parameter types, help strings, both sides
// of a dual interface, imports of stdole2.tlb), refused when damaged, and
// registered and found again through the registry.
#include "com/type_library.h"

#include "com/bstr.h"
#include "com/com_ptr.h"
#include "com/guid.h"
#include "platform/com/registry_dump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using standin::ComPtr;

constexpr GUID kLibId = {0x5B0F3C21, 0x7E44, 0x4C8B, {0xA2, 0xD6, 0x31, 0xC0, 0xE9, 0xA4, 0xF7, 0x00}};
constexpr GUID kCalculatorClass = {0x5B0F3C21, 0x7E44, 0x4C8B, {0xA2, 0xD6, 0x31, 0xC0, 0xE9, 0xA4, 0xF7, 0x04}};
constexpr GUID kICalculator = {0x5B0F3C21, 0x7E44, 0x4C8B, {0xA2, 0xD6, 0x31, 0xC0, 0xE9, 0xA4, 0xF7, 0x02}};
constexpr GUID kEvents = {0x5B0F3C21, 0x7E44, 0x4C8B, {0xA2, 0xD6, 0x31, 0xC0, 0xE9, 0xA4, 0xF7, 0x03}};
constexpr GUID kMode = {0x5B0F3C21, 0x7E44, 0x4C8B, {0xA2, 0xD6, 0x31, 0xC0, 0xE9, 0xA4, 0xF7, 0x01}};

const std::u16string kModule = u"" COM_CALCULATOR_MODULE;
const std::u16string kTlbFile = u"" COM_CALCULATOR_TYPELIB;

std::string text(BSTR value) {
  std::string out;
  for (const OLECHAR* c = value; c && *c; ++c) {
    out += static_cast<char>(*c);
  }
  SysFreeString(value);
  return out;
}

ComPtr<ITypeLib> Load(const std::u16string& path = kModule) {
  ComPtr<ITypeLib> lib;
  EXPECT_EQ(LoadTypeLib(path.c_str(), lib.put()), S_OK);
  return lib;
}

ComPtr<ITypeInfo> Info(ITypeLib* lib, REFGUID guid) {
  ComPtr<ITypeInfo> info;
  EXPECT_EQ(lib->GetTypeInfoOfGuid(guid, info.put()), S_OK);
  return info;
}

ComPtr<ITypeInfo> VtableSide(ITypeInfo* dispatchSide) {
  HREFTYPE href = 0;
  EXPECT_EQ(dispatchSide->GetRefTypeOfImplType(static_cast<UINT>(-1), &href), S_OK);
  ComPtr<ITypeInfo> side;
  EXPECT_EQ(dispatchSide->GetRefTypeInfo(href, side.put()), S_OK);
  return side;
}

std::string TypeName(ITypeInfo* info) {
  BSTR name = nullptr;
  EXPECT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
  return text(name);
}

// A parameter or result type as IDL writes it: "BSTR*", "IFontDisp**".
std::string TypeText(ITypeInfo* info, const TYPEDESC& desc) {
  switch (desc.vt) {
    case VT_PTR:
      return TypeText(info, *desc.lptdesc) + "*";
    case VT_USERDEFINED: {
      ComPtr<ITypeInfo> ref;
      if (FAILED(info->GetRefTypeInfo(desc.hreftype, ref.put()))) {
        return "<unresolved>";
      }
      return TypeName(ref.get());
    }
    case VT_BSTR:
      return "BSTR";
    case VT_I4:
      return "LONG";
    case VT_I2:
      return "SHORT";
    case VT_R8:
      return "DOUBLE";
    case VT_BOOL:
      return "VARIANT_BOOL";
    case VT_VARIANT:
      return "VARIANT";
    case VT_DISPATCH:
      return "IDispatch*";
    case VT_UNKNOWN:
      return "IUnknown*";
    case VT_HRESULT:
      return "HRESULT";
    case VT_VOID:
      return "void";
    default:
      return "vt" + std::to_string(desc.vt);
  }
}

// "Name(in LONG value, out retval LONG* result) -> HRESULT" of one member.
std::string Signature(ITypeInfo* info, UINT index) {
  FUNCDESC* desc = nullptr;
  EXPECT_EQ(info->GetFuncDesc(index, &desc), S_OK);
  BSTR names[8] = {};
  UINT count = 0;
  EXPECT_EQ(info->GetNames(desc->memid, names, 8, &count), S_OK);
  std::vector<std::string> texts;
  for (UINT i = 0; i < count; ++i) {
    texts.push_back(text(names[i]));
  }
  std::string out = texts[0] + "(";
  for (SHORT p = 0; p < desc->cParams; ++p) {
    const ELEMDESC& elem = desc->lprgelemdescParam[p];
    const USHORT flags = elem.paramdesc.wParamFlags;
    out += p ? ", " : "";
    out += (flags & PARAMFLAG_FIN) ? "in " : "";
    out += (flags & PARAMFLAG_FOUT) ? "out " : "";
    out += (flags & PARAMFLAG_FOPT) ? "optional " : "";
    out += (flags & PARAMFLAG_FRETVAL) ? "retval " : "";
    out += TypeText(info, elem.tdesc);
    // A put's value has no name (the names are the get's).
    if (desc->invkind != INVOKE_PROPERTYPUT && static_cast<UINT>(p) + 1 < count) {
      out += " " + texts[static_cast<std::size_t>(p) + 1];
    }
  }
  out += ") -> " + TypeText(info, desc->elemdescFunc.tdesc);
  info->ReleaseFuncDesc(desc);
  return out;
}

TEST(TypeLibrary, ReadsTheLibraryAndItsTypes) {
  for (const std::u16string& path : {kModule, kModule + u"/1", kTlbFile}) {
    SCOPED_TRACE(std::string(path.begin(), path.end()));
    ComPtr<ITypeLib> lib = Load(path);
    ASSERT_TRUE(lib);
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, kLibId);
    EXPECT_EQ(attr->wMajorVerNum, 2);
    EXPECT_EQ(attr->wMinorVerNum, 1);
    EXPECT_EQ(attr->syskind, SYS_WIN32);
    EXPECT_EQ(attr->lcid, 0x409u);  // the compiler's default locale
    lib->ReleaseTLibAttr(attr);
    BSTR name = nullptr;
    BSTR doc = nullptr;
    ASSERT_EQ(lib->GetDocumentation(-1, &name, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(text(name), "CalculatorLib");
    EXPECT_EQ(text(doc), "Calculator 2.1 Type Library");

    struct Case {
      const char* name;
      GUID guid;
      TYPEKIND kind;
      WORD flags;
      const char* doc;
    };
    const Case kCases[] = {
        {"Calculator", kCalculatorClass, TKIND_COCLASS, TYPEFLAG_FCANCREATE, "Calculator Class"},
        {"ICalculator", kICalculator, TKIND_DISPATCH,
         TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE,
         "Test ICalculator Interface"},
        {"CalculatorMode", kMode, TKIND_ENUM, 0, "How results are rounded"},
        {"_ICalculatorEvents", kEvents, TKIND_DISPATCH, TYPEFLAG_FDISPATCHABLE, "_ICalculatorEvents Interface"},
    };
    ASSERT_EQ(lib->GetTypeInfoCount(), std::size(kCases));
    for (UINT i = 0; i < std::size(kCases); ++i) {
      const Case& row = kCases[i];
      SCOPED_TRACE(row.name);
      ComPtr<ITypeInfo> info;
      ASSERT_EQ(lib->GetTypeInfo(i, info.put()), S_OK);
      TYPEATTR* type = nullptr;
      ASSERT_EQ(info->GetTypeAttr(&type), S_OK);
      EXPECT_EQ(type->guid, row.guid);
      EXPECT_EQ(type->typekind, row.kind);
      EXPECT_EQ(type->wTypeFlags, row.flags);
      info->ReleaseTypeAttr(type);
      BSTR typeName = nullptr;
      BSTR typeDoc = nullptr;
      ASSERT_EQ(lib->GetDocumentation(static_cast<INT>(i), &typeName, &typeDoc, nullptr, nullptr), S_OK);
      EXPECT_EQ(text(typeName), row.name);
      EXPECT_EQ(text(typeDoc), row.doc);
      ComPtr<ITypeInfo> byGuid = Info(lib.get(), row.guid);
      EXPECT_EQ(TypeName(byGuid.get()), row.name);
    }
    ComPtr<ITypeInfo> none;
    EXPECT_EQ(lib->GetTypeInfoOfGuid(IID_IUnknown, none.put()), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_EQ(lib->GetTypeInfo(4, none.put()), TYPE_E_ELEMENTNOTFOUND);
    EXPECT_FALSE(none);
  }
}

// Each member with its id, kind and types, on the vtable side (as the IDL
// declares it) and on the dispatch side (the retval as the result).
TEST(TypeLibrary, DescribesBothSidesOfADualInterface) {
  ComPtr<ITypeLib> lib = Load();
  ComPtr<ITypeInfo> dispatch = Info(lib.get(), kICalculator);
  ComPtr<ITypeInfo> vtable = VtableSide(dispatch.get());
  struct Case {
    MEMBERID id;
    INVOKEKIND kind;
    int slot;  // after IUnknown and IDispatch
    const char* vtableSide;
    const char* dispatchSide;
    const char* doc;
  };
  const Case kCases[] = {
      {1, INVOKE_PROPERTYGET, 0, "Caption(out retval BSTR* pVal) -> HRESULT", "Caption() -> BSTR", "Display caption"},
      {1, INVOKE_PROPERTYPUT, 1, "Caption(in BSTR) -> HRESULT", "Caption(in BSTR) -> void", "Display caption"},
      {2, INVOKE_PROPERTYGET, 2, "Total(out retval LONG* pVal) -> HRESULT", "Total() -> LONG", "Running total"},
      {3, INVOKE_FUNC, 4, "Add(in LONG value, out retval LONG* result) -> HRESULT", "Add(in LONG value) -> LONG",
       "Adds to the total"},
      {4, INVOKE_FUNC, 5, "Scale(in DOUBLE factor, in SHORT digits, out retval DOUBLE* result) -> HRESULT",
       "Scale(in DOUBLE factor, in SHORT digits) -> DOUBLE", ""},
      {5, INVOKE_PROPERTYPUT, 7, "Enabled(in VARIANT_BOOL) -> HRESULT", "Enabled(in VARIANT_BOOL) -> void", ""},
      // The font is stdole's IFontDisp, from the imported library.
      {6, INVOKE_PROPERTYGET, 8, "Font(out retval IFontDisp** pVal) -> HRESULT", "Font() -> IFontDisp*",
       "Display font"},
      {6, INVOKE_PROPERTYPUT, 9, "Font(in IFontDisp*) -> HRESULT", "Font(in IFontDisp*) -> void", "Display font"},
      {7, INVOKE_FUNC, 10, "Describe(in optional VARIANT what, out retval BSTR* text) -> HRESULT",
       "Describe(in optional VARIANT what) -> BSTR", ""},
      {8, INVOKE_FUNC, 11, "Attach(in IDispatch* target, in IUnknown* owner, out retval LONG* count) -> HRESULT",
       "Attach(in IDispatch* target, in IUnknown* owner) -> LONG", ""},
      {10, INVOKE_PROPERTYGET, 13, "Mode(out retval CalculatorMode* pVal) -> HRESULT", "Mode() -> CalculatorMode",
       ""},
      {11, INVOKE_FUNC, 15, "Swap(in out LONG* number, in out BSTR* text) -> HRESULT",
       "Swap(in out LONG* number, in out BSTR* text) -> void", ""},
      {12, INVOKE_FUNC, 16, "Clear() -> HRESULT", "Clear() -> void", ""},
  };
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(vtable->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->typekind, TKIND_INTERFACE);
  EXPECT_EQ(attr->cFuncs, 18);
  EXPECT_EQ(attr->cbSizeVft, 25 * sizeof(void*));
  vtable->ReleaseTypeAttr(attr);
  ASSERT_EQ(dispatch->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->cFuncs, 18);
  EXPECT_EQ(attr->cbSizeVft, 7 * sizeof(void*));
  dispatch->ReleaseTypeAttr(attr);
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.vtableSide);
    const UINT index = static_cast<UINT>(row.slot);
    FUNCDESC* desc = nullptr;
    ASSERT_EQ(vtable->GetFuncDesc(index, &desc), S_OK);
    EXPECT_EQ(desc->memid, row.id);
    EXPECT_EQ(desc->invkind, row.kind);
    EXPECT_EQ(desc->funckind, FUNC_PUREVIRTUAL);
    EXPECT_EQ(desc->callconv, CC_STDCALL);
    EXPECT_EQ(desc->oVft, static_cast<SHORT>((7 + row.slot) * sizeof(void*)));
    vtable->ReleaseFuncDesc(desc);
    EXPECT_EQ(Signature(vtable.get(), index), row.vtableSide);
    ASSERT_EQ(dispatch->GetFuncDesc(index, &desc), S_OK);
    EXPECT_EQ(desc->funckind, FUNC_DISPATCH);
    dispatch->ReleaseFuncDesc(desc);
    EXPECT_EQ(Signature(dispatch.get(), index), row.dispatchSide);
    BSTR doc = nullptr;
    ASSERT_EQ(vtable->GetDocumentation(row.id, nullptr, &doc, nullptr, nullptr), S_OK);
    EXPECT_EQ(text(doc), row.doc);
  }
  FUNCDESC* past = reinterpret_cast<FUNCDESC*>(0x1);
  EXPECT_EQ(vtable->GetFuncDesc(18, &past), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(past, nullptr);

  // Names to ids, without regard to case, also of the base interfaces.
  struct Name {
    const char16_t* name;
    const char16_t* param;
    HRESULT result;
    MEMBERID id;
    MEMBERID paramId;
  };
  const Name kNames[] = {
      {u"Add", nullptr, S_OK, 3, 0},
      {u"sCALE", u"DIGITS", S_OK, 4, 1},
      {u"Scale", u"nope", DISP_E_UNKNOWNNAME, 4, MEMBERID_NIL},
      {u"Invoke", nullptr, S_OK, 0x60010003, 0},
      {u"Nothing", nullptr, DISP_E_UNKNOWNNAME, MEMBERID_NIL, 0},
  };
  for (const Name& row : kNames) {
    SCOPED_TRACE(std::string(row.name, row.name + std::char_traits<char16_t>::length(row.name)));
    for (ITypeInfo* side : {vtable.get(), dispatch.get()}) {
      LPOLESTR names[2] = {const_cast<LPOLESTR>(row.name), const_cast<LPOLESTR>(row.param)};
      MEMBERID ids[2] = {42, 42};
      const UINT count = row.param ? 2 : 1;
      EXPECT_EQ(side->GetIDsOfNames(names, count, ids), row.result);
      if (row.id != 0x60010003) {
        EXPECT_EQ(ids[0], row.id);
      }
      if (row.param) {
        EXPECT_EQ(ids[1], row.paramId);
      }
    }
  }
}

// What the interfaces refer to: the class's interfaces, the base
// interfaces from stdole2.tlb, the enumeration's constants; the walk leaves
// no object alive after it.
void FollowReferences();

TEST(TypeLibrary, FollowsReferencesIntoThisAndImportedLibraries) {
  const long before = standin::LiveComObjects();
  FollowReferences();
  EXPECT_EQ(standin::LiveComObjects(), before);
}

void FollowReferences() {
  ComPtr<ITypeLib> lib = Load();
  ComPtr<ITypeInfo> coclass = Info(lib.get(), kCalculatorClass);
  struct Impl {
    const char* name;
    INT flags;
  };
  const Impl kImpls[] = {{"ICalculator", IMPLTYPEFLAG_FDEFAULT},
                         {"_ICalculatorEvents", IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
  for (UINT i = 0; i < std::size(kImpls); ++i) {
    SCOPED_TRACE(kImpls[i].name);
    HREFTYPE href = 0;
    ASSERT_EQ(coclass->GetRefTypeOfImplType(i, &href), S_OK);
    ComPtr<ITypeInfo> ref;
    ASSERT_EQ(coclass->GetRefTypeInfo(href, ref.put()), S_OK);
    EXPECT_EQ(TypeName(ref.get()), kImpls[i].name);
    INT flags = 0;
    ASSERT_EQ(coclass->GetImplTypeFlags(i, &flags), S_OK);
    EXPECT_EQ(flags, kImpls[i].flags);
  }
  HREFTYPE href = 0;
  EXPECT_EQ(coclass->GetRefTypeOfImplType(2, &href), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(coclass->GetRefTypeOfImplType(static_cast<UINT>(-1), &href), TYPE_E_ELEMENTNOTFOUND);

  // ICalculator derives from stdole's IDispatch, which derives from IUnknown.
  ComPtr<ITypeInfo> vtable = VtableSide(Info(lib.get(), kICalculator).get());
  std::vector<std::string> chain;
  for (ComPtr<ITypeInfo> at = vtable; at;) {
    chain.push_back(TypeName(at.get()));
    ComPtr<ITypeInfo> base;
    if (FAILED(at->GetRefTypeOfImplType(0, &href)) || FAILED(at->GetRefTypeInfo(href, base.put()))) {
      break;
    }
    at = base;
  }
  EXPECT_EQ(chain, (std::vector<std::string>{"ICalculator", "IDispatch", "IUnknown"}));
  // A plain dispatch interface is an IDispatch too.
  ComPtr<ITypeInfo> events = Info(lib.get(), kEvents);
  ComPtr<ITypeInfo> eventsBase;
  ASSERT_EQ(events->GetRefTypeOfImplType(0, &href), S_OK);
  ASSERT_EQ(events->GetRefTypeInfo(href, eventsBase.put()), S_OK);
  EXPECT_EQ(TypeName(eventsBase.get()), "IDispatch");
  ComPtr<ITypeLib> stdole;
  UINT index = 0;
  ComPtr<ITypeInfo> dispatchBase;
  ASSERT_EQ(vtable->GetRefTypeOfImplType(0, &href), S_OK);
  ASSERT_EQ(vtable->GetRefTypeInfo(href, dispatchBase.put()), S_OK);
  ASSERT_EQ(dispatchBase->GetContainingTypeLib(stdole.put(), &index), S_OK);
  TLIBATTR* attr = nullptr;
  ASSERT_EQ(stdole->GetLibAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, LIBID_stdole);
  stdole->ReleaseTLibAttr(attr);
  // The same library by its bare name: the platform's own folder holds it.
  ComPtr<ITypeLib> byName = Load(u"stdole2.tlb");
  ASSERT_TRUE(byName);
  ASSERT_EQ(byName->GetLibAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, LIBID_stdole);
  EXPECT_EQ(attr->wMajorVerNum, 2);
  byName->ReleaseTLibAttr(attr);

  ComPtr<ITypeInfo> mode = Info(lib.get(), kMode);
  struct Constant {
    const char* name;
    LONG value;
  };
  const Constant kConstants[] = {
      {"ModeExact", 0}, {"ModeRounded", 1}, {"ModeNegative", -2}, {"ModeLargest", 0x7FFFFFFF}};
  for (UINT i = 0; i < std::size(kConstants); ++i) {
    SCOPED_TRACE(kConstants[i].name);
    VARDESC* var = nullptr;
    ASSERT_EQ(mode->GetVarDesc(i, &var), S_OK);
    EXPECT_EQ(var->varkind, VAR_CONST);
    ASSERT_NE(var->lpvarValue, nullptr);
    EXPECT_EQ(var->lpvarValue->lVal, kConstants[i].value);
    BSTR name = nullptr;
    UINT count = 0;
    ASSERT_EQ(mode->GetNames(var->memid, &name, 1, &count), S_OK);
    EXPECT_EQ(text(name), kConstants[i].name);
    mode->ReleaseVarDesc(var);
  }

  BOOL found = FALSE;
  OLECHAR probe[] = u"scale";
  ASSERT_EQ(lib->IsName(probe, 0, &found), S_OK);
  EXPECT_TRUE(found);
  EXPECT_EQ(std::u16string(probe), u"Scale");
  OLECHAR missing[] = u"Scales";
  ASSERT_EQ(lib->IsName(missing, 0, &found), S_OK);
  EXPECT_FALSE(found);

  // The types that have a member of that name, with its id.
  ITypeInfo* infos[4] = {};
  MEMBERID ids[4] = {};
  USHORT count = 4;
  OLECHAR member[] = u"ADD";
  ASSERT_EQ(lib->FindName(member, 0, infos, ids, &count), S_OK);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(TypeName(infos[0]), "ICalculator");
  EXPECT_EQ(ids[0], 3);
  infos[0]->Release();
}

std::vector<char> ReadFile(const std::u16string& path) {
  std::ifstream in(std::string(path.begin(), path.end()), std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::int32_t At(const std::vector<char>& bytes, std::size_t offset) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

// The file offset of the first import info: the segment directory follows
// the header (0x54 bytes) and one offset per type; segment 1 holds them.
std::size_t FirstImportInfo(const std::vector<char>& bytes) {
  const std::size_t directory = 0x54 + 4 * static_cast<std::size_t>(At(bytes, 0x20)) + ((At(bytes, 0x14) & 0x100) ? 4 : 0);
  return static_cast<std::size_t>(At(bytes, directory + 16));
}

// An import that says it names its type by GUID but gives none (widl
// writes one for IDispatch when a library block declares a dispatch
// interface before it names any interface) names no type: it is not taken
// for whatever type of the imported library has no GUID.
TEST(TypeLibrary, AnImportWithoutItsGuidNamesNoType) {
  std::vector<char> bytes = ReadFile(kTlbFile);
  const std::size_t import = FirstImportInfo(bytes);
  ASSERT_EQ(At(bytes, import) & 0x10000, 0x10000) << "the first import is IDispatch, by GUID";
  const std::int32_t none = -1;
  std::memcpy(bytes.data() + import + 8, &none, 4);
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "typelib-no-guid.tlb";
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const std::string path = file.string();
  ComPtr<ITypeLib> lib = Load(std::u16string(path.begin(), path.end()));
  ASSERT_TRUE(lib);
  ComPtr<ITypeInfo> vtable = VtableSide(Info(lib.get(), kICalculator).get());
  HREFTYPE href = 0;
  ASSERT_EQ(vtable->GetRefTypeOfImplType(0, &href), S_OK);
  ComPtr<ITypeInfo> base;
  EXPECT_EQ(vtable->GetRefTypeInfo(href, base.put()), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_FALSE(base);
  std::filesystem::remove(file);
}

TEST(TypeLibrary, RefusesWhatIsNotAWholeTypeLibrary) {
  const std::vector<char> good = ReadFile(kTlbFile);
  ASSERT_GT(good.size(), 0x200u);
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "typelib-damaged";
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, const std::vector<char>& bytes) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return std::u16string(path.begin(), path.end());
  };
  auto patched = [&](std::size_t at, std::int32_t value) {
    std::vector<char> bytes = good;
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  struct Case {
    const char* name;
    std::u16string path;
    HRESULT result;
  };
  const Case kCases[] = {
      {"no such file", u"/no/such/library.tlb", TYPE_E_CANTLOADLIBRARY},
      // Found by the fuzzer: a constant held in place whose type says
      // object, so that its bits would be released as an interface.
      {"a constant in place claiming to be an object", u"" COM_DAMAGED_CONSTANT_TYPELIB, TYPE_E_INVDATAREAD},
      {"module without that resource", kModule + u"/2", TYPE_E_CANTLOADLIBRARY},
      {"not a library", write("text.tlb", std::vector<char>(300, 'x')), TYPE_E_UNSUPFORMAT},
      {"header cut short", write("header.tlb", std::vector<char>(good.begin(), good.begin() + 0x40)),
       TYPE_E_INVDATAREAD},
      {"cut in the segments", write("half.tlb", std::vector<char>(good.begin(), good.begin() + good.size() / 2)),
       TYPE_E_INVDATAREAD},
      {"last byte missing", write("short.tlb", std::vector<char>(good.begin(), good.end() - 1)), TYPE_E_INVDATAREAD},
      {"type count beyond the offsets", write("count.tlb", patched(0x20, 0x7FFF)), TYPE_E_INVDATAREAD},
      {"library name outside its table", write("name.tlb", patched(0x38, 0x7FFFFFF0)), TYPE_E_INVDATAREAD},
      // A value no enumeration of the format has (system kind 15).
      {"unknown system kind", write("system.tlb", patched(0x14, 0x4F)), TYPE_E_INVDATAREAD},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    ITypeLib* lib = reinterpret_cast<ITypeLib*>(0x1);
    EXPECT_EQ(LoadTypeLib(row.path.c_str(), &lib), row.result);
    EXPECT_EQ(lib, nullptr);
  }
  std::filesystem::remove_all(dir);
}

class TypeLibraryRegistration : public com_test::ProfileTest {};

TEST_F(TypeLibraryRegistration, RegistersFindsAndUnregisters) {
  ComPtr<ITypeLib> lib = Load();
  ASSERT_EQ(RegisterTypeLib(lib.get(), kModule.c_str(), u"/opt/help/"), S_OK);
  const std::string libKey = "TypeLib\\{5B0F3C21-7E44-4C8B-A2D6-31C0E9A4F700}";
  const std::string path(kModule.begin(), kModule.end());
  EXPECT_EQ(com_test::DumpRegistry(HKEY_CLASSES_ROOT, libKey),
            "[" + libKey + "]\n[" + libKey + "\\2.1]\n@=s:Calculator 2.1 Type Library\n[" + libKey + "\\2.1\\409]\n[" +
                libKey + "\\2.1\\409\\win32]\n@=s:" + path + "\n[" + libKey + "\\2.1\\FLAGS]\n@=s:0\n[" + libKey +
                "\\2.1\\HELPDIR]\n@=s:/opt/help/\n");
  struct Interface {
    const char* iid;
    const char* name;
    const char* proxy;
  };
  const Interface kInterfaces[] = {
      {"{5B0F3C21-7E44-4C8B-A2D6-31C0E9A4F702}", "ICalculator", "{00020424-0000-0000-C000-000000000046}"},
      {"{5B0F3C21-7E44-4C8B-A2D6-31C0E9A4F703}", "_ICalculatorEvents", "{00020420-0000-0000-C000-000000000046}"},
  };
  for (const Interface& row : kInterfaces) {
    SCOPED_TRACE(row.name);
    const std::string key = std::string("Interface\\") + row.iid;
    EXPECT_EQ(com_test::DumpRegistry(HKEY_CLASSES_ROOT, key),
              "[" + key + "]\n@=s:" + row.name + "\n[" + key + "\\ProxyStubClsid]\n@=s:" + row.proxy + "\n[" + key +
                  "\\ProxyStubClsid32]\n@=s:" + row.proxy + "\n[" + key +
                  "\\TypeLib]\n@=s:{5B0F3C21-7E44-4C8B-A2D6-31C0E9A4F700}\nVersion=s:2.1\n");
  }

  struct Lookup {
    const char* name;
    WORD major;
    WORD minor;
    LCID lcid;
    HRESULT result;
  };
  const Lookup kLookups[] = {
      {"exact version and locale", 2, 1, 0x409, S_OK},
      {"older minor", 2, 0, 0x409, S_OK},
      {"neutral does not find a language's library", 2, 1, 0, TYPE_E_LIBNOTREGISTERED},
      {"newer minor", 2, 2, 0x409, TYPE_E_LIBNOTREGISTERED},
      {"other major", 3, 0, 0x409, TYPE_E_LIBNOTREGISTERED},
  };
  for (const Lookup& row : kLookups) {
    SCOPED_TRACE(row.name);
    ComPtr<ITypeLib> found;
    EXPECT_EQ(LoadRegTypeLib(kLibId, row.major, row.minor, row.lcid, found.put()), row.result);
    EXPECT_EQ(static_cast<bool>(found), row.result == S_OK);
    BSTR registered = nullptr;
    EXPECT_EQ(QueryPathOfRegTypeLib(kLibId, row.major, row.minor, row.lcid, &registered), row.result);
    EXPECT_EQ(text(registered), row.result == S_OK ? path : "");
  }

  ASSERT_EQ(UnRegisterTypeLib(kLibId, 2, 1, 0x409, SYS_WIN32), S_OK);
  EXPECT_EQ(com_test::DumpRegistry(HKEY_CLASSES_ROOT, libKey), "");
  for (const Interface& row : kInterfaces) {
    EXPECT_EQ(com_test::DumpRegistry(HKEY_CLASSES_ROOT, std::string("Interface\\") + row.iid), "");
  }
  EXPECT_EQ(UnRegisterTypeLib(kLibId, 2, 1, 0x409, SYS_WIN32), TYPE_E_LIBNOTREGISTERED);
  ComPtr<ITypeLib> gone;
  EXPECT_EQ(LoadRegTypeLib(kLibId, 2, 1, 0x409, gone.put()), TYPE_E_LIBNOTREGISTERED);
}

// Loading with REGKIND_REGISTER registers the file it loaded.
TEST_F(TypeLibraryRegistration, LoadsAndRegistersInOneCall) {
  ComPtr<ITypeLib> lib;
  ASSERT_EQ(LoadTypeLibEx(kTlbFile.c_str(), REGKIND_REGISTER, lib.put()), S_OK);
  BSTR registered = nullptr;
  ASSERT_EQ(QueryPathOfRegTypeLib(kLibId, 2, 1, 0x409, &registered), S_OK);
  EXPECT_EQ(text(registered), std::string(kTlbFile.begin(), kTlbFile.end()));
  ComPtr<ITypeLib> none;
  ASSERT_EQ(LoadTypeLibEx(kTlbFile.c_str(), REGKIND_NONE, none.put()), S_OK);
  ASSERT_EQ(UnRegisterTypeLib(kLibId, 2, 1, 0x409, SYS_WIN32), S_OK);
  ASSERT_EQ(LoadTypeLibEx(kTlbFile.c_str(), REGKIND_DEFAULT, none.put()), S_OK);
  EXPECT_EQ(QueryPathOfRegTypeLib(kLibId, 2, 1, 0x409, &registered), TYPE_E_LIBNOTREGISTERED);
  EXPECT_EQ(registered, nullptr);
}

// A standard user may not write the machine's classes: nothing of the
// registration stays.
TEST_F(TypeLibraryRegistration, FailsWholeWithoutWriteAccess) {
  ComPtr<ITypeLib> lib = Load();
  UseProfile(standin::RegistryUser::kStandard);
  EXPECT_EQ(RegisterTypeLib(lib.get(), kModule.c_str(), nullptr), TYPE_E_REGISTRYACCESS);
  EXPECT_EQ(com_test::DumpRegistry(HKEY_CLASSES_ROOT, "TypeLib\\{5B0F3C21-7E44-4C8B-A2D6-31C0E9A4F700}"), "");
}

}  // namespace
