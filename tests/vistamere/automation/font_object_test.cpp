// The font conversions of the automation properties: a LOGFONTA to an OLE
// font and back, sizes in points against heights in pixels, and faces in
// the ANSI code page.
#include "automation/font_object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win32/locale.h"

namespace vistamere {
namespace {

LOGFONTA Record(const char* face, LONG height, LONG weight, BYTE charset, BYTE italic, BYTE underline, BYTE strike) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfCharSet = charset;
  font.lfItalic = italic;
  font.lfUnderline = underline;
  font.lfStrikeOut = strike;
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

class LanguageScope {
 public:
  explicit LanguageScope(LANGID language) : m_saved(standin::UiLanguage()) { standin::SetUiLanguage(language); }
  ~LanguageScope() { standin::SetUiLanguage(m_saved); }

 private:
  LANGID m_saved;
};

TEST(FontObject, ARecordSurvivesTheRoundTripThroughAnOleFont) {
  struct Row {
    const char* name;
    LOGFONTA font;
    LONGLONG size;  // ten-thousandths of a point at 96 pixels per inch
  };
  const Row kRows[] = {
      {"the built-in font", Record("Arial", -13, 400, 255, 0, 0, 0), 97500},
      {"a positive height counts as its magnitude", Record("Arial", 13, 400, 0, 0, 0, 0), 97500},
      {"bold italic", Record("Courier New", -16, 700, 0, 1, 0, 0), 120000},
      {"underlined and struck out", Record("Tahoma", -12, 400, 1, 0, 1, 1), 90000},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    standin::ComPtr<IFontDisp> object;
    ASSERT_EQ(MakeFontObject(row.font, object.put(), nullptr), S_OK);
    standin::ComPtr<IFont> font;
    ASSERT_EQ(object.As(IID_IFont, font), S_OK);
    CY size{};
    ASSERT_EQ(font->get_Size(&size), S_OK);
    EXPECT_EQ(size.int64, row.size);

    // Fields an OLE font does not carry keep what the record had.
    LOGFONTA back = Record("Other", 0, 0, 0, 0, 0, 0);
    back.lfWidth = 7;
    back.lfQuality = 2;
    back.lfPitchAndFamily = 34;
    ASSERT_EQ(ReadFontObject(object.get(), back, nullptr), S_OK);
    EXPECT_STREQ(back.lfFaceName, row.font.lfFaceName);
    EXPECT_EQ(back.lfHeight, -std::abs(row.font.lfHeight));
    EXPECT_EQ(back.lfWeight, row.font.lfWeight);
    EXPECT_EQ(back.lfCharSet, row.font.lfCharSet);
    EXPECT_EQ(back.lfItalic, row.font.lfItalic);
    EXPECT_EQ(back.lfUnderline, row.font.lfUnderline);
    EXPECT_EQ(back.lfStrikeOut, row.font.lfStrikeOut);
    EXPECT_EQ(back.lfWidth, 7);
    EXPECT_EQ(back.lfQuality, 2);
    EXPECT_EQ(back.lfPitchAndFamily, 34);
  }
}

TEST(FontObject, APointSizeBecomesANegativeHeightTruncatedTowardZero) {
  struct Row {
    const char* name;
    LONGLONG size;
    LONG height;
  };
  constexpr Row kRows[] = {
      {"9 points", 90000, -12},
      {"just under 9 points", 89999, -11},
      {"10 points", 100000, -13},
      {"a quarter point", 2500, 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    FONTDESC desc{sizeof(FONTDESC), const_cast<LPOLESTR>(u"Arial"), {}, 400, 0, FALSE, FALSE, FALSE};
    desc.cySize.int64 = row.size;
    standin::ComPtr<IFont> font;
    ASSERT_EQ(OleCreateFontIndirect(&desc, IID_IFont, font.put_void()), S_OK);
    LOGFONTA record = Record("Arial", -99, 400, 0, 0, 0, 0);
    ASSERT_EQ(ReadFontObject(font.get(), record, nullptr), S_OK);
    EXPECT_EQ(record.lfHeight, row.height);
  }
}

TEST(FontObject, ALongFaceIsCutOnACharacterBoundary) {
  LanguageScope chinese(standin::kLanguageChineseSimplified);
  // Sixteen ideographs are 32 bytes in code page 936: the 31 bytes a face
  // may hold end inside the sixteenth, which is left out whole.
  std::u16string face(16, u'\u5b8b');
  FONTDESC desc{sizeof(FONTDESC), face.data(), {}, 400, 134, FALSE, FALSE, FALSE};
  desc.cySize.int64 = 90000;
  standin::ComPtr<IFont> font;
  ASSERT_EQ(OleCreateFontIndirect(&desc, IID_IFont, font.put_void()), S_OK);
  LOGFONTA record{};
  std::memset(record.lfFaceName, 'z', sizeof record.lfFaceName);
  ASSERT_EQ(ReadFontObject(font.get(), record, nullptr), S_OK);
  EXPECT_EQ(std::strlen(record.lfFaceName), 30u);
  EXPECT_EQ(static_cast<unsigned char>(record.lfFaceName[28]), static_cast<unsigned char>(record.lfFaceName[0]));

  // And back: the face reaches the OLE font as the characters it holds.
  standin::ComPtr<IFontDisp> object;
  ASSERT_EQ(MakeFontObject(record, object.put(), nullptr), S_OK);
  standin::ComPtr<IFont> made;
  ASSERT_EQ(object.As(IID_IFont, made), S_OK);
  standin::UniqueBstr name;
  ASSERT_EQ(made->get_Name(name.put()), S_OK);
  EXPECT_EQ(name.view(), std::u16string(15, u'\u5b8b'));
}

TEST(FontObject, SomethingOtherThanAFontChangesNothing) {
  LOGFONTA record = Record("Arial", -13, 400, 0, 0, 0, 0);
  const LOGFONTA before = record;
  EXPECT_EQ(ReadFontObject(nullptr, record, nullptr), E_NOINTERFACE);
  // An error object answers IUnknown but not IFont.
  standin::ComPtr<ICreateErrorInfo> other;
  ASSERT_EQ(CreateErrorInfo(other.put()), S_OK);
  EXPECT_EQ(ReadFontObject(other.get(), record, nullptr), E_NOINTERFACE);
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);

  // A record without a face makes no font.
  standin::ComPtr<IFontDisp> object;
  EXPECT_EQ(MakeFontObject(Record("", -13, 400, 0, 0, 0, 0), object.put(), nullptr), E_INVALIDARG);
  EXPECT_EQ(object.get(), nullptr);
}

}  // namespace
}  // namespace vistamere
