// CString: building, comparing, cutting, searching and case changes, with
// double-byte text under code page 936, formatting and buffer access.
#include "framework/cstring.h"

#include <cstring>
#include <string>

#include "platform/framework/framework_test_support.h"
#include "win32/resource.h"

namespace standin::testing {
namespace {

using CStringTest = FrameworkTest;

std::string Bytes(const CString& s) { return std::string(static_cast<LPCSTR>(s), s.GetLength()); }

TEST_F(CStringTest, BuildsAssignsAndConcatenates) {
  CString empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.GetLength(), 0);
  EXPECT_STREQ(empty, "");
  EXPECT_TRUE(CString(static_cast<LPCSTR>(nullptr)).IsEmpty());
  EXPECT_EQ(Bytes(CString("abcdef", 3)), "abc");
  EXPECT_EQ(Bytes(CString("ab", 10)), "ab");  // stops at the terminator
  EXPECT_EQ(Bytes(CString('-', 3)), "---");

  CString s = "Layer";
  s += ": ";
  s += CString("0");
  s += '!';
  EXPECT_EQ(Bytes(s), "Layer: 0!");
  EXPECT_EQ(Bytes("[" + s + "]"), "[Layer: 0!]");
  CString copy = s;
  s = "other";
  EXPECT_EQ(Bytes(copy), "Layer: 0!");
  s.Empty();
  EXPECT_TRUE(s.IsEmpty());
}

TEST_F(CStringTest, IntegerResourceNamesLoadTheEntry) {
  EXPECT_EQ(Bytes(CString(MAKEINTRESOURCEA(2))), "Color");
  EXPECT_TRUE(CString(MAKEINTRESOURCEA(5)).IsEmpty());  // no such entry
}

TEST_F(CStringTest, ComparesAsStrcmpAndIgnoresCaseOfLetters) {
  const CString s = "AutoCAD";
  EXPECT_TRUE(s == "AutoCAD");
  EXPECT_TRUE("AutoCAD" == s);
  EXPECT_TRUE(s != "AUTOCAD");
  EXPECT_TRUE(s == CString("AutoCAD"));
  EXPECT_LT(s.Compare("AutoCAE"), 0);
  EXPECT_GT(s.Compare("AutoCA"), 0);
  EXPECT_TRUE(s < "B");
  EXPECT_TRUE(s >= "AutoCAD");
  EXPECT_EQ(s.CompareNoCase("autocad"), 0);
  EXPECT_NE(s.CompareNoCase("autocad lt"), 0);
}

TEST_F(CStringTest, PartsAreClampedToTheText) {
  const CString s = "Vistamere";
  struct Case {
    const char* name;
    CString part;
    const char* expected;
  };
  const Case kCases[] = {
      {"Left", s.Left(5), "Vista"},
      {"Left beyond the end", s.Left(50), "Vistamere"},
      {"Left negative", s.Left(-1), ""},
      {"Right", s.Right(4), "mere"},
      {"Right beyond the end", s.Right(50), "Vistamere"},
      {"Mid to the end", s.Mid(5), "mere"},
      {"Mid with count", s.Mid(1, 3), "ist"},
      {"Mid count beyond the end", s.Mid(7, 10), "re"},
      {"Mid start beyond the end", s.Mid(20), ""},
      {"Mid negative start", s.Mid(-3, 2), "Vi"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Bytes(c.part), c.expected);
  }
  EXPECT_EQ(s.GetAt(0), 'V');
  EXPECT_EQ(s[8], 'e');
  EXPECT_EQ(s.GetAt(9), '\0');
}

// Under 936 the bytes B0 5C form one character whose trail byte is the
// code of a backslash, and B0 61 one whose trail byte is "a"; under 1252
// every byte is a character.
TEST_F(CStringTest, SearchAndCaseChangesStepOverDoubleByteCharacters) {
  struct Case {
    const char* name;
    LANGID language;
    int backslash;        // Find('\\')
    int backslashString;  // Find("\\x")
    int lastBackslash;    // ReverseFind('\\')
    const char* upper;    // MakeUpper of "a\xB0\x61" "b"
  };
  constexpr Case kCases[] = {
      {"936: trail bytes are not characters", 2052, 2, 2, 2, "A\xB0\x61" "B"},
      {"1252: every byte is a character", 1033, 1, 2, 2, "A\xB0" "AB"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SetUiLanguage(c.language));
    const CString path = "\xB0\x5C\\x";
    EXPECT_EQ(path.Find('\\'), c.backslash);
    EXPECT_EQ(path.Find("\\x"), c.backslashString);
    EXPECT_EQ(path.ReverseFind('\\'), c.lastBackslash);
    CString word = "a\xB0\x61" "b";
    EXPECT_EQ(Bytes(word.MakeUpper()), c.upper);
  }
}

TEST_F(CStringTest, FindHonoursTheStart) {
  const CString s = "a,b,c";
  EXPECT_EQ(s.Find(','), 1);
  EXPECT_EQ(s.Find(',', 2), 3);
  EXPECT_EQ(s.Find(',', 4), -1);
  EXPECT_EQ(s.Find(',', 50), -1);
  EXPECT_EQ(s.Find("b,c"), 2);
  EXPECT_EQ(s.Find("c,"), -1);
  EXPECT_EQ(s.Find(""), 0);
  EXPECT_EQ(s.Find("", 5), 5);
  EXPECT_EQ(s.Find("", 6), -1);
  EXPECT_EQ(s.ReverseFind(','), 3);
  EXPECT_EQ(s.ReverseFind(';'), -1);
}

TEST_F(CStringTest, LowerAndTrim) {
  CString s = "  Peek\t\n";
  EXPECT_EQ(Bytes(s.Trim()), "Peek");
  EXPECT_EQ(Bytes(s.MakeLower()), "peek");
  CString left = "\t x ";
  EXPECT_EQ(Bytes(left.TrimLeft()), "x ");
  EXPECT_EQ(Bytes(left.TrimRight()), "x");
}

TEST_F(CStringTest, FormatHasNoLengthLimit) {
  CString s;
  s.Format("%s %d %.2f", "Length:", 42, 1.5);
  EXPECT_EQ(Bytes(s), "Length: 42 1.50");
  const std::string longText(1000, 'x');
  s.Format("[%s]", longText.c_str());
  EXPECT_EQ(s.GetLength(), 1002);
  EXPECT_EQ(s.Right(2), "x]");
}

TEST_F(CStringTest, BufferAccessSetsTheLengthOnRelease) {
  CString s = "old";
  char* buffer = s.GetBuffer(10);
  std::strcpy(buffer, "abcdefghij");  // ten bytes and the terminator
  s.ReleaseBuffer();
  EXPECT_EQ(Bytes(s), "abcdefghij");
  buffer = s.GetBuffer(0);
  buffer[3] = '\0';
  s.ReleaseBuffer();
  EXPECT_EQ(Bytes(s), "abc");
  std::memcpy(s.GetBufferSetLength(2), "xy", 2);
  s.ReleaseBuffer(2);
  EXPECT_EQ(Bytes(s), "xy");
}

TEST_F(CStringTest, FailedLoadKeepsTheText) {
  CString s = "kept";
  EXPECT_FALSE(s.LoadString(999));
  EXPECT_EQ(Bytes(s), "kept");
  EXPECT_FALSE(s.LoadString(Module(), 2));
  EXPECT_EQ(Bytes(s), "kept");
  ASSERT_TRUE(s.LoadString(Module(), 1));  // from that module, whatever the resource handle
  EXPECT_EQ(Bytes(s), "Resource module");
}

}  // namespace
}  // namespace standin::testing
