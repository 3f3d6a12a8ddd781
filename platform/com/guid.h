// GUIDs: the 16-byte identifiers of classes and interfaces, their
// comparison and their registry form "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
#pragma once

#include <cstring>

#include "com/hresult.h"
#include "win32/win32_types.h"

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

// Data1 is 32 bits on every target (unsigned long on the real platform's
// 32- and 64-bit ABIs alike), so a GUID is 16 bytes as stored in files.
struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
static_assert(sizeof(GUID) == 16, "a GUID is 16 bytes, as stored in type libraries");

using IID = GUID;
using CLSID = GUID;
using LPGUID = GUID*;
using LPIID = IID*;
using LPCLSID = CLSID*;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline bool IsEqualGUID(REFGUID a, REFGUID b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool IsEqualIID(REFIID a, REFIID b) { return IsEqualGUID(a, b); }
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return IsEqualGUID(a, b); }
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_NULL = GUID_NULL;
inline constexpr CLSID CLSID_NULL = GUID_NULL;

// Characters StringFromGUID2 writes, with the terminator.
#define CHARS_IN_GUID 39

extern "C" {

// Writes the GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case
// hex) with a terminator. Success: the number of characters written with the
// terminator (39). Failure: 0 when `buffer` is null or `size` is below 39;
// the buffer is then untouched.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size);
// Reads "{...}" in either case. Success: S_OK and *clsid. Failure:
// E_INVALIDARG for a null `clsid`; CO_E_CLASSSTRING for a string that is not
// a braced GUID (no ProgID lookup is made: use CLSIDFromProgID); *clsid is
// then CLSID_NULL.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
// As CLSIDFromString; failure is E_INVALIDARG (null) or CO_E_IIDSTRING, with
// *iid set to IID_NULL.
HRESULT IIDFromString(LPCOLESTR text, LPIID iid);
// The braced string form in a CoTaskMemAlloc buffer the caller frees with
// CoTaskMemFree. Failure: E_INVALIDARG (null `text`), E_OUTOFMEMORY; *text
// is then nullptr.
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
// StringFromCLSID for an interface identifier.
HRESULT StringFromIID(REFIID iid, LPOLESTR* text);

}  // extern "C"
