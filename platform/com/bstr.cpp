// BSTR allocation: a four-byte byte length before the characters and a
// two-byte terminator after them, in a block whose start keeps the
// characters 8-byte aligned as on the 64-bit platform.
#include "com/bstr.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "com/internal/text.h"

namespace {

constexpr std::size_t kHeader = 8;  // Four bytes of padding, then the length.
constexpr std::size_t kTerminator = sizeof(OLECHAR);

unsigned char* block_of(BSTR bstr) { return reinterpret_cast<unsigned char*>(bstr) - kHeader; }

// A BSTR of `bytes` bytes; the contents are zero, terminator included. One
// byte more keeps the character after an odd byte length readable whole.
BSTR allocate(std::uint64_t bytes) {
  if (bytes > std::numeric_limits<std::uint32_t>::max() - kHeader - kTerminator) return nullptr;
  auto* block = static_cast<unsigned char*>(std::calloc(1, kHeader + bytes + kTerminator + 1));
  if (block == nullptr) return nullptr;
  const std::uint32_t length = static_cast<std::uint32_t>(bytes);
  std::memcpy(block + kHeader - sizeof length, &length, sizeof length);
  return reinterpret_cast<BSTR>(block + kHeader);
}

BSTR copy_of(const void* data, std::uint64_t bytes) {
  BSTR bstr = allocate(bytes);
  if (bstr != nullptr && data != nullptr && bytes != 0) std::memcpy(bstr, data, bytes);
  return bstr;
}

}  // namespace

extern "C" {

BSTR SysAllocString(const OLECHAR* text) {
  if (text == nullptr) return nullptr;
  return copy_of(text, std::uint64_t{standin::internal::ole_length(text)} * sizeof(OLECHAR));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  return copy_of(text, std::uint64_t{length} * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length) { return copy_of(bytes, length); }

INT SysReAllocString(BSTR* bstr, const OLECHAR* text) {
  if (bstr == nullptr) return FALSE;
  const BSTR fresh = copy_of(text, std::uint64_t{standin::internal::ole_length(text)} * sizeof(OLECHAR));
  if (fresh == nullptr) return FALSE;
  SysFreeString(*bstr);
  *bstr = fresh;
  return TRUE;
}

INT SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length) {
  if (bstr == nullptr) return FALSE;
  BSTR fresh;
  if (text != nullptr) {
    fresh = SysAllocStringLen(text, length);
  } else {
    // No text: the old characters stay as far as they reach, the rest is zero.
    fresh = allocate(std::uint64_t{length} * sizeof(OLECHAR));
    if (fresh != nullptr && *bstr != nullptr) {
      const UINT keep = std::min(length, SysStringLen(*bstr));
      std::memcpy(fresh, *bstr, keep * sizeof(OLECHAR));
    }
  }
  if (fresh == nullptr) return FALSE;
  SysFreeString(*bstr);
  *bstr = fresh;
  return TRUE;
}

void SysFreeString(BSTR bstr) {
  if (bstr != nullptr) std::free(block_of(bstr));
}

UINT SysStringLen(BSTR bstr) { return SysStringByteLen(bstr) / sizeof(OLECHAR); }

UINT SysStringByteLen(BSTR bstr) {
  if (bstr == nullptr) return 0;
  std::uint32_t length = 0;
  std::memcpy(&length, block_of(bstr) + kHeader - sizeof length, sizeof length);
  return length;
}

}  // extern "C"

namespace standin {

BSTR AllocBstr(std::u16string_view text) {
  return copy_of(text.data(), std::uint64_t{text.size()} * sizeof(OLECHAR));
}

BSTR AllocBstrFromUtf8(std::string_view text) {
  try {
    return AllocBstr(internal::utf8_to_utf16(text));
  } catch (...) {
    return nullptr;
  }
}

std::string BstrToUtf8(BSTR bstr) {
  return internal::utf16_to_utf8(std::u16string_view(bstr ? bstr : u"", SysStringLen(bstr)));
}

}  // namespace standin
