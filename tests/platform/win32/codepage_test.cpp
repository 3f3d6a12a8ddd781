// Code pages: the ANSI code page per UI language, conversions both ways,
// lead bytes, character stepping, and the failures.
#include "win32/codepage.h"

#include "platform/win32/test_support.h"
#include "win32/last_error.h"
#include "win32/locale.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using win32_test::kUntouchedError;
using win32_test::UiLanguageScope;

// One setting drives both code pages and the language queries, so a test has to pick the language
// before it uses CP_ACP.
TEST(CodePage, AnsiCodePageAndLocaleFollowTheUiLanguage) {
  struct Case {
    const char* name;
    LANGID language;
    UINT ansi;
    UINT oem;
  };
  constexpr Case kCases[] = {
      {"english", 1033, 1252, 437},
      {"simplified chinese", 2052, 936, 936},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    // Sets the language for this round; the checks after the loop show that the default is back
    // once the last scope has ended.
    UiLanguageScope language(row.language);
    EXPECT_EQ(GetACP(), row.ansi);
    EXPECT_EQ(GetOEMCP(), row.oem);
    EXPECT_EQ(GetUserDefaultUILanguage(), row.language);
    EXPECT_EQ(GetUserDefaultLangID(), row.language);
    EXPECT_EQ(GetSystemDefaultLangID(), row.language);
    EXPECT_EQ(GetThreadLocale(), static_cast<LCID>(row.language));
  }
  EXPECT_EQ(standin::UiLanguage(), 1033) << "the default UI language";
  // An unknown language is refused and the current one stays.
  EXPECT_FALSE(standin::SetUiLanguage(1031));
  EXPECT_EQ(standin::UiLanguage(), 1033);
}

// One pair of equal texts. The views carry their lengths, so the conversions are called with
// explicit counts and no terminator takes part.
struct ConversionCase {
  const char* name;
  UINT codePage;
  std::string_view bytes;
  std::u16string_view wide;
  LANGID language = 1033;
};

// Each pair is converted in both directions, so it must survive the round trip. Literals such as
// "a\xD6\xD0" "b" are split because a hex escape takes in as many hex digits as follow, and b is
// one.
constexpr ConversionCase kConversions[] = {
    {"1252 ascii", 1252, "abc", u"abc"},
    {"1252 accented", 1252, "\xE9\xE8\xFC", u"éèü"},
    {"1252 euro and quotes", 1252, "\x80\x93\x94", u"€\u201C\u201D"},
    // A byte 1252 leaves undefined still converts, to the C1 control.
    {"1252 undefined byte", 1252, "\x81", u"\u0081"},
    {"936 chinese", 936, "\xD6\xD0\xCE\xC4", u"中文"},
    {"936 mixed", 936,
     "a\xD6\xD0"
     "b",
     u"a中b"},
    {"936 euro", 936, "\x80", u"€"},
    {"936 pinyin vowel", 936, "\xA8\xA6", u"é"},
    {"936 curly quotes", 936, "\xA1\xB0\xA1\xB1", u"\u201C\u201D"},
    {"936 middle dot", 936, "\xA1\xA4", u"\u00B7"},
    {"936 em dash", 936, "\xA1\xAA", u"\u2014"},
    {"utf-8 chinese", CP_UTF8, "\xE4\xB8\xAD", u"中"},
    {"utf-8 beyond the BMP", CP_UTF8, "\xF0\x9F\x98\x80", u"\U0001F600"},
    {"ACP under english is 1252", CP_ACP, "\xE9", u"é", 1033},
    {"ACP under chinese is 936", CP_ACP, "\xD6\xD0", u"中", 2052},
    {"thread ACP under chinese is 936", CP_THREAD_ACP, "\xD6\xD0", u"中", 2052},
};

