// The standard font object: properties from its description, the GDI font
// behind them, and the same properties through IFontDisp's Invoke.
#include "com/ole_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "com/com_ptr.h"
#include "win32/gdi.h"

namespace {

FONTDESC arial_nine(SHORT weight = FW_BOLD) {
  FONTDESC desc{};
  desc.cbSizeofstruct = 32;  // What 32-bit callers pass; not checked.
  desc.lpstrName = const_cast<LPOLESTR>(u"Arial");
  desc.cySize.int64 = 90000;  // 9 points.
  desc.sWeight = weight;
  desc.sCharset = 134;
  desc.fItalic = TRUE;
  desc.fUnderline = FALSE;
  desc.fStrikethrough = TRUE;
  return desc;
}

standin::ComPtr<IFont> make_font(FONTDESC desc) {
  standin::ComPtr<IFont> font;
  EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFont, font.put_void()), S_OK);
  return font;
}

// Calls Invoke for a property get; the result as a variant.
HRESULT get_property(IDispatch* font, DISPID id, VARIANT* result) {
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  return font->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, result, nullptr, nullptr);
}

HRESULT put_property(IDispatch* font, DISPID id, VARIANT value, UINT* argError = nullptr) {
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&value, &named, 1, 1};
  return font->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                      argError);
}

TEST(OleFont, HasTheDescriptionsProperties) {
  standin::ComPtr<IFont> font = make_font(arial_nine());
  ASSERT_TRUE(font);
  standin::UniqueBstr name;
  ASSERT_EQ(font->get_Name(name.put()), S_OK);
  EXPECT_EQ(name.view(), u"Arial");
  CY size{};
  ASSERT_EQ(font->get_Size(&size), S_OK);
  EXPECT_EQ(size.int64, 90000);
  SHORT weight = 0, charset = 0;
  BOOL bold = FALSE, italic = FALSE, underline = TRUE, strike = FALSE;
  font->get_Weight(&weight);
  font->get_Charset(&charset);
  font->get_Bold(&bold);
  font->get_Italic(&italic);
  font->get_Underline(&underline);
  font->get_Strikethrough(&strike);
  EXPECT_EQ(weight, FW_BOLD);
  EXPECT_EQ(charset, 134);
  EXPECT_TRUE(bold);
  EXPECT_TRUE(italic);
  EXPECT_FALSE(underline);
  EXPECT_TRUE(strike);
}

TEST(OleFont, ItsGdiFontFollowsThePropertiesAtScreenResolution) {
  standin::ComPtr<IFont> font = make_font(arial_nine());
  HFONT hfont = nullptr;
  ASSERT_EQ(font->get_hFont(&hfont), S_OK);
  LOGFONTA logfont{};
  ASSERT_EQ(GetObjectA(hfont, sizeof logfont, &logfont), static_cast<int>(sizeof logfont));
  EXPECT_STREQ(logfont.lfFaceName, "Arial");
  EXPECT_EQ(logfont.lfHeight, -12);  // 9 points at 96 pixels per inch.
  EXPECT_EQ(logfont.lfWeight, FW_BOLD);
  EXPECT_EQ(logfont.lfItalic, 1);
  EXPECT_EQ(logfont.lfUnderline, 0);
  EXPECT_EQ(logfont.lfStrikeOut, 1);
  EXPECT_EQ(logfont.lfCharSet, 134);

  // The same font until a property changes; a font held past the change stays.
  HFONT same = nullptr;
  font->get_hFont(&same);
  EXPECT_EQ(same, hfont);
  ASSERT_EQ(font->AddRefHfont(hfont), S_OK);
  CY larger{};
  larger.int64 = 120000;
  ASSERT_EQ(font->put_Size(larger), S_OK);
  HFONT changed = nullptr;
  ASSERT_EQ(font->get_hFont(&changed), S_OK);
  ASSERT_EQ(GetObjectA(changed, sizeof logfont, &logfont), static_cast<int>(sizeof logfont));
  EXPECT_EQ(logfont.lfHeight, -16);
  EXPECT_EQ(GetObjectType(hfont), static_cast<DWORD>(OBJ_FONT));
  ASSERT_EQ(font->ReleaseHfont(hfont), S_OK);
  EXPECT_EQ(GetObjectType(hfont), 0u);  // Deleted with its last hold.
  EXPECT_EQ(font->ReleaseHfont(hfont), E_INVALIDARG);

  ASSERT_EQ(font->SetRatio(2, 1), S_OK);
  ASSERT_EQ(font->get_hFont(&changed), S_OK);
  ASSERT_EQ(GetObjectA(changed, sizeof logfont, &logfont), static_cast<int>(sizeof logfont));
  EXPECT_EQ(logfont.lfHeight, -32);
}

