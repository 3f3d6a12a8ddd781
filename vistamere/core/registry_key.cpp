// RegistryKey, FallbackRegistryKey and the recursive deletion.
#include "core/registry_key.h"

#include <cstring>
#include <string>
#include <vector>

namespace vistamere {

namespace {

// The shared result buffers. Each has one byte more than a query may fill,
// which stays zero, so a result is terminated whatever was stored.
char g_stringBuffer[kStringBufferSize + 1];
// Unlike the string buffer, this one is not cleared before a read. ReadBinary writes its own zero
// behind the data.
BYTE g_binaryBuffer[kBinaryBufferSize + 1];

}  // namespace

RegistryKey::RegistryKey(const char* subkeyPath, HKEY parent, KeyCreation creation,
                         KeyAccess access)
    : m_root(parent),
      m_writable(access == KeyAccess::kReadWrite ? 1 : 0),
      m_creation(creation),
      m_path(subkeyPath != nullptr ? subkeyPath : "") {
  // A virtual call made during construction runs RegistryKey's own Open, never an override. A
  // failure is not reported here: m_key stays null, and the reads and writes test for that.
  Open();
}

RegistryKey::~RegistryKey() { Close(); }

// Dropping the root makes this final: a later Open returns null and CanWrite turns false. Whoever
// still needs the root or path must copy them first, as DeleteKeyRecursive does.
void RegistryKey::Close() {
  if (m_key != nullptr) RegCloseKey(m_key);
  m_key = nullptr;
  m_path.clear();
  m_path.shrink_to_fit();
  m_root = nullptr;
}

// This tests the root, not the handle, so it is also true for a key that failed to open.
bool RegistryKey::CanWrite() const { return m_root != nullptr && m_writable != 0; }

HKEY RegistryKey::Open() {
  // The old handle goes first so that reopening does not leak it. If the new attempt fails, the
  // key ends up closed instead of keeping the earlier handle.
  if (m_key != nullptr) {
    RegCloseKey(m_key);
    m_key = nullptr;
  }
  if (m_root == nullptr) return nullptr;
  const REGSAM access = m_writable ? KEY_READ | KEY_WRITE : KEY_READ;
  HKEY key = nullptr;
  const LSTATUS status =
      m_creation == KeyCreation::kCreateIfMissing
          ? RegCreateKeyExA(m_root, m_path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                            nullptr, &key, nullptr)
          : RegOpenKeyExA(m_root, m_path.c_str(), 0, access, &key);
  m_key = status == ERROR_SUCCESS ? key : nullptr;
  return m_key;
}

const char* RegistryKey::ReadString(const char* name) {
  std::memset(g_stringBuffer, 0, sizeof g_stringBuffer);
  if (m_key == nullptr) return g_stringBuffer;
  DWORD type = REG_NONE;
  // The size passed in leaves out the spare byte. A value of exactly 1040 bytes without a
  // terminator therefore still ends at the zero in g_stringBuffer[1040].
  DWORD size = kStringBufferSize;
  if (RegQueryValueExA(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(g_stringBuffer),
                       &size) != ERROR_SUCCESS) {
    // A value too long for the buffer reads as missing, never as a part.
    std::memset(g_stringBuffer, 0, sizeof g_stringBuffer);
    return g_stringBuffer;
  }
  if (type != REG_EXPAND_SZ) return g_stringBuffer;
  // The expansion writes into the shared buffer, and its source may not overlap its destination,
  // so the raw text is copied out first.
  const std::string unexpanded(g_stringBuffer);
  const DWORD needed =
      ExpandEnvironmentStringsA(unexpanded.c_str(), g_stringBuffer, kStringBufferSize);
  // The returned count includes the terminator: 1040 is accepted, 1041 gives "". Zero means the
  // call failed.
  if (needed == 0 || needed > kStringBufferSize) g_stringBuffer[0] = '\0';
  g_stringBuffer[kStringBufferSize] = '\0';
  return g_stringBuffer;
}

// A stored 0xFFFFFFFF gives the same result as a missing value, so callers cannot tell the two
// apart here.
DWORD RegistryKey::ReadDword(const char* name) {
  if (m_key == nullptr) return kMissingDword;
  DWORD type = REG_NONE;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExA(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
      ERROR_SUCCESS) {
    return kMissingDword;
  }
  // A REG_DWORD shorter than four bytes would leave part of the value unset.
  return type == REG_DWORD && size == sizeof value ? value : kMissingDword;
}

const BYTE* RegistryKey::ReadBinary(const char* name, DWORD* size) {
  if (size != nullptr) *size = 0;
  if (m_key == nullptr) return nullptr;
  DWORD type = REG_NONE;
  DWORD length = kBinaryBufferSize;
  if (RegQueryValueExA(m_key, name, nullptr, &type, g_binaryBuffer, &length) != ERROR_SUCCESS ||
      type != REG_BINARY) {
    return nullptr;
  }
  // The length is at most 260 here, so the index stays within the 261 bytes. After a 200-byte
  // value, a 10-byte one gets its zero at index 10, while older bytes remain behind it. An empty
  // value returns a non-null pointer with size 0, unlike a missing one.
  g_binaryBuffer[length] = 0;
  if (size != nullptr) *size = length;
  return g_binaryBuffer;
}

bool RegistryKey::WriteBinary(const char* name, const BYTE* data, DWORD size) {
  if (m_key == nullptr || !m_writable) return false;
  return RegSetValueExA(m_key, name, 0, REG_BINARY, data, size) == ERROR_SUCCESS;
}

bool RegistryKey::WriteDword(const char* name, DWORD value) {
  if (m_key == nullptr || !m_writable) return false;
  return RegSetValueExA(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                        sizeof value) == ERROR_SUCCESS;
}

bool RegistryKey::WriteString(const char* name, const char* text) {
  if (m_key == nullptr || !m_writable || text == nullptr) return false;
  // The terminator is counted in the stored size: "abc" is written as 4 bytes and "" as 1.
  return RegSetValueExA(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                        static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
}

bool RegistryKey::DeleteValue(const char* name) {
  if (m_key == nullptr || !m_writable) return false;
  return RegDeleteValueA(m_key, name) == ERROR_SUCCESS;
}

DWORD RegistryKey::QueryValueSize(const char* name, DWORD* size) {
  if (size != nullptr) *size = 0;
  if (m_key == nullptr || !m_writable) return 0;
  DWORD type = REG_NONE;
  DWORD length = 0;
  if (RegQueryValueExA(m_key, name, nullptr, &type, nullptr, &length) != ERROR_SUCCESS) return 0;
  if (size != nullptr) *size = length;
  return type;
}

DWORD RegistryKey::ValueType(const char* name) {
  // The m_writable test is what makes a read-only key report 0, and FallbackRegistryKey's choice
  // between its two keys depends on it. REG_NONE is 0 as well, so a value stored with that type
  // also counts as missing.
  if (m_key == nullptr || !m_writable) return 0;
  DWORD type = REG_NONE;
  if (RegQueryValueExA(m_key, name, nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) return 0;
  return type;
}

// The base part is default-constructed and has no root. CanWrite is therefore false for this
// object, and DeleteKeyRecursive refuses it; pass Primary() instead.
FallbackRegistryKey::FallbackRegistryKey(const char* subkeyPath, HKEY primaryRoot,
                                         HKEY fallbackRoot, KeyCreation creation, KeyAccess access)
    : m_primary(subkeyPath, primaryRoot, creation, access),
      m_fallback(subkeyPath, fallbackRoot, KeyCreation::kOpenExisting, KeyAccess::kReadOnly) {}

RegistryKey& FallbackRegistryKey::ReadSource(const char* name) {
  // Only the presence of the name decides, not its type. If the primary holds the name as REG_SZ,
  // ReadDword gives kMissingDword even when the fallback has a REG_DWORD.
  return m_primary.ValueType(name) != 0 ? m_primary : m_fallback;
}

RegistryKey& FallbackRegistryKey::WriteTarget(const char* name) {
  return m_fallback.ValueType(name) != 0 && m_primary.ValueType(name) == 0 ? m_fallback : m_primary;
}

const char* FallbackRegistryKey::ReadString(const char* name) {
  return ReadSource(name).ReadString(name);
}

DWORD FallbackRegistryKey::ReadDword(const char* name) { return ReadSource(name).ReadDword(name); }

const BYTE* FallbackRegistryKey::ReadBinary(const char* name, DWORD* size) {
  return ReadSource(name).ReadBinary(name, size);
}

bool FallbackRegistryKey::WriteBinary(const char* name, const BYTE* data, DWORD size) {
  return WriteTarget(name).WriteBinary(name, data, size);
}

bool FallbackRegistryKey::WriteDword(const char* name, DWORD value) {
  return WriteTarget(name).WriteDword(name, value);
}

bool FallbackRegistryKey::WriteString(const char* name, const char* text) {
  return WriteTarget(name).WriteString(name, text);
}

bool FallbackRegistryKey::DeleteValue(const char* name) {
  return m_primary.DeleteValue(name) || m_fallback.DeleteValue(name);
}

DWORD FallbackRegistryKey::ValueType(const char* name) {
  const DWORD type = m_primary.ValueType(name);
  return type != 0 ? type : m_fallback.ValueType(name);
}

bool DeleteKeyRecursive(RegistryKey& key, EmptyParents emptyParents) {
  if (!key.CanWrite()) return false;

  DWORD subkeys = 0;
  DWORD longestName = 0;
  if (RegQueryInfoKeyA(key.Handle(), nullptr, nullptr, nullptr, &subkeys, &longestName, nullptr,
                       nullptr, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    // Without a count the enumeration is skipped, but the deletion by root and path below is still
    // tried.
    subkeys = 0;
  }
  // The reported length leaves out the terminator: a longest name of 8 characters needs 9.
  std::vector<char> name(longestName + 1);
  // From the last index down, so deleting a subkey moves none still to come.
  for (DWORD index = subkeys; index-- > 0;) {
    if (RegEnumKeyA(key.Handle(), index, name.data(), longestName + 1) != ERROR_SUCCESS) break;
    RegistryKey child(name.data(), key.Handle(), KeyCreation::kOpenExisting, KeyAccess::kReadWrite);
    // kKeep stops a child from climbing back up and deleting this key during the loop. The result
    // is ignored because RegDeleteKeyA refuses a key that still has subkeys, so a child left
    // behind makes the deletion below fail.
    DeleteKeyRecursive(child, EmptyParents::kKeep);
  }

  // Both are copied because Close clears them. The handle is closed before the deletion since
  // Windows keeps a deleted key until its last handle is closed.
  const HKEY root = key.Root();
  const std::string path = key.Path();
  key.Close();
  if (RegDeleteKeyA(root, path.c_str()) != ERROR_SUCCESS) return false;

  if (emptyParents == EmptyParents::kDelete) {
    const size_t cut = path.rfind('\\');
    // The climb goes from "A\B\C" to "A\B" to "A", which has no backslash and ends it.
    if (cut != std::string::npos && cut > 0) {
      RegistryKey parent(path.substr(0, cut).c_str(), root, KeyCreation::kOpenExisting,
                         KeyAccess::kReadWrite);
      DWORD parentSubkeys = 0;
      DWORD parentValues = 0;
      if (parent.Handle() != nullptr &&
          RegQueryInfoKeyA(parent.Handle(), nullptr, nullptr, nullptr, &parentSubkeys, nullptr,
                           nullptr, &parentValues, nullptr, nullptr, nullptr,
                           nullptr) == ERROR_SUCCESS &&
          parentSubkeys == 0 && parentValues == 0) {
        // A parent that cannot be deleted ends the climb but does not change the result, which
        // concerns only the key passed in.
        DeleteKeyRecursive(parent, EmptyParents::kDelete);
      }
    }
  }
  return true;
}

}  // namespace vistamere
