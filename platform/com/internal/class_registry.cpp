// Registry reads of activation, all through HKEY_CLASSES_ROOT's merged view.
#include "com/internal/class_registry.h"

#include <vector>

#include "com/internal/guid_text.h"
#include "com/internal/text.h"
#include "win32/registry.h"

namespace standin::internal {
namespace {

class ScopedKey {
 public:
  ScopedKey() = default;
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;
  ~ScopedKey() {
    if (m_key != nullptr) RegCloseKey(m_key);
  }
  HKEY get() const { return m_key; }
  HKEY* out() { return &m_key; }

 private:
  HKEY m_key = nullptr;
};

// The default string value of HKCR\<path>; false when the key or a string
// value is missing. Trailing terminators are dropped.
bool read_default_string(const std::string& path, std::string* value) {
  ScopedKey key;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, key.out()) != ERROR_SUCCESS) {
    return false;
  }
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExA(key.get(), nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return false;
  }
  std::vector<BYTE> data(size);
  if (size != 0 &&
      RegQueryValueExA(key.get(), nullptr, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) {
    return false;
  }
  std::string text(data.begin(), data.begin() + size);
  while (!text.empty() && text.back() == '\0') text.pop_back();
  *value = std::move(text);
  return true;
}

std::string class_key(REFCLSID clsid) { return "CLSID\\" + guid_to_ascii(clsid); }

// A ProgID names one key directly below the root: no separators, no
// control characters, and not empty.
bool is_prog_id_name(std::u16string_view progId) {
  if (progId.empty()) return false;
  for (char16_t c : progId) {
    if (c == u'\\' || c < 0x20) return false;
  }
  return true;
}

bool class_of(const std::string& progId, CLSID* clsid) {
  std::string text;
  if (!read_default_string(progId + "\\CLSID", &text)) return false;
  return parse_guid(ansi_to_utf16(text), clsid);
}

}  // namespace

HRESULT find_inproc_server(REFCLSID clsid, std::string* path) {
  std::string module;
  if (!read_default_string(class_key(clsid) + "\\InprocServer32", &module) || module.empty()) {
    return REGDB_E_CLASSNOTREG;
  }
  *path = std::move(module);
  return S_OK;
}

HRESULT find_prog_id_class(std::u16string_view progId, CLSID* clsid) {
  if (!is_prog_id_name(progId)) return CO_E_CLASSSTRING;
  const std::string name = utf16_to_ansi(progId);
  std::string current;
  // One step along CurVer, as the version-independent ProgID asks.
  if (read_default_string(name + "\\CurVer", &current) && !current.empty() &&
      is_prog_id_name(ansi_to_utf16(current)) && class_of(current, clsid)) {
    return S_OK;
  }
  return class_of(name, clsid) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT find_class_prog_id(REFCLSID clsid, std::u16string* progId) {
  std::string text;
  if (!read_default_string(class_key(clsid) + "\\ProgID", &text) || text.empty()) {
    return REGDB_E_CLASSNOTREG;
  }
  *progId = ansi_to_utf16(text);
  return S_OK;
}

}  // namespace standin::internal
