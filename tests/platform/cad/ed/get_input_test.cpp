// The getters as a user answers them: the host's keyword matching, every
// RSG_ bit, the messages and prompts shown again, Enter and ESC, the text
// acedGetInput hands back, and result buffers never overrun.
#include "cad/ed/get_input.h"

#include <cstring>
#include <string>

#include "cad/ed/prompts.h"
#include "platform/cad/ed/editor_test_support.h"
#include "win32/locale.h"

namespace standin::testing {
namespace {

using GetInput = EditorTest;

TEST_F(GetInput, KeywordsMatchAsTheHostAbbreviatesThem) {
  constexpr const char* kVistamere =
      "Preserve Font Enable Disable Autostart ON OFF Icon Show Hide Timer Nested Yes No";
  struct Row {
    const char* name;
    const char* list;
    const char* typed;
    const char* keyword;  // nullptr: no match
  };
  constexpr Row kRows[] = {
      {"capitals at the start", "LType", "lt", "LType"},
      {"a longer prefix", "LType", "LTY", "LType"},
      {"the whole word", "LType", "ltype", "LType"},
      {"less than the capitals", "LType", "L", nullptr},
      {"more than the word", "LType", "ltypes", nullptr},
      {"comma form", "LTYPE,LT", "lt", "LTYPE"},
      {"comma form, longer", "LTYPE,LT", "ltyp", "LTYPE"},
      {"comma form, too short", "LTYPE,LT", "l", nullptr},
      {"comma form not starting the word", "EXIT,X", "x", nullptr},
      {"that word in full", "EXIT,X", "exit", "EXIT"},
      {"capital inside: alone", "eXit", "x", "eXit"},
      {"capital inside: prefix covering it", "eXit", "ex", "eXit"},
      {"capital inside: prefix short of it", "eXit", "e", nullptr},
      {"capital at the end: alone", "toP", "p", "toP"},
      {"capital at the end: the word", "toP", "TOP", "toP"},
      {"capital at the end: prefix short of it", "toP", "to", nullptr},
      {"all capitals: in full", "ON OFF", "on", "ON"},
      {"all capitals: shortened", "ON OFF", "of", nullptr},
      {"all small letters: shortened", "exit", "ex", nullptr},
      {"all small letters: in full", "exit", "EXIT", "exit"},
      {"the first of two abbreviations", kVistamere, "n", "Nested"},
      {"a whole word over an abbreviation", "NOrth No", "no", "No"},
      {"an abbreviation when no word is whole", "NOrth No", "nor", "NOrth"},
      {"options: Autostart", kVistamere, "A", "Autostart"},
      {"options: Disable", kVistamere, "dis", "Disable"},
      {"options: Yes", kVistamere, "y", "Yes"},
      {"options: OFF needs every letter", kVistamere, "O", nullptr},
      {"local word gives the global one", "Abc Def _Ghi Jkl", "a", "Ghi"},
      {"second local word", "Abc Def _Ghi Jkl", "DEF", "Jkl"},
      {"global word typed with its underscore", "Abc Def _Ghi Jkl", "_j", "Jkl"},
      {"a local word with the underscore", "Abc Def _Ghi Jkl", "_a", nullptr},
      {"a global word without it", "Abc Def _Ghi Jkl", "ghi", nullptr},
      {"underscore without global words", "Yes No", "_N", "No"},
      {"extra spaces in the list", "  Yes   No ", "n", "No"},
      {"nothing typed", "Yes No", "", nullptr},
      {"no list", "", "yes", nullptr},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    std::string keyword = "untouched";
    EXPECT_EQ(matchKeyword(row.list, row.typed, keyword), row.keyword != nullptr);
    EXPECT_EQ(keyword, row.keyword != nullptr ? row.keyword : "untouched");
  }
}

enum class Getter { kKword, kInt, kReal, kString, kStringWithSpaces };

// One getter call: its status, its result as text (the number for the
// number getters, acedGetInput's text after RTKWORD, "-" when nothing was
// written), and the command line.
struct Outcome {
  int status;
  std::string result;
  std::string shown;
};

Outcome Ask(Getter getter, int flags, const char* keywords, const char* typed) {
  clearCommandLine();
  clearCommandInput();
  queueCommandInput(typed);
  acedInitGet(flags, keywords);
  Outcome outcome{};
  char text[kInputResultSize];
  std::strcpy(text, "-");
  int integer = -999;
  double real = -999.0;
  switch (getter) {
    case Getter::kKword:
      outcome.status = acedGetKword("Q: ", text);
      break;
    case Getter::kInt:
      outcome.status = acedGetInt("Q: ", &integer);
      if (integer != -999) std::snprintf(text, sizeof text, "%d", integer);
      break;
    case Getter::kReal:
      outcome.status = acedGetReal("Q: ", &real);
      if (real != -999.0) std::snprintf(text, sizeof text, "%g", real);
      break;
    case Getter::kString:
      outcome.status = acedGetString(0, "Q: ", text);
      break;
    case Getter::kStringWithSpaces:
      outcome.status = acedGetString(1, "Q: ", text);
      break;
  }
  if (outcome.status == RTKWORD) {
    std::strcpy(text, "?");
    EXPECT_EQ(acedGetInput(text), RTNORM);
  } else {
    char unused[kInputResultSize] = "unchanged";
    EXPECT_EQ(acedGetInput(unused), RTERROR);
    EXPECT_STREQ(unused, "unchanged");
  }
  outcome.result = text;
  outcome.shown = commandLineText();
  return outcome;
}

TEST_F(GetInput, GettersAcceptRefuseAndAskAgainAsTheHostDoes) {
  constexpr int kNoNeg = RSG_NONEG;
  constexpr int kNoZero = RSG_NOZERO;
  constexpr int kNoNull = RSG_NONULL;
  constexpr int kOther = RSG_OTHER;
  struct Row {
    const char* name;
    Getter getter;
    int flags;
    const char* keywords;
    const char* typed;
    int status;
    const char* result;
    const char* shown;
  };
  const Row rows[] = {
      // acedGetKword
      {"keyword", Getter::kKword, 0, "Yes No", "y\n", RTNORM, "Yes", "\nQ: y"},
      {"keyword ended by a space", Getter::kKword, 0, "Yes No", "no more\n", RTNORM, "No", "\nQ: no"},
      {"keyword: Enter", Getter::kKword, 0, "Yes No", "\n", RTNONE, "", "\nQ: "},
      {"keyword: no match, then one", Getter::kKword, 0, "Yes No", "maybe\nn\n", RTNORM, "No",
       "\nQ: maybe\nInvalid option keyword.\nQ: n"},
      {"keyword: Enter refused", Getter::kKword, kNoNull, "Yes No", "\nyes\n", RTNORM, "Yes", "\nQ: \nQ: yes"},
      {"keyword: other text", Getter::kKword, kOther, "Yes No", "maybe\n", RTNORM, "maybe", "\nQ: maybe"},
      {"keyword: other and Enter", Getter::kKword, kOther, "Yes No", "\n", RTNONE, "", "\nQ: "},
      {"keyword: other, no null, Enter", Getter::kKword, kOther | kNoNull, "Yes No", "\n", RTNORM, "", "\nQ: "},
      {"keyword: ESC", Getter::kKword, 0, "Yes No", "ye\x1b", RTCAN, "-", "\nQ: *Cancel*"},
      {"keyword: global", Getter::kKword, 0, "Ja Nein _Yes No", "n\n", RTNORM, "No", "\nQ: n"},
      // acedGetInt
      {"integer", Getter::kInt, 0, nullptr, "42\n", RTNORM, "42", "\nQ: 42"},
      {"integer with its sign", Getter::kInt, 0, nullptr, "+7\n", RTNORM, "7", "\nQ: +7"},
      {"integer: text, then a number", Getter::kInt, 0, nullptr, "abc\n12\n", RTNORM, "12",
       "\nQ: abc\nRequires an integer value.\nQ: 12"},
      {"integer: the limits", Getter::kInt, 0, nullptr, "32768\n-32768\n", RTNORM, "-32768",
       "\nQ: 32768\nRequires an integer value.\nQ: -32768"},
      {"integer: a real", Getter::kInt, 0, nullptr, "3.5\n32767\n", RTNORM, "32767",
       "\nQ: 3.5\nRequires an integer value.\nQ: 32767"},
      {"integer: Enter", Getter::kInt, 0, nullptr, "\n", RTNONE, "-", "\nQ: "},
      {"integer: Enter refused", Getter::kInt, kNoNull, nullptr, "\n5\n", RTNORM, "5", "\nQ: \nQ: 5"},
      {"integer: negative refused, zero taken", Getter::kInt, kNoNeg, nullptr, "-1\n0\n", RTNORM, "0",
       "\nQ: -1\nValue must be positive.\nQ: 0"},
      {"integer: zero refused, negative taken", Getter::kInt, kNoZero, nullptr, "0\n-3\n", RTNORM, "-3",
       "\nQ: 0\nValue must be nonzero.\nQ: -3"},
      {"integer: zero and negative refused", Getter::kInt, kNoZero | kNoNeg, nullptr, "0\n-2\n1\n", RTNORM, "1",
       "\nQ: 0\nValue must be positive and nonzero.\nQ: -2\nValue must be positive and nonzero.\nQ: 1"},
      {"integer: a forced positive answer", Getter::kInt, kNoNull | kNoZero | kNoNeg, nullptr, "\nold\n0\n30\n",
       RTNORM, "30", "\nQ: \nQ: old\nRequires an integer value.\nQ: 0\nValue must be positive and nonzero.\nQ: 30"},
      {"integer: keyword", Getter::kInt, 0, "Default", "d\n", RTKWORD, "Default", "\nQ: d"},
      {"integer: other text", Getter::kInt, kOther, "Default", "hello\n", RTKWORD, "hello", "\nQ: hello"},
      {"integer: other text but negatives refused", Getter::kInt, kOther | kNoNeg, nullptr, "-5\n3\n", RTNORM, "3",
       "\nQ: -5\nValue must be positive.\nQ: 3"},
      {"integer: other, no null, Enter", Getter::kInt, kOther | kNoNull, nullptr, "\n", RTKWORD, "", "\nQ: "},
      {"integer: ESC", Getter::kInt, 0, nullptr, "\x1b", RTCAN, "-", "\nQ: *Cancel*"},
      // acedGetReal
      {"real", Getter::kReal, 0, nullptr, "2.5\n", RTNORM, "2.5", "\nQ: 2.5"},
      {"real: an exponent", Getter::kReal, 0, nullptr, "1e3\n", RTNORM, "1000", "\nQ: 1e3"},
      {"real: an integer", Getter::kReal, 0, nullptr, "-4\n", RTNORM, "-4", "\nQ: -4"},
      {"real: text, then a number", Getter::kReal, 0, nullptr, "abc\n.5\n", RTNORM, "0.5",
       "\nQ: abc\nRequires numeric value.\nQ: .5"},
      {"real: negative refused", Getter::kReal, kNoNeg, nullptr, "-0.5\n0.25\n", RTNORM, "0.25",
       "\nQ: -0.5\nValue must be positive.\nQ: 0.25"},
      {"real: zero refused", Getter::kReal, kNoZero, nullptr, "0.0\n1\n", RTNORM, "1",
       "\nQ: 0.0\nValue must be nonzero.\nQ: 1"},
      {"real: not finite", Getter::kReal, 0, nullptr, "inf\n1\n", RTNORM, "1", "\nQ: inf\nRequires numeric value.\nQ: 1"},
      {"real: keyword", Getter::kReal, 0, "Half", "h\n", RTKWORD, "Half", "\nQ: h"},
      {"real: Enter", Getter::kReal, 0, nullptr, "\n", RTNONE, "-", "\nQ: "},
      // acedGetString
      {"string: a word", Getter::kString, 0, nullptr, "two words\n", RTNORM, "two", "\nQ: two"},
      {"string: spaces", Getter::kStringWithSpaces, 0, nullptr, "two words\n", RTNORM, "two words", "\nQ: two words"},
      {"string: Enter", Getter::kString, 0, nullptr, "\n", RTNORM, "", "\nQ: "},
      {"string: acedInitGet does not apply", Getter::kString, kNoNull, "Yes", "\n", RTNORM, "", "\nQ: "},
      {"string: ESC", Getter::kStringWithSpaces, 0, nullptr, "a b\x1b", RTCAN, "-", "\nQ: *Cancel*"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome outcome = Ask(row.getter, row.flags, row.keywords, row.typed);
    EXPECT_EQ(outcome.status, row.status);
    EXPECT_EQ(outcome.result, row.result);
    EXPECT_EQ(outcome.shown, row.shown);
  }
}

TEST_F(GetInput, ConditionsApplyToTheNextGetterOnly) {
  queueCommandInput("\ny\n\n");
  acedInitGet(RSG_NONULL, "Yes No");
  char keyword[kInputResultSize];
  EXPECT_EQ(acedGetKword("Q: ", keyword), RTNORM);  // Enter refused, then y
  EXPECT_STREQ(keyword, "Yes");
  EXPECT_EQ(acedGetKword("Q: ", keyword), RTNONE);  // neither keywords nor NONULL any more
  // A cancelled getter uses its conditions up too.
  queueCommandInput("\x1b" "abc\n");
  acedInitGet(0, "Abc");
  EXPECT_EQ(acedGetKword("Q: ", keyword), RTCAN);
  EXPECT_EQ(acedGetKword("Q: ", keyword), RTCAN);  // "abc" is no keyword now; nothing else comes
  // acedGetInput only right after the RTKWORD.
  queueCommandInput("abc\n");
  acedInitGet(0, "Abc");
  int value = 0;
  ASSERT_EQ(acedGetInt("Q: ", &value), RTKWORD);
  acedInitGet(0, nullptr);
  char text[kInputResultSize] = "untouched";
  EXPECT_EQ(acedGetInput(text), RTERROR);
  EXPECT_STREQ(text, "untouched");
  EXPECT_EQ(acedGetInput(nullptr), RTERROR);
}

TEST_F(GetInput, NullResultsAreRefusedWithoutAsking) {
  queueCommandInput("5\n");
  EXPECT_EQ(acedGetKword("Q: ", nullptr), RTERROR);
  EXPECT_EQ(acedGetInt("Q: ", nullptr), RTERROR);
  EXPECT_EQ(acedGetReal("Q: ", nullptr), RTERROR);
  EXPECT_EQ(acedGetString(0, "Q: ", nullptr), RTERROR);
  EXPECT_EQ(commandLineText(), "");
  EXPECT_EQ(pendingCommandInput(), "5\n");
}

TEST_F(GetInput, ResultsAreCutToTheBufferAndNeverSplitACharacter) {
  struct Guarded {
    char buffer[kInputResultSize];
    char guard[8];
  };
  struct Row {
    const char* name;
    LANGID language;
    std::string typed;
    std::size_t kept;
  };
  const std::string ascii(200, 'a');
  // 130 bytes, then a double-byte character that would end at byte 132.
  const std::string wide = std::string(130, 'b') + "\xd6\xd0" + "tail";
  const Row rows[] = {
      {"one byte short of the buffer", kLanguageEnglishUs, std::string(131, 'c'), 131},
      {"exactly the buffer", kLanguageEnglishUs, std::string(132, 'c'), 131},
      {"far too long", kLanguageEnglishUs, ascii, 131},
      {"a double-byte character at the end", kLanguageChineseSimplified, wide, 130},
      // The same bytes are single characters in the English code page.
      {"the same bytes in 1252", kLanguageEnglishUs, wide, 131},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUiLanguage(row.language);
    for (int getter = 0; getter < 3; ++getter) {
      Guarded out;
      std::memset(&out, 0x5a, sizeof out);
      int status = RTERROR;
      clearCommandInput();
      queueCommandInput(row.typed + "\n");
      if (getter == 0) {
        status = acedGetString(1, "Q: ", out.buffer);
      } else if (getter == 1) {
        acedInitGet(RSG_OTHER, nullptr);
        status = acedGetKword("Q: ", out.buffer);
      } else {
        acedInitGet(RSG_OTHER, nullptr);
        int value = 0;
        ASSERT_EQ(acedGetInt("Q: ", &value), RTKWORD);
        status = acedGetInput(out.buffer);
      }
      EXPECT_EQ(status, RTNORM);
      EXPECT_EQ(std::strlen(out.buffer), row.kept);
      EXPECT_EQ(std::string(out.buffer), row.typed.substr(0, row.kept));
      for (char c : out.guard) EXPECT_EQ(c, 0x5a);
    }
  }
  SetUiLanguage(kLanguageEnglishUs);
}

}  // namespace
}  // namespace standin::testing
