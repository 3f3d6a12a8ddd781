// The architectural add-on's automation interfaces: identifiers and slot
// positions as the add-on's type library gives them. Clients in other
// modules call them by position; the slots between stay reserved.
#pragma once

#include "cad/ax/ax_object.h"
#include "com/variant.h"

// Any architectural entity. {E7B8C303-BF69-431B-9153-1FF0DEF8F613}
inline constexpr IID IID_IAecEntity = {0xE7B8C303, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
inline constexpr IID IID_IAecWall = {0xE7B8C401, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
inline constexpr IID IID_IAecOpeningBase = {0xE7B8C403, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
inline constexpr IID IID_IAecStair = {0xE7B8C405, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
inline constexpr IID IID_IAecRailing = {0xE7B8C407, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
inline constexpr IID IID_IAecRoof = {0xE7B8C409, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
inline constexpr IID IID_IAecDoor = {0xE7B8C40F, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};
inline constexpr IID IID_IAecWindow = {0xE7B8C411, 0xBF69, 0x431B, {0x91, 0x53, 0x1F, 0xF0, 0xDE, 0xF8, 0xF6, 0x13}};

// Slots 0 to 19 are the host's base object; 20 to 52 its entity's.
struct IAecEntity : IAcadObject {
  // 20 to 52
  STANDIN_AX_RESERVED_10(20) STANDIN_AX_RESERVED_10(30) STANDIN_AX_RESERVED_10(40)
  STANDIN_AX_RESERVED_3(50)
  // 53: the object's display name.
  virtual HRESULT STDMETHODCALLTYPE get_DisplayName(BSTR* name) = 0;
  STANDIN_AX_RESERVED_10(54)
};

struct IAecWall : IAecEntity {
  // 64
  virtual HRESULT STDMETHODCALLTYPE get_StyleName(BSTR* style) = 0;
  STANDIN_AX_RESERVED(65)
  // 66
  virtual HRESULT STDMETHODCALLTYPE get_Width(double* width) = 0;
  STANDIN_AX_RESERVED(67)
  // 68
  virtual HRESULT STDMETHODCALLTYPE get_BaseHeight(double* height) = 0;
};

struct IAecOpeningBase : IAecEntity {
  // 64
  virtual HRESULT STDMETHODCALLTYPE get_Width(double* width) = 0;
  STANDIN_AX_RESERVED(65)
  // 66
  virtual HRESULT STDMETHODCALLTYPE get_Height(double* height) = 0;
  STANDIN_AX_RESERVED(67)
  // 68
  virtual HRESULT STDMETHODCALLTYPE get_Rise(double* rise) = 0;
};

struct IAecStair : IAecEntity {
  STANDIN_AX_RESERVED_2(64)
  // 66
  virtual HRESULT STDMETHODCALLTYPE get_StyleName(BSTR* style) = 0;
  STANDIN_AX_RESERVED(67)
  // 68
  virtual HRESULT STDMETHODCALLTYPE get_Width(double* width) = 0;
  STANDIN_AX_RESERVED(69)
  // 70
  virtual HRESULT STDMETHODCALLTYPE get_Height(double* height) = 0;
  STANDIN_AX_RESERVED_3(71)
  // 74
  virtual HRESULT STDMETHODCALLTYPE get_RiserCount(LONG* risers) = 0;
  // 75 to 96
  STANDIN_AX_RESERVED_10(75) STANDIN_AX_RESERVED_10(85) STANDIN_AX_RESERVED_2(95)
  // 97
  virtual HRESULT STDMETHODCALLTYPE get_Open(VARIANT_BOOL* open) = 0;
};

struct IAecRailing : IAecEntity {
  // 64 to 81
  STANDIN_AX_RESERVED_10(64) STANDIN_AX_RESERVED_5(74) STANDIN_AX_RESERVED_3(79)
  // 82
  virtual HRESULT STDMETHODCALLTYPE get_RailingHeight(double* height) = 0;
};

struct IAecRoof : IAecEntity {
  // 64
  virtual HRESULT STDMETHODCALLTYPE get_Thickness(double* thickness) = 0;
};

// Doors and windows: the same slots, their own identifiers.
struct IAecOpenFillerStyle : IAecEntity {
  // 64 to 75
  STANDIN_AX_RESERVED_10(64) STANDIN_AX_RESERVED_2(74)
  // 76
  virtual HRESULT STDMETHODCALLTYPE get_StyleName(BSTR* style) = 0;
};