TEST(CodePage, ConvertsBothWays) {
  for (const ConversionCase& row : kConversions) {
    SCOPED_TRACE(row.name);
    UiLanguageScope language(row.language);
    const int bytes = static_cast<int>(row.bytes.size());
    const int units = static_cast<int>(row.wide.size());

    // A null buffer of size 0 asks for the length needed. It counts UTF-16 units, so the character
    // beyond the BMP takes 2 units for its 4 bytes.
    EXPECT_EQ(MultiByteToWideChar(row.codePage, 0, row.bytes.data(), bytes, nullptr, 0), units);
    // One cell more than the function is told about; its marker must survive.
    std::vector<WCHAR> wide(static_cast<std::size_t>(units) + 1, u'\xCCCC');
    ASSERT_EQ(MultiByteToWideChar(row.codePage, 0, row.bytes.data(), bytes, wide.data(), units), units);
    EXPECT_EQ(std::u16string_view(wide.data(), static_cast<std::size_t>(units)), row.wide);
    EXPECT_EQ(wide.back(), u'\xCCCC') << "wrote past the buffer";

    const bool isUtf8 = row.codePage == CP_UTF8;
    // Neither TRUE nor FALSE, so the check below also proves that the function wrote the flag.
    BOOL usedDefault = 7;
    // For UTF-8 this pointer has to be null: passing one is an invalid parameter, as
    // BadArgumentsAreRefused checks.
    BOOL* usedDefaultOut = isUtf8 ? nullptr : &usedDefault;
    EXPECT_EQ(WideCharToMultiByte(row.codePage, 0, row.wide.data(), units, nullptr, 0, nullptr, usedDefaultOut), bytes);
    std::vector<char> narrow(static_cast<std::size_t>(bytes) + 1, '\xCC');
    ASSERT_EQ(
        WideCharToMultiByte(row.codePage, 0, row.wide.data(), units, narrow.data(), bytes, nullptr, usedDefaultOut),
        bytes);
    EXPECT_EQ(std::string_view(narrow.data(), static_cast<std::size_t>(bytes)), row.bytes);
    EXPECT_EQ(narrow.back(), '\xCC') << "wrote past the buffer";
    if (!isUtf8) {
      EXPECT_EQ(usedDefault, FALSE);
    }
  }
}

TEST(CodePage, MinusOneLengthIncludesTheTerminator) {
  WCHAR wide[8];
  // Three letters and the terminator make 4 units.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, wide, 8), 4);
  // Building the view from a bare pointer searches for the terminator, so this also checks that it
  // was written.
  EXPECT_EQ(std::u16string_view(wide), u"abc");
  char narrow[8];
  // Two bytes for the Chinese character, one for b and one for the terminator.
  EXPECT_EQ(WideCharToMultiByte(936, 0, u"中b", -1, narrow, 8, nullptr, nullptr), 4);
  EXPECT_STREQ(narrow,
               "\xD6\xD0"
               "b");
}

TEST(CodePage, UnmappableCharactersBecomeTheDefaultCharacter) {
  struct Case {
    const char* name;
    UINT codePage;
    std::u16string_view wide;
    const char* defaultChar;
    std::string_view bytes;
    bool usedDefault;
  };
  // A surrogate pair counts as one character and gives one "?", while a lone surrogate is replaced
  // by itself and the x after it survives. In 1252 the default is a single byte, so "*+" gives
  // "*"; in 936 a double-byte default is used whole.
  constexpr Case kCases[] = {
      {"chinese in 1252", 1252, u"a中", nullptr, "a?", true},
      {"own default", 1252, u"a中", "*", "a*", true},
      {"only the first default character counts", 1252, u"中", "*+", "*", true},
      {"thai in 936", 936, u"\u0E01", nullptr, "?", true},
      {"double-byte default in 936", 936, u"\u0E01", "\xA1\xF9", "\xA1\xF9", true},
      {"beyond the BMP in 1252 is one character", 1252, u"\U0001F600", nullptr, "?", true},
      {"lone surrogate in 936", 936, u"\xD800x", nullptr, "?x", true},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    char narrow[16];
    BOOL usedDefault = 7;
    // The source length is explicit, so the output has no terminator and the view below takes its
    // length from the result.
    const int length = WideCharToMultiByte(row.codePage, 0, row.wide.data(), static_cast<int>(row.wide.size()), narrow,
                                           sizeof narrow, row.defaultChar, &usedDefault);
    EXPECT_EQ(std::string_view(narrow, static_cast<std::size_t>(length)), row.bytes);
    EXPECT_EQ(usedDefault, row.usedDefault ? TRUE : FALSE);
  }
}

