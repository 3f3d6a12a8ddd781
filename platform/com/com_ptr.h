// standin::ComPtr<T>: one counted reference on a COM interface, released when
// the owner goes.
//
//   standin::ComPtr<IDispatch> app;
//   HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
//                                 app.put_void());
//   standin::ComPtr<IFont> font;
//   if (SUCCEEDED(hr)) hr = app.As(IID_IFont, font);
#pragma once

#include <cstddef>
#include <utility>

#include "com/unknown.h"

namespace standin {

template <typename T>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ComPtr(std::nullptr_t) noexcept {}
  // Takes a reference of its own on `p` (AddRef), as CComPtr does.
  explicit ComPtr(T* p) noexcept : m_p(p) {
    if (m_p) m_p->AddRef();
  }
  ComPtr(const ComPtr& other) noexcept : ComPtr(other.m_p) {}
  ComPtr(ComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
  ComPtr& operator=(const ComPtr& other) noexcept {
    ComPtr(other).swap(*this);
    return *this;
  }
  ComPtr& operator=(ComPtr&& other) noexcept {
    ComPtr(std::move(other)).swap(*this);
    return *this;
  }
  ~ComPtr() { reset(); }

  // Adopts a reference the caller already holds (no AddRef).
  static ComPtr Adopt(T* p) noexcept {
    ComPtr result;
    result.m_p = p;
    return result;
  }

  T* get() const noexcept { return m_p; }
  T* operator->() const noexcept { return m_p; }
  T& operator*() const noexcept { return *m_p; }
  explicit operator bool() const noexcept { return m_p != nullptr; }

  // Releases the reference held and gives the slot for an out-parameter.
  T** put() noexcept {
    reset();
    return &m_p;
  }
  void** put_void() noexcept { return reinterpret_cast<void**>(put()); }
  // Hands the reference on to the caller; the only way out without Release.
  [[nodiscard]] T* release() noexcept { return std::exchange(m_p, nullptr); }
  void reset() noexcept {
    if (T* p = std::exchange(m_p, nullptr)) p->Release();
  }
  void swap(ComPtr& other) noexcept { std::swap(m_p, other.m_p); }

  // QueryInterface for `iid` into `out` (released first).
  template <typename U>
  HRESULT As(REFIID iid, ComPtr<U>& out) const noexcept {
    if (!m_p) {
      out.reset();
      return E_POINTER;
    }
    return m_p->QueryInterface(iid, out.put_void());
  }
  // Copies the reference into an out-parameter, retained once more.
  HRESULT CopyTo(T** out) const noexcept {
    if (!out) return E_POINTER;
    *out = m_p;
    if (m_p) m_p->AddRef();
    return S_OK;
  }

  friend bool operator==(const ComPtr& a, const ComPtr& b) noexcept { return a.m_p == b.m_p; }
  friend bool operator==(const ComPtr& a, std::nullptr_t) noexcept { return a.m_p == nullptr; }

 private:
  T* m_p = nullptr;
};

}  // namespace standin
