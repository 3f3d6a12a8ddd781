// Fonts: real metrics of the faces that serve Windows face names, the
// meaning of lfHeight, face names reported, and multibyte text measured by
// its glyphs.
#include "platform/win32/gdi_test_support.h"
#include "platform/win32/test_support.h"

#include "win32/codepage.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using namespace gdi_test;

// A screen DC with a font selected for the test's lifetime.
class FontDc {
 public:
  // Takes ownership of the font and selects it into the screen DC, keeping the font it replaced
  // for the destructor.
  explicit FontDc(HFONT font) : m_dc(nullptr), m_font(font) { m_previous = SelectObject(m_dc, font); }
  // Puts the old font back first. Members are then destroyed in reverse order, the font before the
  // DC, so the font is no longer selected when its owner deletes it.
  ~FontDc() { SelectObject(m_dc, m_previous); }
  FontDc(const FontDc&) = delete;
  FontDc& operator=(const FontDc&) = delete;
  // Lets a FontDc be passed straight to GDI calls that expect an HDC.
  operator HDC() const { return m_dc; }
  // A failed call is reported but does not stop the test; the caller then gets the zeroed
  // structure.
  TEXTMETRICA Metrics() const {
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(m_dc, &tm));
    return tm;
  }
  // The length passed is in bytes, so a double-byte character counts as two although it yields one
  // glyph.
  int Width(const char* text) const {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32A(m_dc, text, static_cast<int>(std::strlen(text)), &size));
    return size.cx;
  }
  std::string Face() const {
    char face[LF_FACESIZE] = {};
    GetTextFaceA(m_dc, sizeof face, face);
    return face;
  }

 private:
  ScopedDc m_dc;
  UniqueObject<HFONT> m_font;
  HGDIOBJ m_previous = nullptr;
};

// Arial's design: 2048 units per em, Windows ascent 1854 and descent 434.
constexpr int kArialUnitsPerEm = 2048;
constexpr int kArialWinAscent = 1854;
constexpr int kArialWinDescent = 434;

// Converts font units to pixels at a given em size, rounding to the nearest pixel. At 12 pixels
// the ascent is 1854 * 12 / 2048 = 10.86, so 11, and the descent is 2.54, so 3.
int Scaled(int units, int pixels) {
  return static_cast<int>(std::lround(static_cast<double>(units) * pixels / kArialUnitsPerEm));
}

// The heights are negative and therefore ask for an em size, which is why -height is the pixel
// size handed to Scaled.
TEST(Font, ArialHasArialsLineMetricsAtEachSize) {
  constexpr int kHeights[] = {-11, -12, -13, -16, -24};
  for (int height : kHeights) {
    SCOPED_TRACE(height);
    FontDc dc(MakeFont(height, "Arial"));
    const TEXTMETRICA tm = dc.Metrics();
    EXPECT_EQ(tm.tmAscent, Scaled(kArialWinAscent, -height));
    EXPECT_EQ(tm.tmDescent, Scaled(kArialWinDescent, -height));
    // Ascent and descent are rounded separately and then added. At 12 pixels that is 11 + 3 = 14,
    // which leaves 2 pixels of internal leading above the em of 12.
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -height);
    // Arial's OS/2 average width, 904 units.
    EXPECT_EQ(tm.tmAveCharWidth, Scaled(904, -height));
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    EXPECT_NE(tm.tmPitchAndFamily & TMPF_TRUETYPE, 0);
    EXPECT_NE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "variable pitch";
    EXPECT_EQ(dc.Face(), "Arial");
  }
}

