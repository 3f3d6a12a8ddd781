// The civil add-on's automation interfaces: identifiers and slot positions
// as the add-on's type library gives them. Clients in other modules call
// them by position; the slots between stay reserved.
#pragma once

#include "cad/ax/ax_object.h"

// A point. {5AECC505-1106-11D2-9FF7-0060B03C2127}
inline constexpr IID IID_IAeccPoint = {0x5AECC505, 0x1106, 0x11D2, {0x9F, 0xF7, 0x00, 0x60, 0xB0, 0x3C, 0x21, 0x27}};
// The civil application ("Aecc.Application"), its document, the document's
// points and one point's record in the civil database.
inline constexpr IID IID_IAeccApplication = {0x5AECC101, 0x1106, 0x11D2, {0x9F, 0xF7, 0x00, 0x60, 0xB0, 0x3C, 0x21, 0x27}};
inline constexpr IID IID_IAeccDocument = {0x5AECC109, 0x1106, 0x11D2, {0x9F, 0xF7, 0x00, 0x60, 0xB0, 0x3C, 0x21, 0x27}};
inline constexpr IID IID_IAeccPoints = {0x5AECC201, 0x1106, 0x11D2, {0x9F, 0xF7, 0x00, 0x60, 0xB0, 0x3C, 0x21, 0x27}};
inline constexpr IID IID_IAeccPointRecord = {0x5AECC203, 0x1106, 0x11D2, {0x9F, 0xF7, 0x00, 0x60, 0xB0, 0x3C, 0x21, 0x27}};

// Slots 0 to 19 are the host's base object; 20 to 52 its entity's.
struct IAeccPoint : IAcadObject {
  // 20 to 52
  STANDIN_AX_RESERVED_10(20) STANDIN_AX_RESERVED_10(30) STANDIN_AX_RESERVED_10(40)
  STANDIN_AX_RESERVED_3(50)
  // 53
  virtual HRESULT STDMETHODCALLTYPE get_Easting(double* easting) = 0;
  STANDIN_AX_RESERVED(54)
  // 55
  virtual HRESULT STDMETHODCALLTYPE get_Northing(double* northing) = 0;
  STANDIN_AX_RESERVED(56)
  // 57
  virtual HRESULT STDMETHODCALLTYPE get_Elevation(double* elevation) = 0;
  STANDIN_AX_RESERVED(58)
  // 59
  virtual HRESULT STDMETHODCALLTYPE get_Number(LONG* number) = 0;
  STANDIN_AX_RESERVED(60)
  // 61
  virtual HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) = 0;
};

struct IAeccApplication : IDispatch {
  // 7 to 54
  STANDIN_AX_RESERVED_10(7) STANDIN_AX_RESERVED_10(17) STANDIN_AX_RESERVED_10(27)
  STANDIN_AX_RESERVED_10(37) STANDIN_AX_RESERVED_5(47) STANDIN_AX_RESERVED_3(52)
  // 55: the civil document of the current drawing.
  virtual HRESULT STDMETHODCALLTYPE get_ActiveDocument(IDispatch** document) = 0;
};

struct IAeccDocument : IDispatch {
  // 7 to 27
  STANDIN_AX_RESERVED_10(7) STANDIN_AX_RESERVED_10(17) STANDIN_AX_RESERVED(27)
  // 28: the document's points.
  virtual HRESULT STDMETHODCALLTYPE get_Points(IDispatch** points) = 0;
};

struct IAeccPoints : IDispatch {
  // 7 to 18
  STANDIN_AX_RESERVED_10(7) STANDIN_AX_RESERVED_2(17)
  // 19: the record of the point with that number. Failure:
  // E_INVALIDARG when no point has it.
  virtual HRESULT STDMETHODCALLTYPE Find(LONG number, IDispatch** record) = 0;
};

struct IAeccPointRecord : IDispatch {
  // 7 to 34
  STANDIN_AX_RESERVED_10(7) STANDIN_AX_RESERVED_10(17) STANDIN_AX_RESERVED_5(27)
  STANDIN_AX_RESERVED_3(32)
  // 35: the point's full name in the civil database ("" when it has none).
  virtual HRESULT STDMETHODCALLTYPE get_FullName(BSTR* name) = 0;
};
