// The com tests' view of the registry: a subtree as text, one key a line
// with its values, in name order, so a test compares what a user would see
// in a registry editor.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "win32/registry.h"

namespace com_test {

// "[path]" for each key, then `name=type:data` for each value ("@" for the
// default value; strings as text, DWORDs in hex, other data as hex bytes).
inline std::string DumpRegistry(HKEY root, const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return "";
  }
  std::string text = "[" + path + "]\n";
  for (DWORD index = 0;; ++index) {
    char name[256];
    DWORD nameSize = sizeof name;
    DWORD type = 0;
    BYTE data[1024];
    DWORD size = sizeof data;
    if (RegEnumValueA(key, index, name, &nameSize, nullptr, &type, data, &size) != ERROR_SUCCESS) {
      break;
    }
    text += (nameSize ? std::string(name, nameSize) : std::string("@")) + "=";
    if (type == REG_SZ) {
      text += "s:" + std::string(reinterpret_cast<char*>(data), size ? size - 1 : 0);
    } else if (type == REG_DWORD && size == 4) {
      char number[16];
      std::snprintf(number, sizeof number, "d:%08x", data[0] | data[1] << 8 | data[2] << 16 | unsigned(data[3]) << 24);
      text += number;
    } else {
      text += "t" + std::to_string(type) + ":";
      for (DWORD i = 0; i < size; ++i) {
        char byte[4];
        std::snprintf(byte, sizeof byte, "%02x", data[i]);
        text += byte;
      }
    }
    text += "\n";
  }
  for (DWORD index = 0;; ++index) {
    char name[256];
    if (RegEnumKeyA(key, index, name, sizeof name) != ERROR_SUCCESS) {
      break;
    }
    text += DumpRegistry(root, path.empty() ? name : path + "\\" + name);
  }
  RegCloseKey(key);
  return text;
}

// Each test on a registry profile of its own, in a folder that goes with it.
class ProfileTest : public testing::Test {
 protected:
  void SetUp() override { UseProfile(standin::RegistryUser::kAdministrator); }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
  }
  void UseProfile(standin::RegistryUser user) {
    if (m_directory.empty()) {
      std::string pattern = testing::TempDir() + "com-profile-XXXXXX";
      m_directory = ::mkdtemp(pattern.data());
    }
    ASSERT_EQ(standin::SetRegistryProfile(m_directory, user), ERROR_SUCCESS);
  }

 private:
  std::string m_directory;
};

}  // namespace com_test
