// Error objects and the calling thread's current one.
#include "com/error_info.h"

#include "com/com_ptr.h"
#include "com/internal/com_guard.h"
#include "com/internal/error_slot.h"
#include "com/internal/ref_count.h"

#include <new>

using standin::internal::com_guarded;

namespace {

// One object answers both interfaces, as the platform's error object does.
class ErrorObject final : public ICreateErrorInfo, public IErrorInfo {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) noexcept override {
    IUnknown* found = nullptr;
    if (iid == IID_IUnknown || iid == IID_ICreateErrorInfo) {
      found = static_cast<ICreateErrorInfo*>(this);
    } else if (iid == IID_IErrorInfo) {
      found = static_cast<IErrorInfo*>(this);
    }
    return standin::internal::answer_query(found, object);
  }
  // The two bases share one count.
  ULONG STDMETHODCALLTYPE AddRef() noexcept override { return m_references.add(); }
  ULONG STDMETHODCALLTYPE Release() noexcept override { return m_references.release([this] { delete this; }); }

  HRESULT STDMETHODCALLTYPE SetGUID(REFGUID guid) noexcept override {
    m_guid = guid;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetSource(LPOLESTR source) noexcept override { return Store(&m_source, source); }
  HRESULT STDMETHODCALLTYPE SetDescription(LPOLESTR description) noexcept override {
    return Store(&m_description, description);
  }
  HRESULT STDMETHODCALLTYPE SetHelpFile(LPOLESTR helpFile) noexcept override {
    return Store(&m_helpFile, helpFile);
  }
  HRESULT STDMETHODCALLTYPE SetHelpContext(DWORD helpContext) noexcept override {
    m_helpContext = helpContext;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetGUID(GUID* guid) noexcept override {
    if (guid == nullptr) return E_INVALIDARG;
    *guid = m_guid;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetSource(BSTR* source) noexcept override { return Give(m_source, source); }
  HRESULT STDMETHODCALLTYPE GetDescription(BSTR* description) noexcept override {
    return Give(m_description, description);
  }
  HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* helpFile) noexcept override { return Give(m_helpFile, helpFile); }
  HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* helpContext) noexcept override {
    if (helpContext == nullptr) return E_INVALIDARG;
    *helpContext = m_helpContext;
    return S_OK;
  }

 private:
  ~ErrorObject() = default;

  static HRESULT Store(standin::UniqueBstr* slot, LPOLESTR text) {
    if (text == nullptr) {
      slot->reset();
      return S_OK;
    }
    BSTR copy = SysAllocString(text);
    if (copy == nullptr) return E_OUTOFMEMORY;
    slot->reset(copy);
    return S_OK;
  }
  static HRESULT Give(const standin::UniqueBstr& slot, BSTR* out) {
    if (out == nullptr) return E_INVALIDARG;
    *out = nullptr;
    if (slot.get() == nullptr) return S_OK;
    *out = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(slot.get()), SysStringByteLen(slot.get()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  standin::LiveComObject m_live;
  standin::internal::RefCount m_references;
  GUID m_guid = GUID_NULL;
  standin::UniqueBstr m_source;
  standin::UniqueBstr m_description;
  standin::UniqueBstr m_helpFile;
  DWORD m_helpContext = 0;
};

// The thread's error object. Not a thread_local ComPtr: its destructor would
// run at thread exit, after the module that made the object may be gone.
thread_local IErrorInfo* t_errorInfo = nullptr;

}  // namespace

namespace standin::internal {

void release_thread_error_info() noexcept {
  if (IErrorInfo* info = t_errorInfo) {
    t_errorInfo = nullptr;
    info->Release();
  }
}

}  // namespace standin::internal

extern "C" {

HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info) {
  if (reserved != 0) return E_INVALIDARG;
  if (info != nullptr) info->AddRef();
  IErrorInfo* previous = t_errorInfo;
  t_errorInfo = info;
  if (previous != nullptr) previous->Release();
  return S_OK;
}

HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info) {
  if (reserved != 0) return E_INVALIDARG;
  if (info == nullptr) return E_POINTER;
  *info = t_errorInfo;
  t_errorInfo = nullptr;
  return *info != nullptr ? S_OK : S_FALSE;
}

HRESULT CreateErrorInfo(ICreateErrorInfo** info) {
  return com_guarded([&]() -> HRESULT {
    if (info == nullptr) return E_POINTER;
    *info = new (std::nothrow) ErrorObject();
    return *info != nullptr ? S_OK : E_OUTOFMEMORY;
  });
}

}  // extern "C"
