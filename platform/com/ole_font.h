// OLE font objects: IFont (the properties and the GDI font behind them) and
// IFontDisp (the same properties late-bound), made by OleCreateFontIndirect.
//
//   FONTDESC desc = {sizeof(FONTDESC), const_cast<LPOLESTR>(u"Arial"), {}, FW_NORMAL,
//                    ANSI_CHARSET, FALSE, FALSE, FALSE};
//   desc.cySize.int64 = 90000;                        // 9 points, in ten-thousandths
//   standin::ComPtr<IFontDisp> font;
//   OleCreateFontIndirect(&desc, IID_IFontDisp, font.put_void());
//
// Status: QueryTextMetrics, SetHdc and the property-change notifications are
// not provided (E_NOTIMPL, no connection points); SetRatio scales the height
// of the GDI font only.
#pragma once

#include "com/bstr.h"
#include "com/dispatch.h"
#include "com/unknown.h"
#include "com/variant.h"
#include "win32/win32_types.h"

inline constexpr IID IID_IFont = {0xBEF6E002, 0xA874, 0x101A, {0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
inline constexpr IID IID_IFontDisp = {0xBEF6E003, 0xA874, 0x101A, {0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
inline constexpr CLSID CLSID_StdFont = {0x0BE35203, 0x8F91, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};

// The member ids of IFontDisp's properties.
#define DISPID_FONT_NAME 0
#define DISPID_FONT_SIZE 2
#define DISPID_FONT_BOLD 3
#define DISPID_FONT_ITALIC 4
#define DISPID_FONT_UNDER 5
#define DISPID_FONT_STRIKE 6
#define DISPID_FONT_WEIGHT 7
#define DISPID_FONT_CHARSET 8

// cbSizeofstruct is not checked (the 32-bit platform's value is 32).
struct FONTDESC {
  UINT cbSizeofstruct;
  LPOLESTR lpstrName;
  CY cySize;  // Points in ten-thousandths.
  SHORT sWeight;
  SHORT sCharset;
  BOOL fItalic;
  BOOL fUnderline;
  BOOL fStrikethrough;
};
using LPFONTDESC = FONTDESC*;

struct TEXTMETRICW;
using TEXTMETRICOLE = TEXTMETRICW;

// Properties in the real platform's order. Bold is weight >= 600 (FW_BOLD
// 700 when set, FW_NORMAL 400 when cleared). Sizes are points in
// ten-thousandths; a size that is not positive is refused
// (CTL_E_INVALIDPROPERTYVALUE), as is a null or empty name (E_INVALIDARG).
struct IFont : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Name(BSTR name) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Size(CY* size) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Size(CY size) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Bold(BOOL* bold) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Bold(BOOL bold) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Italic(BOOL* italic) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Italic(BOOL italic) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Underline(BOOL* underline) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Underline(BOOL underline) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Strikethrough(BOOL* strikethrough) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Strikethrough(BOOL strikethrough) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Weight(SHORT* weight) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Weight(SHORT weight) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Charset(SHORT* charset) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Charset(SHORT charset) = 0;
  // The GDI font of the current properties (CreateFontIndirectA, the height
  // in pixels at 96 per inch times the ratio), owned by the font object: the
  // caller must not delete it, and it stays valid until a property changes
  // or the object goes, unless held with AddRefHfont.
  virtual HRESULT STDMETHODCALLTYPE get_hFont(HFONT* font) = 0;
  // A new font object with the same properties.
  virtual HRESULT STDMETHODCALLTYPE Clone(IFont** copy) = 0;
  // S_OK when `other` has the same properties, S_FALSE when not.
  virtual HRESULT STDMETHODCALLTYPE IsEqual(IFont* other) = 0;
  // Scales the GDI font's height by logical / himetric (both non-zero).
  virtual HRESULT STDMETHODCALLTYPE SetRatio(LONG logical, LONG himetric) = 0;
  virtual HRESULT STDMETHODCALLTYPE QueryTextMetrics(TEXTMETRICOLE* metrics) = 0;
  // Keeps a GDI font this object gave out alive past property changes, until
  // the matching ReleaseHfont or the object goes; E_INVALIDARG for another.
  virtual HRESULT STDMETHODCALLTYPE AddRefHfont(HFONT font) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReleaseHfont(HFONT font) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetHdc(HDC dc) = 0;
};
using LPFONT = IFont*;

// The properties of IFont through Invoke with the DISPID_FONT_* ids: get as
// VT_BSTR (name), VT_CY (size), VT_BOOL, VT_I2 (weight, charset); put with
// any value VariantChangeType converts to those.
struct IFontDisp : IDispatch {};
using LPFONTDISP = IFontDisp*;

extern "C" {

// A new font object with the description's properties, queried for `iid`
// (IID_IFont, IID_IFontDisp, IID_IDispatch, IID_IUnknown). Failure: *object
// nullptr; E_POINTER for a null `desc` or `object`, E_INVALIDARG for a null
// or empty name, CTL_E_INVALIDPROPERTYVALUE for a size that is not
// positive, E_NOINTERFACE, E_OUTOFMEMORY.
HRESULT OleCreateFontIndirect(LPFONTDESC desc, REFIID iid, LPVOID* object);

}  // extern "C"