// Measures each letter through both the text extent and the character width call, then all of them
// as one string. At 12 pixels "Wim A0e" comes to 11 + 3 + 10 + 3 + 8 + 7 + 7 = 49.
TEST(Font, ArialAdvancesAreArialsDesignWidths) {
  struct Row {
    const char* name;
    char letter;
    int units;  // Arial's advance width in font units
  };
  constexpr Row kRows[] = {
      {"W", 'W', 1933}, {"i", 'i', 455}, {"m", 'm', 1706}, {"space", ' ', 569},
      {"A", 'A', 1366}, {"zero", '0', 1139}, {"e", 'e', 1139},
  };
  FontDc dc(MakeFont(-12, "Arial"));
  std::string all;
  int sum = 0;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const std::string text(1, row.letter);
    EXPECT_EQ(dc.Width(text.c_str()), Scaled(row.units, 12));
    int width = 0;
    // First and last character are the same, so the call fills exactly one int.
    ASSERT_TRUE(GetCharWidth32A(dc, static_cast<UINT>(row.letter), static_cast<UINT>(row.letter), &width));
    EXPECT_EQ(width, Scaled(row.units, 12));
    all += text;
    sum += width;
  }
  // A string is as wide as its characters.
  EXPECT_EQ(dc.Width(all.c_str()), sum);
}

// A negative lfHeight asks for the em, which is the cell height less the internal leading. A
// positive one asks for the whole cell.
TEST(Font, HeightSignChoosesTheEmOrTheCell) {
  struct Row {
    const char* name;
    int height;
    bool isCell;
  };
  constexpr Row kRows[] = {
      {"character height 13", -13, false},
      {"cell height 16", 16, true},
      {"cell height 30", 30, true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    FontDc dc(MakeFont(row.height, "Arial"));
    const TEXTMETRICA tm = dc.Metrics();
    if (row.isCell) {
      // One pixel of slack, since the font's metrics are rounded to whole pixels and need not add
      // up to the requested cell.
      EXPECT_NEAR(tm.tmHeight, row.height, 1);
    } else {
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -row.height);
    }
  }
}

