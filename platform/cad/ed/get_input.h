// The host's input functions for modules: acedInitGet and the getters that
// ask on the command line and read what the user types (prompts.h does the
// waiting), with the host's keyword matching, refusals and re-prompts.
//
//   acedInitGet(0, "Preserve Font Enable Disable ON OFF");
//   char keyword[512];
//   switch (acedGetKword("Options [Preserve/Font/<Enable>/Disable]: ", keyword)) {
//     case RTNORM: ...   // keyword as written in the list: "Preserve" for "p"
//     case RTNONE: ...   // Enter alone; keyword is ""
//     case RTCAN: ...    // ESC; "*Cancel*" was written
//   }
//
// Refused answers get the host's message and the prompt again: "Invalid
// option keyword.", "Requires an integer value.", "Requires numeric
// value.", "Value must be positive.", "Value must be nonzero.", "Value
// must be positive and nonzero."; an Enter refused by RSG_NONULL just
// gets the prompt again. Text results are cut to kInputResultSize - 1
// bytes (never inside a double-byte character) and terminated.
#pragma once

#include <string>
#include <string_view>

#include "cad/base/ac_char.h"
#include "cad/base/ads_types.h"

// acedInitGet bits.
#define RSG_NONULL 0x0001
#define RSG_NOZERO 0x0002
#define RSG_NONEG 0x0004
#define RSG_NOLIM 0x0008
#define RSG_GETZ 0x0010
#define RSG_DASH 0x0020
#define RSG_2D 0x0040
#define RSG_OTHER 0x0080
#define RSG_DDISTFIRST 0x0100
#define RSG_TRACKUCS 0x0200
#define RSG_NOORTHOZ 0x0400
#define RSG_NOOSNAP 0x0800

// The conditions and keywords for the next getter only (whichever comes
// next, and also when it is cancelled). val: RSG_ bits; kwl: keywords
// separated by spaces, or nullptr. RTNORM.
int acedInitGet(int val, const ACHAR* kwl);

// Asks for a keyword of the acedInitGet list (getkword honours RSG_NONULL
// and RSG_OTHER). RTNORM: result holds the keyword as the list writes it
// (the global one when the list has global keywords), or with RSG_OTHER
// the text as typed ("" for Enter under RSG_NONULL | RSG_OTHER). RTNONE:
// Enter, result "". RTCAN: cancelled, result untouched. RTERROR: result is
// nullptr. Never RTKWORD.
int acedGetKword(const ACHAR* prompt, ACHAR* result);
// Asks for an integer in -32768..32767 (RSG_NONULL, RSG_NOZERO, RSG_NONEG,
// RSG_OTHER and keywords honoured). RTNORM: *result set. RTNONE: Enter.
// RTKWORD: a keyword or, with RSG_OTHER, other text; acedGetInput gives
// it. RTCAN: cancelled. RTERROR: result is nullptr. *result is written
// only for RTNORM.
int acedGetInt(const ACHAR* prompt, int* result);
// As acedGetInt for a real number (any finite decimal or exponent form).
int acedGetReal(const ACHAR* prompt, ads_real* result);
// Asks for text: with cronly nonzero spaces belong to it and only Enter
// ends it. RTNORM with the text ("" for Enter); RTCAN; RTERROR for a null
// result. acedInitGet does not apply to it.
int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result);
// The keyword or other text of the getter that just returned RTKWORD.
// RTNORM with it in str; RTERROR (str untouched) when the last getter did
// not return RTKWORD, or str is nullptr.
int acedGetInput(ACHAR* str);

namespace standin {

// The size of the buffers the getters fill, terminator included.
inline constexpr std::size_t kInputResultSize = 132;

// The host's keyword matching. keywordList: words separated by spaces; a
// word's abbreviation is its run of capitals ("LType": "lt", "lty", ...;
// "eXit": "x", "ex", ...) or what follows a comma ("LTYPE,LT"); a word in
// one case only must be typed in full. From the first word that starts
// with "_" on, the words are the global keywords, one for each local one:
// a local match gives the global word, and "_" typed first matches the
// global words. Case is ignored; a word typed in full wins over an
// abbreviation, otherwise the first match in the list. true with the
// keyword as written (without "_" or ",abbreviation"); false, keyword
// untouched, when nothing matches.
bool matchKeyword(std::string_view keywordList, std::string_view typed, std::string& keyword);

}  // namespace standin
