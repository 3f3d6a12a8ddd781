// What activation reads from HKEY_CLASSES_ROOT: a class's in-process server,
// the class of a ProgID and the ProgID of a class.
#pragma once

#include <string>

#include "com/guid.h"

namespace standin::internal {

// The module path of CLSID\{clsid}\InprocServer32 (ANSI, as LoadLibraryA
// takes it). REGDB_E_CLASSNOTREG when the class or the value is missing.
HRESULT find_inproc_server(REFCLSID clsid, std::string* path);
// <progId>\CLSID, or <CurVer's ProgID>\CLSID when <progId>\CurVer names one
// that has a class. CO_E_CLASSSTRING when there is none or it is no GUID.
HRESULT find_prog_id_class(std::u16string_view progId, CLSID* clsid);
// CLSID\{clsid}\ProgID. REGDB_E_CLASSNOTREG when missing.
HRESULT find_class_prog_id(REFCLSID clsid, std::u16string* progId);

}  // namespace standin::internal
