// BSTR: the automation string, UTF-16 with its byte length in the four bytes
// before the first character and a terminator after the last, so that a BSTR
// is also a plain zero-terminated OLECHAR string (which may hold zeros).
//
// A null BSTR is an empty string to every function here. BSTRs come from this
// allocator only: freeing one with CoTaskMemFree or free is a fault.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "com/guid.h"
#include "win32/win32_types.h"

using BSTR = OLECHAR*;
using LPBSTR = BSTR*;

extern "C" {

// A copy of the zero-terminated `text`. nullptr for a null `text` or when
// memory runs out.
BSTR SysAllocString(const OLECHAR* text);
// `length` characters of `text` (which may hold zeros), or `length`
// uninitialised characters when `text` is null; terminated. nullptr when
// memory runs out or the byte length would not fit in 32 bits.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// `length` bytes of `bytes` (uninitialised when null) with two zero bytes
// after them; SysStringByteLen gives back `length`, odd lengths included.
BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length);
// Replaces *bstr by a copy of `text` and frees the old one (`text` may lie
// inside it). TRUE on success; FALSE (nothing changed) for a null `bstr` or
// when memory runs out.
INT SysReAllocString(BSTR* bstr, const OLECHAR* text);
// SysReAllocString with SysAllocStringLen's `text` and `length`.
INT SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length);
// Frees a BSTR; null does nothing.
void SysFreeString(BSTR bstr);
// Characters in the string (byte length / 2), 0 for null.
UINT SysStringLen(BSTR bstr);
// Bytes in the string without the terminator, 0 for null.
UINT SysStringByteLen(BSTR bstr);

}  // extern "C"

namespace standin {

// One owned BSTR, freed with SysFreeString.
class UniqueBstr {
 public:
  UniqueBstr() noexcept = default;
  // Adopts `bstr`.
  explicit UniqueBstr(BSTR bstr) noexcept : m_bstr(bstr) {}
  UniqueBstr(UniqueBstr&& other) noexcept : m_bstr(std::exchange(other.m_bstr, nullptr)) {}
  UniqueBstr& operator=(UniqueBstr&& other) noexcept {
    reset(std::exchange(other.m_bstr, nullptr));
    return *this;
  }
  UniqueBstr(const UniqueBstr&) = delete;
  UniqueBstr& operator=(const UniqueBstr&) = delete;
  ~UniqueBstr() { reset(); }

  BSTR get() const noexcept { return m_bstr; }
  // Frees the string held and gives the slot for an out-parameter.
  BSTR* put() noexcept {
    reset();
    return &m_bstr;
  }
  [[nodiscard]] BSTR release() noexcept { return std::exchange(m_bstr, nullptr); }
  void reset(BSTR bstr = nullptr) noexcept { SysFreeString(std::exchange(m_bstr, bstr)); }
  UINT length() const noexcept { return SysStringLen(m_bstr); }
  std::u16string_view view() const noexcept { return {m_bstr ? m_bstr : u"", length()}; }

 private:
  BSTR m_bstr = nullptr;
};

// A new BSTR holding `text`; nullptr when memory runs out.
BSTR AllocBstr(std::u16string_view text);
// `text` (UTF-8) as UTF-16 in a new BSTR, for tests and the host's scripts.
BSTR AllocBstrFromUtf8(std::string_view text);
// The BSTR's characters as UTF-8 (unpaired surrogates become U+FFFD).
std::string BstrToUtf8(BSTR bstr);

}  // namespace standin
