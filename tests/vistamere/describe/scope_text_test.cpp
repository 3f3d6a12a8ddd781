// The wrapping append, composing and area forms of the description text.
#include "describe/scope_text.h"

#include <gtest/gtest.h>

#include <string>

#include "describe/display_texts.h"
#include "host/host.h"
#include "support/current_drawing.h"

namespace vistamere {
namespace {

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// before is what the body already holds, fragment is what one Append adds, and after is the whole
// body that results.
struct AppendRow {
  const char* name;
  std::string before;
  std::string fragment;
  std::string after;
};

// What counts is the open line plus the fragment. Over 70 bytes a line break is added after the
// fragment; over 90 the fragment is also cut to 80 bytes and given "...". In the 60 + 40 row the
// total of 100 asks for a cut, but the fragment is under 80 and stays whole, so the dots land
// after its own line break.
TEST(ScopeText, AppendWrapsAndCutsByBytes) {
  const std::string header55 = "LINE\nLayer: " + Repeat('L', 13) + ", Linetype: " + Repeat('T', 18);
  const std::string header95 = "LINE\nLayer: " + Repeat('L', 53) + ", Linetype: " + Repeat('T', 18);
  // The row names quote these sizes, so they are checked before the rows are used.
  ASSERT_EQ(header55.size(), 55u);
  ASSERT_EQ(header95.size(), 95u);
  const AppendRow rows[] = {
      {"leading blanks dropped at line start", "", "  Closed", "Closed"},
      {"leading blanks kept inside a line", "X", "  Closed", "X  Closed"},
      {"after a line break the blanks go", "X\n", "  Closed", "X\nClosed"},
      {"68 + 5 bytes: kept and broken", Repeat('a', 68), "bbbbb", Repeat('a', 68) + "bbbbb\n"},
      {"70 bytes exactly: no break", Repeat('a', 60), Repeat('b', 10), Repeat('a', 60) + Repeat('b', 10)},
      {"60 + 40 bytes: cut to 80 and ...", Repeat('a', 60), Repeat('b', 39) + "\n",
       Repeat('a', 60) + Repeat('b', 39) + "\n" + "...\n"},
      {"a 55-byte header stays whole", "", header55, header55},
      {"a 95-byte header is cut", "", header95, header95.substr(0, 80) + "...\n"},
      {"91 bytes in all: cut", Repeat('a', 11), Repeat('b', 80), Repeat('a', 11) + Repeat('b', 80) + "...\n"},
      {"90 bytes in all: only broken", Repeat('a', 10), Repeat('b', 80), Repeat('a', 10) + Repeat('b', 80) + "\n"},
  };
  for (const AppendRow& row : rows) {
    SCOPED_TRACE(row.name);
    ScopeText text;
    text.Body = row.before;
    text.Append(text.Body, row.fragment);
    EXPECT_EQ(text.Body, row.after);
  }
}

// 68 + 5 = 73 bytes, so the first Append ends the line itself. The two blanks that would separate
// "Open" from its neighbour are then at a line start and are dropped.
TEST(ScopeText, NextFragmentAfterABreakStartsANewLine) {
  ScopeText text;
  text.Body = Repeat('a', 68);
  text.Append(text.Body, "bbbbb");
  text.Append(text.Body, "  Open");
  EXPECT_EQ(text.Body, Repeat('a', 68) + "bbbbb\nOpen");
}

// EndLine on an empty text, or on one that already ends with a break, adds nothing. After 70 bytes
// its own line break is byte 71, which passes the limit of 70 and brings a second break.
TEST(ScopeText, EndLineAfterSeventyBytesGivesAnEmptyLine) {
  ScopeText text;
  text.EndLine(text.Body);
  EXPECT_EQ(text.Body, "");
  text.Body = Repeat('a', 70);
  text.EndLine(text.Body);
  EXPECT_EQ(text.Body, Repeat('a', 70) + "\n\n");
  text.EndLine(text.Body);
  EXPECT_EQ(text.Body, Repeat('a', 70) + "\n\n");
}

// A line break is put between sections only where the first doesn't end with one: "A" followed by
// two breaks gets no third. Empty sections leave no blank line, and white space is trimmed only at
// the outer ends.
TEST(ScopeText, ComposeJoinsSectionsInOrderAndTrims) {
  struct Row {
    const char* name;
    const char* prefix;
    const char* body;
    const char* suffix;
    const char* composed;
  };
  const Row rows[] = {
      {"all empty", "", "", "", ""},
      {"body and suffix", "", "A", "B", "A\nB"},
      {"prefix first", "P", "A", "B", "P\nA\nB"},
      {"outer white space removed", " \tP", "A\n\n", "B \r\n", "P\nA\n\nB"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScopeText text;
    text.Prefix = row.prefix;
    text.Body = row.body;
    text.Suffix = row.suffix;
    EXPECT_EQ(text.Compose(), row.composed);
    // Compose must work on a copy, so that a text can still be added to after it has been
    // composed.
    EXPECT_EQ(text.Body, row.body);  // unchanged
  }
}

TEST(ScopeText, AppendFormatIsNeverCutBeforeWrapping) {
  ScopeText text;
  const std::string longName(300, 'n');
  // The formatted text has 307 bytes and must reach the wrapping step whole. The cut at 80 then
  // leaves "Layer: " and 73 letters of the name.
  text.AppendFormat(text.Body, "Layer: %s", longName.c_str());
  EXPECT_EQ(text.Body, "Layer: " + longName.substr(0, 73) + "...\n");
}

TEST(ScopeText, DoubleByteCharactersAreNeverSplit) {
  test::CodePageScope chinese(2052);
  ASSERT_EQ(GetACP(), 936u);
  // "\xD6\xD0" is one character in code page 936; put its lead byte at the
  // cut position (byte 80 of the fragment).
  std::string fragment = Repeat('b', 79);
  // The 79 letters and ten characters make 99 bytes, 119 with the line before. Cutting at 80 would
  // keep half of the first character, so the cut moves back to 79.
  for (int i = 0; i < 10; ++i) fragment += "\xD6\xD0";
  ScopeText text;
  text.Body = Repeat('a', 20);
  text.Append(text.Body, fragment);
  EXPECT_EQ(text.Body, Repeat('a', 20) + Repeat('b', 79) + "...\n");
  // Leading ideographic space counts as white space at a line start.
  ScopeText spaced;
  spaced.Append(spaced.Body, "\xA1\xA1  \xD6\xD0");
  EXPECT_EQ(spaced.Body, "\xD6\xD0");
}

struct AreaRow {
  const char* name;
  int lunits;
  int luprec;
  double area;
  const char* expected;
};

// The first row divides 7,200,000 square inches by 144 to get 50,000 square feet, and that by
// 43,560 to get 1.1478 acres. The two "exactly" rows sit on a limit: acres appear only above
// 5,000,000 square inches, or above 15,000 in decimal units.
TEST(ScopeText, AreaFormsFollowTheDrawingUnits) {
  const AreaRow rows[] = {
      {"architectural acres", 4, 4, 7200000.0, "Area: 1.1478 Ac. (50000.0000 Sq. ft.)"},
      {"architectural square feet", 4, 2, 288.0, "Area: 2.00 Sq. ft. (288.00 Sq. in.)"},
      {"engineering at exactly 5,000,000", 3, 2, 5000000.0, "Area: 34722.22 Sq. ft. (5000000.00 Sq. in.)"},
      {"decimal with acres", 2, 2, 20000.0, "Area: 20000.00 (0.46 Ac.)"},
      {"decimal at exactly 15,000", 2, 2, 15000.0, "Area: 15000.00"},
      {"scientific: no acres", 1, 3, 20000.0, "Area: 20000.000"},
      {"fractional: no acres", 5, 0, 20000.0, "Area: 20000"},
  };
  test::CurrentDrawing drawing;
  for (const AreaRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Both variables are set for each row, because the rows share one drawing and would otherwise
    // keep the units of the row before.
    drawing.SetInt("LUNITS", row.lunits);
    drawing.SetInt("LUPREC", row.luprec);
    ScopeText text;
    text.AppendArea(text.Body, row.area);
    EXPECT_EQ(text.Compose(), row.expected);
  }
}

TEST(ScopeText, UnreadableUnitsTakeThePlainFormWithSixDecimals) {
  // No current drawing: LUNITS and LUPREC cannot be read.
  standin::setCurrentDatabase(nullptr);
  ScopeText text;
  text.AppendArea(text.Body, 20000.0);
  EXPECT_EQ(text.Compose(), "Area: 20000.000000");
  ScopeText distance;
  distance.AppendDistance(distance.Body, "  Length: %s", 2.5, -1);
  EXPECT_EQ(distance.Compose(), "Length: 0");  // the formatter left "0"
}

// In architectural units 17.5 inches is 1 foot 5 1/2 inches, and pi is 180 degrees.
TEST(ScopeText, DistancesAndAnglesUseTheHostFormatters) {
  test::CurrentDrawing drawing;
  drawing.SetInt("LUNITS", 4);
  drawing.SetInt("LUPREC", 2);
  drawing.SetInt("AUNITS", 1);
  drawing.SetInt("AUPREC", 4);
  ScopeText text;
  text.AppendDistance(text.Body, Text(kTextLength), 17.5, -1);
  text.AppendAngle(text.Body, Text(kTextAngle), 3.14159265358979, -1);
  EXPECT_EQ(text.Compose(), "Length: 1'-5 1/2\"  Angle: 180d0'0\"");
  // Changed only after the plain angle has been checked, since a base of 90 degrees would shift
  // that one. The included angle must stay at 45: 45 + 90 goes in and the formatter takes 90 off
  // again.
  drawing.SetReal("ANGBASE", 3.14159265358979 / 2);
  ScopeText included;
  // Adding ANGBASE cancels the formatter's subtraction of it.
  included.AppendIncludedAngle(included.Body, Text(kTextIncludedAngle), 3.14159265358979 / 4, -1);
  EXPECT_EQ(included.Compose(), "Inc. Angle: 45d0'0\"");
}

}  // namespace
}  // namespace vistamere
