// RegistryKey and FallbackRegistryKey: every registry access of the module,
// with the exact results the settings store, demand loading, uninstall and
// the dialog position rely on.
//
//   RegistryKey settings("Software\\Quorvane\\Vistamere\\3.0\\Settings", HKEY_CURRENT_USER,
//                        KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
//   settings.WriteDword("TimerInterval", 750);
//   DWORD interval = settings.ReadDword("TimerInterval");   // kMissingDword when absent
//   std::string face = settings.ReadString("FontTypeface");  // copy: the buffer is shared
//
// ReadString and ReadBinary return pointers into one module-wide buffer each;
// the next call of the same kind overwrites it. User-interface thread only.
#pragma once

#include <string>

#include "host/host.h"

namespace vistamere {

enum class KeyCreation { kOpenExisting, kCreateIfMissing };
enum class KeyAccess { kReadOnly, kReadWrite };
enum class EmptyParents { kKeep, kDelete };

// Size of the shared result buffer of ReadString, and the longest expansion
// of a REG_EXPAND_SZ value (with its terminator).
inline constexpr DWORD kStringBufferSize = 1040;
// Size of the shared result buffer of ReadBinary: the longest binary value read.
inline constexpr DWORD kBinaryBufferSize = 260;
// What ReadDword gives for a value that is missing or not a REG_DWORD.
inline constexpr DWORD kMissingDword = 0xFFFFFFFF;

class RegistryKey {
 public:
  // Opens (kCreateIfMissing: creates) subkeyPath under parent, for reading
  // and, with kReadWrite, writing. When that fails the key is not open:
  // reads give their empty forms and writes return false.
  RegistryKey(const char* subkeyPath, HKEY parent, KeyCreation creation, KeyAccess access);
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  virtual ~RegistryKey();

  // Closes the handle, forgets the path and the root. Safe to repeat.
  virtual void Close();
  // True when the root is set and the key was asked for with kReadWrite.
  virtual bool CanWrite() const;
  // The value as text in the shared string buffer: "" when it is missing or
  // cannot be read; a REG_EXPAND_SZ expanded ("" when the expansion fails or
  // needs more than kStringBufferSize characters); any other type as its
  // bytes. Always terminated, also for a value stored without a terminator.
  virtual const char* ReadString(const char* name);
  // A REG_DWORD value, or kMissingDword when missing or of another type.
  virtual DWORD ReadDword(const char* name);
  // A REG_BINARY value of at most kBinaryBufferSize bytes in the shared
  // binary buffer, with *size its length (a zero byte follows it), or null
  // with *size 0 when missing, longer, or of another type.
  virtual const BYTE* ReadBinary(const char* name, DWORD* size);
  // The writes store REG_BINARY, REG_DWORD and REG_SZ (with its terminator).
  // False without doing anything unless the key is open and was asked for
  // with kReadWrite; otherwise whether the registry took the value.
  virtual bool WriteBinary(const char* name, const BYTE* data, DWORD size);
  virtual bool WriteDword(const char* name, DWORD value);
  virtual bool WriteString(const char* name, const char* text);
  virtual bool DeleteValue(const char* name);
  // The value's type with *size its data size, or 0 with *size 0 (also when
  // the key is not open or was opened read-only).
  virtual DWORD QueryValueSize(const char* name, DWORD* size);
  // The value's type, or 0 when it is missing, the key is not open, or the
  // key was opened read-only.
  virtual DWORD ValueType(const char* name);
  // (Re)opens the key as the constructor does; returns the handle or null.
  virtual HKEY Open();

  HKEY Root() const { return m_root; }
  HKEY Handle() const { return m_key; }
  const std::string& Path() const { return m_path; }

 protected:
  // A key that refers to nothing, for FallbackRegistryKey.
  RegistryKey() = default;

 private:
  HKEY m_root = nullptr;
  HKEY m_key = nullptr;
  BYTE m_writable = 0;
  KeyCreation m_creation = KeyCreation::kOpenExisting;
  std::string m_path;
};

// The same path under two roots: the primary (normally HKEY_CURRENT_USER)
// with the given flags, and the fallback (normally HKEY_LOCAL_MACHINE) only
// opened, read-only. Reads take the primary's value when its ValueType
// reports one, else the fallback's; writes go to the primary (to the
// fallback only when it reports the value and the primary does not, which a
// read-only fallback never does). ValueType is the primary's, else the
// fallback's, which is always 0: a value present only under the fallback
// counts as missing for ValueType while the reads still find it.
class FallbackRegistryKey : public RegistryKey {
 public:
  FallbackRegistryKey(const char* subkeyPath, HKEY primaryRoot, HKEY fallbackRoot,
                      KeyCreation creation, KeyAccess access);

  const char* ReadString(const char* name) override;
  DWORD ReadDword(const char* name) override;
  const BYTE* ReadBinary(const char* name, DWORD* size) override;
  bool WriteBinary(const char* name, const BYTE* data, DWORD size) override;
  bool WriteDword(const char* name, DWORD value) override;
  bool WriteString(const char* name, const char* text) override;
  // The primary's result when it succeeds, else the fallback's attempt.
  bool DeleteValue(const char* name) override;
  DWORD ValueType(const char* name) override;

  RegistryKey& Primary() { return m_primary; }
  RegistryKey& Fallback() { return m_fallback; }

 private:
  RegistryKey& ReadSource(const char* name);
  RegistryKey& WriteTarget(const char* name);

  RegistryKey m_primary;
  RegistryKey m_fallback;
};

// Deletes key with everything below it (subkeys from the last one down,
// stopping at the first that cannot be enumerated), then, with
// EmptyParents::kDelete, each parent on its path that is left without
// subkeys and values. Does nothing unless key.CanWrite(); closes key.
// Returns whether the key itself was deleted.
bool DeleteKeyRecursive(RegistryKey& key, EmptyParents emptyParents);

}  // namespace vistamere
