// GUIDs in their braced string form: formatting and strict parsing.
#include "com/guid.h"

#include "com/activation.h"
#include "com/internal/com_guard.h"
#include "com/internal/guid_text.h"

#include <cstring>

using standin::internal::com_guarded;

namespace standin::internal {

void format_guid(REFGUID guid, char16_t* out) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::size_t at = 0;
  auto put = [&](unsigned long long value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out[at++] = kHex[(value >> shift) & 0xF];
  };
  out[at++] = u'{';
  put(guid.Data1, 8);
  out[at++] = u'-';
  put(guid.Data2, 4);
  out[at++] = u'-';
  put(guid.Data3, 4);
  out[at++] = u'-';
  put(guid.Data4[0], 2);
  put(guid.Data4[1], 2);
  out[at++] = u'-';
  for (int i = 2; i < 8; ++i) put(guid.Data4[i], 2);
  out[at++] = u'}';
  out[at] = 0;
}

bool parse_guid(std::u16string_view text, GUID* guid) {
  // Exactly "{8-4-4-4-12}": no spaces, no missing braces, nothing after.
  if (text.size() != CHARS_IN_GUID - 1 || text.front() != u'{' || text.back() != u'}') return false;
  auto hex_digit = [](char16_t c) -> int {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  };
  std::size_t at = 1;
  auto read = [&](int digits, unsigned long long* value) {
    *value = 0;
    for (int i = 0; i < digits; ++i) {
      const int d = hex_digit(text[at++]);
      if (d < 0) return false;
      *value = (*value << 4) | static_cast<unsigned>(d);
    }
    return true;
  };
  auto dash = [&] { return text[at++] == u'-'; };
  unsigned long long v = 0;
  GUID g{};
  if (!read(8, &v)) return false;
  g.Data1 = static_cast<DWORD>(v);
  if (!dash() || !read(4, &v)) return false;
  g.Data2 = static_cast<WORD>(v);
  if (!dash() || !read(4, &v)) return false;
  g.Data3 = static_cast<WORD>(v);
  if (!dash()) return false;
  for (int i = 0; i < 8; ++i) {
    if (i == 2 && !dash()) return false;
    if (!read(2, &v)) return false;
    g.Data4[i] = static_cast<BYTE>(v);
  }
  *guid = g;
  return true;
}

std::string guid_to_ascii(REFGUID guid) {
  char16_t wide[CHARS_IN_GUID];
  format_guid(guid, wide);
  return std::string(wide, wide + CHARS_IN_GUID - 1);
}

}  // namespace standin::internal

namespace {

HRESULT string_from_guid(REFGUID guid, LPOLESTR* text) {
  if (text == nullptr) return E_INVALIDARG;
  *text = nullptr;
  auto* buffer = static_cast<LPOLESTR>(CoTaskMemAlloc(CHARS_IN_GUID * sizeof(OLECHAR)));
  if (buffer == nullptr) return E_OUTOFMEMORY;
  standin::internal::format_guid(guid, buffer);
  *text = buffer;
  return S_OK;
}

HRESULT guid_from_string(LPCOLESTR text, GUID* guid, HRESULT malformed) {
  if (guid == nullptr) return E_INVALIDARG;
  *guid = GUID_NULL;
  if (text == nullptr) return malformed;
  std::size_t length = 0;
  // Longer strings are malformed; stop counting there.
  while (length <= CHARS_IN_GUID && text[length] != 0) ++length;
  return standin::internal::parse_guid(std::u16string_view(text, length), guid) ? S_OK : malformed;
}

}  // namespace

extern "C" {

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int size) {
  if (buffer == nullptr || size < CHARS_IN_GUID) return 0;
  standin::internal::format_guid(guid, buffer);
  return CHARS_IN_GUID;
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
  return com_guarded([&] { return guid_from_string(text, clsid, CO_E_CLASSSTRING); });
}

HRESULT IIDFromString(LPCOLESTR text, LPIID iid) {
  return com_guarded([&] { return guid_from_string(text, iid, CO_E_IIDSTRING); });
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) {
  return com_guarded([&] { return string_from_guid(clsid, text); });
}

HRESULT StringFromIID(REFIID iid, LPOLESTR* text) {
  return com_guarded([&] { return string_from_guid(iid, text); });
}

}  // extern "C"