// A face name that is served is reported in its usual spelling, whatever the case of the request.
// For an unknown name the family or pitch bits decide: roman gives Times New Roman, fixed pitch
// Courier New and swiss Arial.
TEST(Font, WindowsFaceNamesAreServedAndReported) {
  struct Row {
    const char* name;
    const char* face;
    BYTE pitchAndFamily;
    const char* reported;
  };
  constexpr Row kRows[] = {
      {"Arial", "Arial", 0, "Arial"},
      {"case does not matter", "aRIAL", 0, "Arial"},
      {"dialog face", "MS Sans Serif", 0, "MS Sans Serif"},
      {"Tahoma", "Tahoma", 0, "Tahoma"},
      {"Microsoft Sans Serif", "Microsoft Sans Serif", 0, "Microsoft Sans Serif"},
      {"Times New Roman", "Times New Roman", 0, "Times New Roman"},
      {"Courier New", "Courier New", 0, "Courier New"},
      {"no face", "", 0, "Arial"},
      {"unknown face, swiss", "No Such Face 17", FF_SWISS, "Arial"},
      {"unknown face, roman", "No Such Face 17", FF_ROMAN, "Times New Roman"},
      {"unknown face, fixed pitch", "No Such Face 17", FIXED_PITCH, "Courier New"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    FontDc dc(CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, row.pitchAndFamily, row.face));
    EXPECT_EQ(dc.Face(), row.reported);
  }
  // Serif and monospaced faces measure differently from the sans face.
  FontDc sans(MakeFont(-12, "Arial"));
  FontDc mono(MakeFont(-12, "Courier New"));
  // Equal widths for the narrowest and widest letters show a truly monospaced face, not just a
  // reported name; the sans face must fail the same comparison.
  EXPECT_EQ(mono.Width("iiii"), mono.Width("WWWW"));
  EXPECT_LT(sans.Width("iiii"), sans.Width("WWWW"));
  EXPECT_EQ(mono.Metrics().tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "fixed pitch";
}

TEST(Font, BoldAndItalicAreRealised) {
  FontDc regular(MakeFont(-13, "Arial"));
  FontDc bold(MakeFont(-13, "Arial", FW_BOLD));
  // The sixth argument turns italic on; height, weight and face match the regular font.
  FontDc italic(CreateFontA(-13, 0, 0, 0, FW_NORMAL, TRUE, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
  EXPECT_EQ(bold.Metrics().tmWeight, FW_BOLD);
  EXPECT_GT(bold.Width("Layer: 0"), regular.Width("Layer: 0"));
  EXPECT_EQ(italic.Metrics().tmItalic, 1);
}

TEST(Font, GetTextFaceAHandlesBufferSizes) {
  FontDc dc(MakeFont(-12, "Times New Roman"));
  // A null buffer asks for the size: 15 characters and the terminator.
  EXPECT_EQ(GetTextFaceA(dc, 0, nullptr), 16);  // with the terminator
  std::array<char, 8> buffer;
  buffer.fill('#');
  // The count includes the terminator, so 6 bytes hold "Times" and a zero. The byte at index 6
  // must keep its '#'.
  EXPECT_EQ(GetTextFaceA(dc, 6, buffer.data()), 6);
  EXPECT_STREQ(buffer.data(), "Times");
  EXPECT_EQ(buffer[6], '#');
}

TEST(Font, ChineseTextIsMeasuredByGlyphsNotBytes) {
  // Declared before the DC, so the Chinese setting is in force when the font is made and is undone
  // only after the DC and font are gone.
  win32_test::UiLanguageScope chinese(2052);  // code page 936
  const char kZhong[] = "\xD6\xD0";            // U+4E2D
  const char kWen[] = "\xCE\xC4";              // U+6587
  const char kBoth[] = "\xD6\xD0\xCE\xC4";
  FontDc dc(MakeFont(-12, "Arial", FW_NORMAL, GB2312_CHARSET));
  const int zhong = dc.Width(kZhong);
  // A Chinese character is about an em wide, not two narrow boxes.
  EXPECT_GE(zhong, 10);
  EXPECT_LE(zhong, 14);
  EXPECT_EQ(dc.Width(kBoth), zhong + dc.Width(kWen));
  int width = 0;
  // A double-byte character is passed as one number with the lead byte high: D6 D0 becomes 0xD6D0.
  ASSERT_TRUE(GetCharWidth32A(dc, 0xD6D0, 0xD6D0, &width));
  EXPECT_EQ(width, zhong);
  // Latin text in the same font keeps Arial's widths.
  FontDc latin(MakeFont(-12, "Arial"));
  EXPECT_EQ(dc.Width("Layer"), latin.Width("Layer"));
}

TEST(Font, AnsiFontsReadTheAnsiCodePage) {
  // Under a Chinese UI an ANSI font shows double-byte text, as font
  // association does on Chinese Windows.
  win32_test::UiLanguageScope chinese(2052);
  FontDc dc(MakeFont(-12, "Arial", FW_NORMAL, ANSI_CHARSET));
  // Four bytes must measure as two full-width characters, here without asking for the GB2312
  // character set.
  EXPECT_EQ(dc.Width("\xD6\xD0\xCE\xC4"), 2 * dc.Width("\xD6\xD0"));
  EXPECT_GE(dc.Width("\xD6\xD0"), 10);
}

TEST(Font, CreationRejectsWhatItCannotServe) {
  SetLastError(kSentinel);
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SetLastError(kSentinel);
  // The two 900s are escapement and orientation in tenths of a degree, so this asks for text
  // turned by 90 degrees, which is refused.
  EXPECT_EQ(CreateFontA(-12, 0, 900, 900, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
  // Absurd sizes are served at a bounded size instead of failing later.
  FontDc huge(MakeFont(-2000000000, "Arial"));
  EXPECT_GT(huge.Metrics().tmHeight, 0);
  EXPECT_GT(huge.Width("x"), 0);
}

TEST(Font, FaceNamesOf32BytesAreCutTo31) {
  LOGFONTA lf{};
  lf.lfHeight = -12;
  // Fills all 32 bytes, so creation has to stop at the field's end by itself. The stored copy
  // gives its last byte to the terminator, which leaves 31 letters.
  std::memset(lf.lfFaceName, 'A', LF_FACESIZE);  // no terminator at all
  UniqueObject<HFONT> font(CreateFontIndirectA(&lf));
  ASSERT_NE(font, nullptr);
  LOGFONTA back{};
  ASSERT_EQ(GetObjectA(font.get(), sizeof back, &back), 60);
  EXPECT_EQ(std::strlen(back.lfFaceName), 31u);
}

}  // namespace
