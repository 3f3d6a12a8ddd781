// The UI language setting and the locale queries that answer it.
#include "win32/locale.h"

namespace {
// The getters below all read this one variable and SetUiLanguage alone writes it, so the user,
// system and thread queries cannot disagree.
LANGID s_uiLanguage = standin::kLanguageEnglishUs;
}

namespace standin {

bool SetUiLanguage(LANGID language) {
  if (language != kLanguageEnglishUs && language != kLanguageChineseSimplified) {
    return false;
  }
  s_uiLanguage = language;
  return true;
}

LANGID UiLanguage() { return s_uiLanguage; }

}  // namespace standin

extern "C" {

LANGID GetUserDefaultUILanguage() { return standin::UiLanguage(); }
LANGID GetSystemDefaultUILanguage() { return standin::UiLanguage(); }
LANGID GetUserDefaultLangID() { return standin::UiLanguage(); }
LANGID GetSystemDefaultLangID() { return standin::UiLanguage(); }
// SORT_DEFAULT is 0, so the high word stays empty and the LCID has the same number as the
// language: 2052 gives 0x00000804.
LCID GetUserDefaultLCID() { return MAKELCID(standin::UiLanguage(), SORT_DEFAULT); }
LCID GetSystemDefaultLCID() { return MAKELCID(standin::UiLanguage(), SORT_DEFAULT); }
LCID GetThreadLocale() { return MAKELCID(standin::UiLanguage(), SORT_DEFAULT); }

}  // extern "C"