TEST(OleFont, BoldAndWeightAreOneProperty) {
  struct Case {
    const char* name;
    SHORT weight;
    bool bold;
  };
  constexpr Case kCases[] = {
      {"normal", FW_NORMAL, false},
      {"medium", FW_MEDIUM, false},
      {"semibold", FW_SEMIBOLD, true},
      {"heavy", FW_HEAVY, true},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    standin::ComPtr<IFont> font = make_font(arial_nine(row.weight));
    BOOL bold = 7;
    ASSERT_EQ(font->get_Bold(&bold), S_OK);
    EXPECT_EQ(bold, row.bold ? TRUE : FALSE);
    SHORT weight = 0;
    font->put_Bold(!row.bold);
    font->get_Weight(&weight);
    EXPECT_EQ(weight, row.bold ? FW_NORMAL : FW_BOLD);
  }
}

TEST(OleFont, RefusesDescriptionsAndValuesItCannotHold) {
  struct Case {
    const char* name;
    const char16_t* face;
    LONGLONG size;
    HRESULT expected;
  };
  constexpr Case kCases[] = {
      {"no name", nullptr, 90000, E_INVALIDARG},
      {"empty name", u"", 90000, E_INVALIDARG},
      {"zero size", u"Arial", 0, CTL_E_INVALIDPROPERTYVALUE},
      {"negative size", u"Arial", -10000, CTL_E_INVALIDPROPERTYVALUE},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    FONTDESC desc = arial_nine();
    desc.lpstrName = const_cast<LPOLESTR>(row.face);
    desc.cySize.int64 = row.size;
    void* object = reinterpret_cast<void*>(0xdeadbeef);
    EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IFont, &object), row.expected);
    EXPECT_EQ(object, nullptr);
  }
  const long before = standin::LiveComObjects();
  FONTDESC desc = arial_nine();
  void* object = reinterpret_cast<void*>(0xdeadbeef);
  EXPECT_EQ(OleCreateFontIndirect(&desc, IID_IClassFactory, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(standin::LiveComObjects(), before);
  EXPECT_EQ(OleCreateFontIndirect(nullptr, IID_IFont, &object), E_POINTER);

  standin::ComPtr<IFont> font = make_font(arial_nine());
  CY zero{};
  EXPECT_EQ(font->put_Size(zero), CTL_E_INVALIDPROPERTYVALUE);
  EXPECT_EQ(font->put_Name(nullptr), E_INVALIDARG);
  CY size{};
  font->get_Size(&size);
  EXPECT_EQ(size.int64, 90000);
}

TEST(OleFont, DispatchReadsEveryPropertyWithItsAutomationType) {
  standin::ComPtr<IFontDisp> font;
  FONTDESC desc = arial_nine();
  ASSERT_EQ(OleCreateFontIndirect(&desc, IID_IFontDisp, font.put_void()), S_OK);
  struct Case {
    const char16_t* name;
    DISPID id;
    VARTYPE vt;
    LONGLONG value;  // The number, or the boolean as -1/0.
  };
  constexpr Case kCases[] = {
      {u"Size", DISPID_FONT_SIZE, VT_CY, 90000},
      {u"bold", DISPID_FONT_BOLD, VT_BOOL, -1},
      {u"ITALIC", DISPID_FONT_ITALIC, VT_BOOL, -1},
      {u"Underline", DISPID_FONT_UNDER, VT_BOOL, 0},
      {u"Strikethrough", DISPID_FONT_STRIKE, VT_BOOL, -1},
      {u"Weight", DISPID_FONT_WEIGHT, VT_I2, FW_BOLD},
      {u"Charset", DISPID_FONT_CHARSET, VT_I2, 134},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(std::string(row.name, row.name + std::char_traits<char16_t>::length(row.name)));
    LPOLESTR names[] = {const_cast<LPOLESTR>(row.name)};
    DISPID id = 12345;
    ASSERT_EQ(font->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, row.id);
    standin::UniqueVariant result;
    ASSERT_EQ(get_property(font.get(), id, result.get()), S_OK);
    ASSERT_EQ(result->vt, row.vt);
    const LONGLONG value = row.vt == VT_CY ? result->cyVal.int64 : row.vt == VT_BOOL ? result->boolVal : result->iVal;
    EXPECT_EQ(value, row.value);
  }
  standin::UniqueVariant name;
  ASSERT_EQ(get_property(font.get(), DISPID_FONT_NAME, name.get()), S_OK);
  ASSERT_EQ(name->vt, VT_BSTR);
  EXPECT_EQ(std::u16string(name->bstrVal), u"Arial");

  LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"Colour")};
  DISPID id = 0;
  EXPECT_EQ(font->GetIDsOfNames(IID_NULL, unknown, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);
  standin::UniqueVariant none;
  EXPECT_EQ(get_property(font.get(), 99, none.get()), DISP_E_MEMBERNOTFOUND);
}

