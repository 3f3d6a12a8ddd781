// The interfaces of the type library VistamereLib as C++ declarations, for
// the module's objects and for early-bound clients. They follow
// vistamere.idl slot for slot: a change there is a change here.
#pragma once

#include "host/com_host.h"

// Library, interface and class identifiers.
inline constexpr GUID LIBID_VistamereLib = {0x6B47CE83, 0x0B39, 0x4A4D, {0xB2, 0x69, 0xAB, 0x1D, 0xA5, 0x5F, 0x4F, 0xA4}};
inline constexpr IID IID_IExtender = {0xF1F7D6FE, 0x1B5D, 0x4513, {0x89, 0x41, 0x1F, 0x5F, 0x4B, 0x0C, 0xD6, 0x36}};
inline constexpr IID IID_IApplication = {0xD524CDC8, 0x5FD5, 0x46E2, {0xBA, 0x78, 0x35, 0xCF, 0x7E, 0x71, 0xB6, 0x3F}};
inline constexpr IID IID_IScopeWindow = {0x317D8481, 0x9811, 0x473A, {0xB6, 0x7C, 0xC1, 0x7E, 0x28, 0x89, 0xB5, 0x09}};
inline constexpr IID DIID__IApplicationEvents = {0xED3D1871, 0xF305, 0x497F, {0xA8, 0x1D, 0x29, 0x34, 0x39, 0xD4, 0x41, 0x5C}};
inline constexpr CLSID CLSID_Application = {0xF24A58D7, 0x96AC, 0x4BA6, {0x85, 0xA6, 0xFA, 0x4C, 0xD1, 0x8E, 0xAF, 0x5F}};
inline constexpr IID DIID__IScopeWindowEvents = {0x93E67875, 0xD909, 0x41E8, {0x91, 0x36, 0x0F, 0x2E, 0x2B, 0x25, 0xE4, 0x07}};
inline constexpr IID DIID__IExtenderEvents = {0x7C8AF7CC, 0x76A9, 0x4CB1, {0x80, 0x23, 0xE6, 0x52, 0xC5, 0x20, 0xB7, 0x24}};
inline constexpr CLSID CLSID_Extender = {0x1FC292BA, 0x3796, 0x42E9, {0x83, 0x1D, 0x58, 0x42, 0xD0, 0xC8, 0x63, 0x5F}};

// The library's version and locale, as registered.
inline constexpr WORD kVistamereLibMajor = 3;
inline constexpr WORD kVistamereLibMinor = 0;
inline constexpr LCID kVistamereLibLocale = 0x0409;

// The member ids: every event is DISPID 1; properties as numbered here.
enum VistamereDispId : DISPID {
  kDispEnabled = 1,
  kDispTimerInterval = 2,
  kDispDefaultScopeFont = 3,
  kDispDefaultNested = 4,
  kDispPreservePreviousSet = 5,
  kDispButtonVisible = 6,
  kDispLoadAtStartup = 7,
  kDispScopeWindow = 8,
  kDispVisible = 1,
  kDispEngage = 2,
  kDispMainFont = 3,
  kDispObjectClass = 1,
  kDispDestroyed = 1,
  kDispAddScopeText = 1,
};

struct IExtender : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_ObjectClass(BSTR* pVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_ObjectClass(BSTR newVal) = 0;
};

struct IScopeWindow;

struct IApplication : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL newVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_TimerInterval(LONG* pVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_TimerInterval(LONG newVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_DefaultScopeFont(IFontDisp** pVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_DefaultScopeFont(IFontDisp* newVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_DefaultNested(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_DefaultNested(VARIANT_BOOL newVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_PreservePreviousSet(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_PreservePreviousSet(VARIANT_BOOL newVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ButtonVisible(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_ButtonVisible(VARIANT_BOOL newVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_LoadAtStartup(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_LoadAtStartup(VARIANT_BOOL newVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ScopeWindow(IScopeWindow** pVal) = 0;
};

struct IScopeWindow : IDispatch {
  virtual HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* pVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE Engage(VARIANT Engage) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_MainFont(IFontDisp** pVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_MainFont(IFontDisp* newVal) = 0;
};
