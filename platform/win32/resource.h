// Resources of a module: data compiled into the module file (see
// tools/rescomp), found by type, name and language and readable without
// running the module.
//
//   HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(214), RT_BITMAP);
//   const void* bits = LockResource(LoadResource(module, found));
//   DWORD bytes = SizeofResource(module, found);
//
//   char text[260];
//   LoadStringA(module, 112, text, sizeof text);   // "Color", or its Chinese form under 2052
//
// A module handle here is any loaded object's base (nullptr: the main
// program), also while that object's static initialisation runs, or a
// LoadLibraryExA(LOAD_LIBRARY_AS_DATAFILE) handle. Pointers from
// LoadResource, LockResource and LoadStringW stay valid until the module
// is unloaded.
//
// Language: a search without a language takes the resource in the UI
// language (standin::SetUiLanguage), then 1033, then language-neutral,
// then any. Strings fall back per entry: an entry that is missing or empty
// in the UI language's table is taken from the 1033 table.
#pragma once

#include "win32/win32_types.h"

#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_VERSION MAKEINTRESOURCEA(16)

extern "C" {

// FindResourceExA(module, type, name, 0): the language order above.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// Types and names are MAKEINTRESOURCEA ids, "#id" or names (compared
// without regard to case). language 0 searches in the order above; any
// other language must match exactly. Failure: nullptr, last error
// ERROR_RESOURCE_DATA_NOT_FOUND (the module has no resources),
// ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND,
// ERROR_RESOURCE_LANG_NOT_FOUND, or ERROR_INVALID_HANDLE (not a module).
HRSRC FindResourceExA(HMODULE module, LPCSTR type, LPCSTR name, WORD language);
// The resource's data (as Win32 does, the HGLOBAL is the data's address).
// Failure: nullptr, ERROR_INVALID_HANDLE for a resource not found in that
// module.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The data's address; nullptr for nullptr.
LPVOID LockResource(HGLOBAL data);
// A no-op, as on Win32: FALSE.
BOOL FreeResource(HGLOBAL data);
// The data's size in bytes; 0 and ERROR_INVALID_HANDLE for a resource not
// found in that module.
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Copies string-table entry id, converted to the ANSI code page and cut to
// size - 1 bytes without splitting a double-byte character, then a zero.
// Returns the bytes copied without the terminator. A missing entry gives 0
// and an empty buffer (ERROR_RESOURCE_NAME_NOT_FOUND, or
// ERROR_RESOURCE_DATA_NOT_FOUND / ERROR_INVALID_HANDLE as FindResourceExA).
// No buffer or size below 1: 0, nothing written, ERROR_INVALID_PARAMETER.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);
// The same in UTF-16, cut to size - 1 characters. size 0: buffer receives a
// read-only pointer to the entry's characters (not terminated; nullptr when
// missing) and the result is the entry's length.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);

}  // extern "C"