TEST(OleFont, DispatchWritesPropertiesThroughConversion) {
  standin::ComPtr<IFontDisp> dispatch;
  FONTDESC desc = arial_nine();
  ASSERT_EQ(OleCreateFontIndirect(&desc, IID_IFontDisp, dispatch.put_void()), S_OK);
  standin::ComPtr<IFont> font;
  ASSERT_EQ(dispatch.As(IID_IFont, font), S_OK);

  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"12");
  EXPECT_EQ(put_property(dispatch.get(), DISPID_FONT_SIZE, text), S_OK);  // "12" points.
  VariantClear(&text);
  CY size{};
  font->get_Size(&size);
  EXPECT_EQ(size.int64, 120000);

  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 0;
  EXPECT_EQ(put_property(dispatch.get(), DISPID_FONT_ITALIC, number), S_OK);
  BOOL italic = TRUE;
  font->get_Italic(&italic);
  EXPECT_FALSE(italic);

  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"Courier New");
  EXPECT_EQ(put_property(dispatch.get(), DISPID_FONT_NAME, text), S_OK);
  VariantClear(&text);
  standin::UniqueBstr name;
  font->get_Name(name.put());
  EXPECT_EQ(name.view(), u"Courier New");

  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"heavy");
  UINT argError = 99;
  EXPECT_EQ(put_property(dispatch.get(), DISPID_FONT_WEIGHT, text, &argError), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argError, 0u);
  VariantClear(&text);
  number.lVal = 100000;
  EXPECT_EQ(put_property(dispatch.get(), DISPID_FONT_WEIGHT, number), DISP_E_OVERFLOW);
  SHORT weight = 0;
  font->get_Weight(&weight);
  EXPECT_EQ(weight, FW_BOLD);

  // A put names its value DISPID_PROPERTYPUT.
  number.lVal = 1;
  DISPPARAMS unnamed{&number, nullptr, 1, 0};
  EXPECT_EQ(dispatch->Invoke(DISPID_FONT_BOLD, IID_NULL, 0, DISPATCH_PROPERTYPUT, &unnamed, nullptr, nullptr,
                             nullptr),
            DISP_E_PARAMNOTFOUND);
  EXPECT_EQ(dispatch->Invoke(DISPID_FONT_BOLD, IID_IFont, 0, DISPATCH_PROPERTYGET, &unnamed, nullptr, nullptr,
                             nullptr),
            DISP_E_UNKNOWNINTERFACE);
}

TEST(OleFont, ClonesCompareEqualUntilOneChanges) {
  standin::ComPtr<IFont> font = make_font(arial_nine());
  standin::ComPtr<IFont> clone;
  ASSERT_EQ(font->Clone(clone.put()), S_OK);
  EXPECT_NE(clone.get(), font.get());
  EXPECT_EQ(font->IsEqual(clone.get()), S_OK);
  ASSERT_EQ(clone->put_Underline(TRUE), S_OK);
  EXPECT_EQ(font->IsEqual(clone.get()), S_FALSE);
  EXPECT_EQ(font->IsEqual(nullptr), E_POINTER);
}

}  // namespace
