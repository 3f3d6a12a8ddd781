// ANSI code pages and conversions between them and UTF-16.
//
// The ANSI code page follows the host's UI language: 1252 for English
// (1033), 936 (GBK) for Simplified Chinese (2052). The stand-in converts
// 1252, 936, 437 (the English OEM code page) and UTF-8.
//
//   int needed = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
//   std::u16string wide(needed, u'\0');
//   MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), needed);
#pragma once

// The UI language that decides the ANSI code page, and its setter.
#include "win32/locale.h"
#include "win32/win32_types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_COMPOSITECHECK 0x00000200
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

#define MAX_LEADBYTES 12
#define MAX_DEFAULTCHAR 2

struct CPINFO {
  UINT MaxCharSize;
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  BYTE LeadByte[MAX_LEADBYTES];
};
using LPCPINFO = CPINFO*;

extern "C" {

// 1252 while the UI language is 1033, 936 while it is 2052.
UINT GetACP();
// 437 while the UI language is 1033, 936 while it is 2052.
UINT GetOEMCP();

// Success: TRUE and the code page's character size, default character and
// lead-byte ranges (pairs of bounds, ending in two zero bytes). Failure (a
// code page the stand-in lacks): FALSE, ERROR_INVALID_PARAMETER, info
// untouched.
BOOL GetCPInfo(UINT codePage, LPCPINFO info);

// Whether the byte starts a double-byte character in the ANSI code page.
BOOL IsDBCSLeadByte(BYTE testChar);
// The same in the given code page; FALSE and ERROR_INVALID_PARAMETER for a
// code page the stand-in lacks.
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar);

// Converts multibyte text to UTF-16. multiByteLength -1 means up to and
// including the terminating zero. Returns the number of UTF-16 units
// written, or needed when wideLength is 0 (nothing is written then).
// Failure: 0 and nothing written, with ERROR_INVALID_PARAMETER (null or
// overlapping buffers, a zero source length, a code page the stand-in
// lacks), ERROR_INVALID_FLAGS, ERROR_INSUFFICIENT_BUFFER, or, under
// MB_ERR_INVALID_CHARS, ERROR_NO_UNICODE_TRANSLATION for a byte sequence
// the code page does not define. Without that flag such a sequence becomes
// "?" (U+FFFD in UTF-8). MB_COMPOSITE and MB_USEGLYPHCHARS are not
// implemented (ERROR_CALL_NOT_IMPLEMENTED).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteLength, LPWSTR wide, int wideLength);

// Converts UTF-16 to multibyte text; lengths and failures as
// MultiByteToWideChar. A character the code page lacks becomes the first
// character of defaultChar ("?" when it is null or empty) and sets
// *usedDefaultChar; there is no best-fit mapping. For CP_UTF8 defaultChar
// and usedDefaultChar must be null (ERROR_INVALID_PARAMETER), a lone
// surrogate becomes U+FFFD, or fails with ERROR_NO_UNICODE_TRANSLATION
// under WC_ERR_INVALID_CHARS, a flag only UTF-8 accepts. The composite
// flags are not implemented (ERROR_CALL_NOT_IMPLEMENTED).
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideLength, LPSTR multiByte, int multiByteLength,
                        LPCSTR defaultChar, BOOL* usedDefaultChar);

// The next character of ANSI text: two bytes on for a lead byte followed by
// a byte, one otherwise; the terminating zero stays where it is.
LPSTR CharNextA(LPCSTR current);
// The start of the character before current, walking from start; start
// itself when current is not beyond it.
LPSTR CharPrevA(LPCSTR start, LPCSTR current);

}  // extern "C"
