// Reading type-library files of the "MSFT" format (what MIDL and widl
// write) into a model the type-information objects hand out. Every offset
// and count in the file is checked: a damaged file is refused with
// TYPE_E_INVDATAREAD, never read past its end.
//
// The file: a header (0x54 bytes: "MSFT", the library's GUID offset, locale,
// system kind in varflags' low nibble, version, flags, type count, help
// string, name, IDispatch's HREFTYPE at 0x4C), one offset per type into the type table, the help-DLL
// string offset when varflags has 0x100, then a directory of 15 segments
// (offset, length, two reserved words): types (0x64 bytes each), import
// infos (12 bytes), imported files, implemented-type references (16 bytes),
// a GUID hash table, GUIDs (16 bytes, hreftype, next), a name hash table,
// names (hreftype, next, length byte, text), strings (16-bit length, text),
// type descriptors (8 bytes), array descriptors, custom data, custom-data
// GUIDs and two reserved. Each type points at its member block: the size of
// its records, the function then variable records, then their member ids,
// their name offsets and their record offsets.
//
// A type encoding ("data type") with the top bit set is a plain VARTYPE in
// its low word; any other is the offset of a descriptor in the type
// descriptor segment. An HREFTYPE is a type's offset in the type table,
// or, with bit 0 set, an import info's offset.
#pragma once

#include "com/type_info.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace standin::internal {

struct TlbParam {
  std::u16string name;  // empty when the file has none (a put's value)
  ELEMDESC elem{};      // paramdesc.pparamdescex points into the library
};

struct TlbFunc {
  MEMBERID memid = 0;
  std::u16string name;
  std::u16string doc;
  DWORD helpContext = 0;
  FUNCKIND funckind = FUNC_PUREVIRTUAL;
  INVOKEKIND invkind = INVOKE_FUNC;
  CALLCONV callconv = CC_STDCALL;
  int slot = 0;  // vtable slot (oVft in pointers)
  WORD flags = 0;
  ELEMDESC ret{};
  std::vector<TlbParam> params;
  SHORT cParamsOpt = 0;
};

struct TlbVar {
  MEMBERID memid = 0;
  std::u16string name;
  std::u16string doc;
  DWORD helpContext = 0;
  VARKIND varkind = VAR_PERINSTANCE;
  WORD flags = 0;
  ELEMDESC elem{};
  ULONG oInst = 0;
  VARIANT* constant = nullptr;  // VAR_CONST, owned by the library
};

struct TlbImpl {
  HREFTYPE href = 0;
  INT flags = 0;
};

struct TlbType {
  TYPEKIND kind = TKIND_ENUM;
  GUID guid{};
  std::u16string name;
  std::u16string doc;
  DWORD helpContext = 0;
  WORD flags = 0;
  WORD major = 0;
  WORD minor = 0;
  WORD alignment = 0;
  ULONG sizeInstance = 0;
  int vftSlots = 0;  // slots of the type's own table as the file gives it
  TYPEDESC alias{};
  std::vector<TlbFunc> funcs;
  std::vector<TlbVar> vars;
  std::vector<TlbImpl> impls;
};

// A type of another library, named by an HREFTYPE with bit 0 set.
struct TlbImport {
  bool byGuid = true;  // else the type is the one at `index` of that library
  UINT index = 0;
  GUID typeGuid{};
  GUID libGuid{};
  WORD major = 0;
  WORD minor = 0;
  LCID lcid = 0;
  std::string fileName;
};

struct TlbLibrary {
  GUID guid{};
  LCID lcid = 0;
  SYSKIND syskind = SYS_WIN32;
  WORD major = 0;
  WORD minor = 0;
  WORD flags = 0;
  std::u16string name;
  std::u16string doc;
  std::u16string helpFile;
  DWORD helpContext = 0;
  std::vector<TlbType> types;
  std::vector<std::pair<HREFTYPE, TlbImport>> imports;

  // Storage the descriptions point into, stable for the library's life.
  std::deque<TYPEDESC> typeDescs;
  std::deque<std::vector<std::byte>> arrayDescs;
  std::deque<PARAMDESCEX> defaults;
  std::deque<VARIANT> constants;

  TlbLibrary() = default;
  TlbLibrary(const TlbLibrary&) = delete;
  TlbLibrary& operator=(const TlbLibrary&) = delete;
  ~TlbLibrary();

  // The index of the type at a local HREFTYPE, or -1.
  int typeIndexOf(HREFTYPE href) const;
  const TlbImport* importOf(HREFTYPE href) const;
};

// The size of one entry of the type table, and so the step of local
// HREFTYPEs.
inline constexpr HREFTYPE kTypeEntrySize = 0x64;

// Reads a whole file. Failure: TYPE_E_INVDATAREAD for a damaged file,
// TYPE_E_UNSUPFORMAT for one that is not MSFT, E_OUTOFMEMORY.
[[nodiscard]] HRESULT read_type_library(std::span<const std::byte> file, TlbLibrary* library);

}  // namespace standin::internal
