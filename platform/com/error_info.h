// Error information: the per-thread error object a failing member may leave
// for its caller, and the interfaces to build and read it.
//
//   standin::ComPtr<ICreateErrorInfo> create;
//   CreateErrorInfo(create.put());
//   create->SetDescription(const_cast<LPOLESTR>(u"No such layer"));
//   standin::ComPtr<IErrorInfo> info;
//   create.As(IID_IErrorInfo, info);
//   SetErrorInfo(0, info.get());
//   return E_FAIL;   // the caller asks ISupportErrorInfo, then GetErrorInfo
#pragma once

#include "com/bstr.h"
#include "com/unknown.h"

inline constexpr IID IID_IErrorInfo = {0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
inline constexpr IID IID_ICreateErrorInfo = {0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
inline constexpr IID IID_ISupportErrorInfo = {0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

struct IErrorInfo : IUnknown {
  // The interface that defined the error (GUID_NULL when not set).
  virtual HRESULT STDMETHODCALLTYPE GetGUID(GUID* guid) = 0;
  // The strings are new BSTRs (nullptr when not set) the caller frees.
  virtual HRESULT STDMETHODCALLTYPE GetSource(BSTR* source) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDescription(BSTR* description) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* helpFile) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* helpContext) = 0;
};

struct ICreateErrorInfo : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetGUID(REFGUID guid) = 0;
  // Each string is copied; nullptr clears it.
  virtual HRESULT STDMETHODCALLTYPE SetSource(LPOLESTR source) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetDescription(LPOLESTR description) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetHelpFile(LPOLESTR helpFile) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetHelpContext(DWORD helpContext) = 0;
};

struct ISupportErrorInfo : IUnknown {
  // S_OK when members of `iid` set error information, else S_FALSE.
  virtual HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) = 0;
};

extern "C" {

// Makes `info` (retained; nullptr clears) the calling thread's error object,
// releasing the previous one. E_INVALIDARG for a non-zero `reserved`.
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
// Hands the thread's error object to the caller and clears it: S_OK with
// *info, or S_FALSE with *info nullptr when there is none. E_INVALIDARG for a
// non-zero `reserved`, E_POINTER for a null `info`.
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);
// A new, empty error object answering ICreateErrorInfo and IErrorInfo.
// Failure: E_POINTER, E_OUTOFMEMORY with *info nullptr.
HRESULT CreateErrorInfo(ICreateErrorInfo** info);

}  // extern "C"
