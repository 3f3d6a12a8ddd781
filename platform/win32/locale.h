// Languages and locales. The stand-in has one language setting, the host's
// UI language (1033 English or 2052 Simplified Chinese); every locale query
// answers it, and the ANSI code page follows from it (see codepage.h).
//
//   standin::SetUiLanguage(2052);   // the host switched to Chinese
//   GetUserDefaultUILanguage();     // 2052; GetACP() is now 936
#pragma once

#include "win32/win32_types.h"

#define LANG_NEUTRAL 0x00
#define LANG_CHINESE 0x04
#define LANG_ENGLISH 0x09

#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01
#define SUBLANG_CHINESE_SIMPLIFIED 0x02

#define SORT_DEFAULT 0x0

#define MAKELCID(lgid, srtid) ((DWORD)((((DWORD)((WORD)(srtid))) << 16) | ((DWORD)((WORD)(lgid)))))
#define LANGIDFROMLCID(lcid) ((WORD)(lcid))

extern "C" {

// The UI language (1033 unless the host chose another).
LANGID GetUserDefaultUILanguage();
LANGID GetSystemDefaultUILanguage();
// The stand-in has no separate user or system locale: both are the UI
// language.
LANGID GetUserDefaultLangID();
LANGID GetSystemDefaultLangID();
LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
// MAKELCID(UI language, SORT_DEFAULT).
LCID GetThreadLocale();

}  // extern "C"

namespace standin {

inline constexpr LANGID kLanguageEnglishUs = 1033;
inline constexpr LANGID kLanguageChineseSimplified = 2052;

// Chooses the host's UI language. Only 1033 and 2052 exist; any other value
// is refused (false) and leaves the language unchanged.
bool SetUiLanguage(LANGID language);
LANGID UiLanguage();

}  // namespace standin