TEST(CodePage, InvalidInputIsReplacedOrRefused) {
  struct Case {
    const char* name;
    UINT codePage;
    std::string_view bytes;
    std::u16string_view replaced;  // without MB_ERR_INVALID_CHARS
  };
  // Each input is converted twice: leniently, giving the text shown, and strictly, where the whole
  // call must fail. The overlong pair C0 AF yields two replacement characters, not one and not a
  // slash.
  constexpr Case kCases[] = {
      {"936 lead byte at the end", 936, "a\xD6", u"a?"},
      // A byte that cannot be a trail byte is read afresh after the bad lead.
      {"936 lead byte before ascii", 936,
       "\xD6"
       "0",
       u"?0"},
      {"936 byte 0xFF", 936, "\xFF", u"?"},
      {"utf-8 truncated sequence", CP_UTF8, "a\xC3", u"a\uFFFD"},
      {"utf-8 overlong form", CP_UTF8, "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"utf-8 stray continuation byte", CP_UTF8,
       "\x80"
       "a",
       u"\uFFFDa"},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    const int length = static_cast<int>(row.bytes.size());
    WCHAR wide[8];
    const int replaced = MultiByteToWideChar(row.codePage, 0, row.bytes.data(), length, wide, 8);
    EXPECT_EQ(std::u16string_view(wide, static_cast<std::size_t>(replaced)), row.replaced);

    // The lenient call has filled the buffer, so the marker must be set again before the strict
    // one.
    wide[0] = u'\xCCCC';
    SetLastError(kUntouchedError);
    EXPECT_EQ(MultiByteToWideChar(row.codePage, MB_ERR_INVALID_CHARS, row.bytes.data(), length, wide, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_EQ(wide[0], u'\xCCCC') << "wrote on failure";
  }

  char narrow[8];
  // A lone surrogate has no UTF-8 form. By default it becomes U+FFFD, whose encoding is the three
  // bytes EF BF BD; the strict flag further down makes it an error instead.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\xD800", 1, narrow, 8, nullptr, nullptr), 3);
  EXPECT_EQ(std::string_view(narrow, 3), "\xEF\xBF\xBD");
  SetLastError(kUntouchedError);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"\xD800", 1, narrow, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(CodePage, BufferTooSmallFailsAndWritesNothing) {
  WCHAR wide[2] = {u'\xCCCC', u'\xCCCC'};
  SetLastError(kUntouchedError);
  // The four bytes are two characters but there is room for one. The first would fit, so the
  // marker shows that nothing partial is written.
  EXPECT_EQ(MultiByteToWideChar(936, 0, "\xD6\xD0\xCE\xC4", 4, wide, 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(wide[0], u'\xCCCC');
  EXPECT_EQ(MultiByteToWideChar(936, 0, "\xD6\xD0\xCE\xC4", 4, wide, 2), 2) << "exact fit";

  char narrow[4] = {'\xCC', '\xCC', '\xCC', '\xCC'};
  SetLastError(kUntouchedError);
  // Three bytes would hold the first character and half of the second; the call fails as a whole
  // here too.
  EXPECT_EQ(WideCharToMultiByte(936, 0, u"中文", 2, narrow, 3, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(narrow[0], '\xCC');
  EXPECT_EQ(WideCharToMultiByte(936, 0, u"中文", 2, narrow, 4, nullptr, nullptr), 4) << "exact fit";
}

TEST(CodePage, BadArgumentsAreRefused) {
  WCHAR wide[4];
  char narrow[4];
  BOOL used = FALSE;
  struct Case {
    const char* name;
    // The lambdas capture nothing and so convert to this plain function pointer. Each takes the
    // buffers it needs from the loop and ignores the rest.
    int (*call)(WCHAR* wide, char* narrow, BOOL* used);
    DWORD error;
  };
  // Each call has one thing wrong with it. The error tells the kinds apart: a bad argument, a flag
  // that is not valid for the code page, or a valid flag that is not implemented.
  const Case kCases[] = {
      {"no source", [](WCHAR* w, char*, BOOL*) { return MultiByteToWideChar(1252, 0, nullptr, 3, w, 4); },
       ERROR_INVALID_PARAMETER},
      {"zero source length", [](WCHAR* w, char*, BOOL*) { return MultiByteToWideChar(1252, 0, "abc", 0, w, 4); },
       ERROR_INVALID_PARAMETER},
      {"code page the stand-in lacks",
       [](WCHAR* w, char*, BOOL*) { return MultiByteToWideChar(1251, 0, "abc", 3, w, 4); }, ERROR_INVALID_PARAMETER},
      {"output length without a buffer",
       [](WCHAR*, char*, BOOL*) { return MultiByteToWideChar(1252, 0, "abc", 3, nullptr, 4); },
       ERROR_INVALID_PARAMETER},
      {"utf-8 refuses MB_PRECOMPOSED",
       [](WCHAR* w, char*, BOOL*) { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "abc", 3, w, 4); },
       ERROR_INVALID_FLAGS},
      {"unknown flag", [](WCHAR* w, char*, BOOL*) { return MultiByteToWideChar(1252, 0x100, "abc", 3, w, 4); },
       ERROR_INVALID_FLAGS},
      {"MB_COMPOSITE not implemented",
       [](WCHAR* w, char*, BOOL*) { return MultiByteToWideChar(1252, MB_COMPOSITE, "abc", 3, w, 4); },
       ERROR_CALL_NOT_IMPLEMENTED},
      {"utf-8 with a used-default flag",
       [](WCHAR*, char* n, BOOL* u) { return WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, n, 4, nullptr, u); },
       ERROR_INVALID_PARAMETER},
      {"WC_ERR_INVALID_CHARS outside utf-8",
       [](WCHAR*, char* n, BOOL*) {
         return WideCharToMultiByte(1252, WC_ERR_INVALID_CHARS, u"abc", 3, n, 4, nullptr, nullptr);
       },
       ERROR_INVALID_FLAGS},
      {"WC_COMPOSITECHECK not implemented",
       [](WCHAR*, char* n, BOOL*) {
         return WideCharToMultiByte(1252, WC_COMPOSITECHECK, u"abc", 3, n, 4, nullptr, nullptr);
       },
       ERROR_CALL_NOT_IMPLEMENTED},
      {"overlapping buffers",
       [](WCHAR*, char*, BOOL*) {
         // The same array serves as source and destination, which is refused before any text is
         // converted.
         static char16_t shared[8] = u"abc";
         return WideCharToMultiByte(1252, 0, shared, 3, reinterpret_cast<char*>(shared), 8, nullptr, nullptr);
       },
       ERROR_INVALID_PARAMETER},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    SetLastError(kUntouchedError);
    EXPECT_EQ(row.call(wide, narrow, &used), 0);
    EXPECT_EQ(GetLastError(), row.error);
  }
}

TEST(CodePage, LeadBytesAndCodePageInfo) {
  struct Case {
    const char* name;
    UINT codePage;
    BYTE byte;
    BOOL lead;
  };
  // The rows sit on both sides of each limit of the lead byte range, 0x81 to 0xFE.
  constexpr Case kCases[] = {
      {"936 below the lead range", 936, 0x80, FALSE},
      {"936 first lead byte", 936, 0x81, TRUE},
      {"936 last lead byte", 936, 0xFE, TRUE},
      {"936 above the lead range", 936, 0xFF, FALSE},
      {"936 ascii", 936, 0x41, FALSE},
      {"1252 has none", 1252, 0x81, FALSE},
      {"utf-8 has none", CP_UTF8, 0xE4, FALSE},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsDBCSLeadByteEx(row.codePage, row.byte), row.lead);
  }
  SetLastError(kUntouchedError);
  EXPECT_FALSE(IsDBCSLeadByteEx(1251, 0x81));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // Without a code page argument the answer follows the current ANSI code page, so the same byte
  // changes its meaning with the language.
  EXPECT_FALSE(IsDBCSLeadByte(0xD6)) << "under 1252";
  {
    UiLanguageScope language(2052);
    EXPECT_TRUE(IsDBCSLeadByte(0xD6)) << "under 936";
  }

  CPINFO info{};
  ASSERT_TRUE(GetCPInfo(936, &info));
  EXPECT_EQ(info.MaxCharSize, 2u);
  // The table holds pairs of first and last lead byte and ends with a zero: here one range, 0x81
  // to 0xFE.
  EXPECT_EQ(info.LeadByte[0], 0x81);
  EXPECT_EQ(info.LeadByte[1], 0xFE);
  EXPECT_EQ(info.LeadByte[2], 0);
  ASSERT_TRUE(GetCPInfo(1252, &info));
  EXPECT_EQ(info.MaxCharSize, 1u);
  EXPECT_EQ(info.DefaultChar[0], '?');
}

TEST(CodePage, CharNextAndCharPrevStepWholeCharacters) {
  struct Case {
    const char* name;
    LANGID language;
    const char* text;
    std::vector<int> starts;  // character starts, then the terminator's offset
  };
  // In the mixed text the Chinese character covers offsets 1 and 2, so stepping goes from 1 to 3
  // under 936 but through 2 under 1252. A lead byte right before the terminator counts as one
  // byte; a step of two would leave the string.
  const Case kCases[] = {
      {"936 mixed",
       2052,
       "a\xD6\xD0"
       "b",
       {0, 1, 3, 4}},
      {"936 lead byte before the terminator", 2052, "a\xD6", {0, 1, 2}},
      {"1252 steps bytes",
       1033,
       "a\xD6\xD0"
       "b",
       {0, 1, 2, 3, 4}},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    UiLanguageScope language(row.language);
    const char* at = row.text;
    // Starts at 1 because entry 0 is the position the walk begins from.
    for (std::size_t i = 1; i < row.starts.size(); ++i) {
      at = CharNextA(at);
      EXPECT_EQ(at - row.text, row.starts[i]);
    }
    EXPECT_EQ(CharNextA(at), at) << "the terminator stays";
    for (std::size_t i = row.starts.size() - 1; i > 0; --i) {
      // Going back needs the start of the text, because a byte alone does not tell whether it is
      // the second half of a character.
      at = CharPrevA(row.text, at);
      EXPECT_EQ(at - row.text, row.starts[i - 1]);
    }
    EXPECT_EQ(CharPrevA(row.text, at), row.text) << "the start stays";
  }
}

}  // namespace
