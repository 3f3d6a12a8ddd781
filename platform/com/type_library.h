// Type libraries: loading them from files and module resources, finding
// registered ones, and their registration under HKEY_CLASSES_ROOT\TypeLib.
//
//   standin::ComPtr<ITypeLib> lib;
//   HRESULT hr = LoadTypeLib(u"/opt/app/app.arx", lib.put());  // resource TYPELIB 1
//   hr = RegisterTypeLib(lib.get(), u"/opt/app/app.arx", u"/opt/app/");
//   ...
//   hr = LoadRegTypeLib(LIBID_AppLib, 3, 0, 0x409, lib.put());  // through the registry
//
// A file is either a type library itself (an "MSFT" file) or a module whose
// resource of type "TYPELIB" is one: resource 1, or N for a path ending in
// "\N" (or "/N"). A name without a folder is looked for in the current
// folder, then in the platform's own folder, where its stdole2.tlb lies.
//
// Registration writes, under HKEY_CLASSES_ROOT:
//   TypeLib\{libid}\<major>.<minor>          = the library's help string (else its name)
//   TypeLib\{libid}\<major>.<minor>\FLAGS    = the library flags, in hex
//   TypeLib\{libid}\<major>.<minor>\HELPDIR  = the help folder
//   TypeLib\{libid}\<major>.<minor>\<lcid>\win32 (win64) = the full path
// (versions and the locale in hex without leading zeros), and for each
// dispatch interface, dual interface and [oleautomation] interface:
//   Interface\{iid}                      = its name
//   Interface\{iid}\ProxyStubClsid       = {00020420-...} for a dispatch
//   Interface\{iid}\ProxyStubClsid32       interface, else {00020424-...}
//   Interface\{iid}\TypeLib              = {libid}, value Version = "<major>.<minor>"
// as one change: a registry failure part way undoes the others.
//
// Status: REGKIND_DEFAULT loads without registering, as the platform has
// done since its registration rules were dropped; SLTG files, ICreateTypeLib
// and ITypeComp are not provided.
#pragma once

#include "com/bstr.h"
#include "com/type_info.h"

enum REGKIND { REGKIND_DEFAULT = 0, REGKIND_REGISTER = 1, REGKIND_NONE = 2 };

extern "C" {

// LoadTypeLibEx with REGKIND_DEFAULT.
HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** lib);
// Success: S_OK, *lib the library (REGKIND_REGISTER also registers it, with
// the file's folder as help folder; a failing registration is returned).
// Failure, *lib nullptr: E_INVALIDARG for null arguments, TYPE_E_CANTLOADLIBRARY
// for a file that cannot be opened or a module without that resource,
// TYPE_E_UNSUPFORMAT for a file that is not a type library,
// TYPE_E_INVDATAREAD for a damaged one.
HRESULT LoadTypeLibEx(LPCOLESTR file, REGKIND kind, ITypeLib** lib);
// The library registered with `guid`, major version `major` and the highest
// minor version not below `minor`, for `lcid`, else its primary language,
// else neutral (0). TYPE_E_LIBNOTREGISTERED when there is none; a load
// failure of the registered path is returned.
HRESULT LoadRegTypeLib(REFGUID guid, WORD major, WORD minor, LCID lcid, ITypeLib** lib);
// The registered path LoadRegTypeLib would load, as a new BSTR.
HRESULT QueryPathOfRegTypeLib(REFGUID guid, WORD major, WORD minor, LCID lcid, BSTR* path);
// Writes the keys above for `lib` at `fullPath` (with `helpDir`, which may
// be null: then the path's folder). E_INVALIDARG for a null lib or path;
// registry failures as TYPE_E_REGISTRYACCESS.
HRESULT RegisterTypeLib(ITypeLib* lib, LPCOLESTR fullPath, LPCOLESTR helpDir);
// Removes what RegisterTypeLib wrote for that library: its interfaces'
// keys (read from the registered file), the <lcid>\<system> key, and the
// version and library keys once nothing else is left in them.
// TYPE_E_LIBNOTREGISTERED when that registration does not exist.
HRESULT UnRegisterTypeLib(REFGUID guid, WORD major, WORD minor, LCID lcid, SYSKIND syskind);

}  // extern "C"

// The proxy classes the registration names.
inline constexpr CLSID CLSID_PSDispatch = {0x00020420, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr CLSID CLSID_PSOAInterface = {0x00020424, 0x0000, 0x0000,
                                              {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// The platform's standard library, stdole2.tlb.
inline constexpr GUID LIBID_stdole = {0x00020430, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
