// Shared pieces of the COM tests: a registry profile of their own in which
// the test may write the machine's classes, and a COM object that counts its
// references.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "com/com.h"
#include "win32/registry.h"

namespace com_test {

// A fresh profile for one test, its user an administrator.
class AdministratorProfile {
 public:
  AdministratorProfile() {
    std::string pattern = testing::TempDir() + "com-profile-XXXXXX";
    m_directory = ::mkdtemp(pattern.data());
    EXPECT_EQ(standin::SetRegistryProfile(m_directory, standin::RegistryUser::kAdministrator),
              ERROR_SUCCESS);
  }
  AdministratorProfile(const AdministratorProfile&) = delete;
  AdministratorProfile& operator=(const AdministratorProfile&) = delete;
  ~AdministratorProfile() {
    std::error_code ec;
    std::filesystem::remove_all(m_directory, ec);
  }
  const std::string& directory() const { return m_directory; }

 private:
  std::string m_directory;
};

// Writes `path` (under `root`)'s default value, creating the key.
inline void set_default_value(HKEY root, const std::string& path, const std::string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS)
      << path;
  EXPECT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1)),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

inline std::string guid_text(REFGUID guid) {
  OLECHAR text[CHARS_IN_GUID];
  StringFromGUID2(guid, text, CHARS_IN_GUID);
  return std::string(text, text + CHARS_IN_GUID - 1);
}

// `classes` is "Software\\Classes" under HKEY_CURRENT_USER or
// HKEY_LOCAL_MACHINE, or "" under HKEY_CLASSES_ROOT.
inline std::string classes_prefix(HKEY root) {
  return root == HKEY_CLASSES_ROOT ? std::string() : std::string("Software\\Classes\\");
}

inline void register_server(HKEY root, REFCLSID clsid, const std::string& modulePath) {
  set_default_value(root, classes_prefix(root) + "CLSID\\" + guid_text(clsid) + "\\InprocServer32",
                    modulePath);
}

inline void register_prog_id(HKEY root, const std::string& progId, const std::string& clsidText) {
  set_default_value(root, classes_prefix(root) + progId + "\\CLSID", clsidText);
}

// A plain COM object answering IUnknown only, whose count a test reads.
class CountedObject final : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (!(iid == IID_IUnknown)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = this;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override { return --m_references; }
  ULONG references() const { return m_references; }

 private:
  ULONG m_references = 1;
};

}  // namespace com_test
