// A fresh registry profile in a temporary folder for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "win32/registry.h"

namespace registry_test {

class TempProfile {
 public:
  TempProfile() {
    // mkdtemp replaces the six trailing X in place, so the pattern must be a writable string.
    std::string pattern = testing::TempDir() + "registry-profile-XXXXXX";
    m_directory = ::mkdtemp(pattern.data());
  }
  TempProfile(const TempProfile&) = delete;
  TempProfile& operator=(const TempProfile&) = delete;
  ~TempProfile() {
    std::error_code ec;
    std::filesystem::remove_all(m_directory, ec);
  }
  const std::string& directory() const { return m_directory; }
  std::string file(const char* root) const { return m_directory + "/" + root + ".reg"; }

 private:
  std::string m_directory;
};

inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Owns a key handle for the length of a test.
class Key {
 public:
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() {
    if (m_key != nullptr) RegCloseKey(m_key);
  }
  // Meant for an empty Key: a second handle would overwrite the first, which the destructor could
  // then no longer close.
  HKEY* out() { return &m_key; }
  HKEY get() const { return m_key; }

 private:
  HKEY m_key = nullptr;
};

// Creates `path` under `root` for reading and writing.
inline LSTATUS create(HKEY root, const char* path, Key& key) {
  return RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                         key.out(), nullptr);
}

inline LSTATUS set_dword(HKEY key, const char* name, DWORD value) {
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                        sizeof value);
}

inline LSTATUS set_string(HKEY key, const char* name, const std::string& text) {
  // The terminator is stored too: "abc" takes 4 bytes.
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>(text.size() + 1));
}

// The value's data as stored (A form), or nullopt-like empty with `status`.
inline LSTATUS query(HKEY key, const char* name, DWORD* type, std::string* data) {
  DWORD size = 0;
  // The null buffer asks only for the size; on failure `data` keeps its old contents.
  LSTATUS status = RegQueryValueExA(key, name, nullptr, type, nullptr, &size);
  if (status != ERROR_SUCCESS) return status;
  data->assign(size, '\0');
  return RegQueryValueExA(key, name, nullptr, type, reinterpret_cast<BYTE*>(data->data()), &size);
}

}  // namespace registry_test
