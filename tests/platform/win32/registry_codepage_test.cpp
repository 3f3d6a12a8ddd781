// The registry under the Chinese UI: code page 936 names are split and
// measured as text, never as bytes.
#include <gtest/gtest.h>

#include <string>

#include "registry_test_support.h"
#include "win32/locale.h"
#include "win32/registry.h"

namespace {

using registry_test::create;
using registry_test::Key;
using registry_test::query;
using registry_test::read_text;
using registry_test::set_string;
using registry_test::TempProfile;

// A double-byte character may end in the byte of '\' (0x81 0x5C is one
// character, U+4E57).
class ChineseRegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(standin::SetUiLanguage(standin::kLanguageChineseSimplified));
    ASSERT_EQ(Reopen(), ERROR_SUCCESS);
  }
  void TearDown() override { standin::SetUiLanguage(standin::kLanguageEnglishUs); }

  LSTATUS Reopen() {
    return standin::SetRegistryProfile(m_profile.directory(),
                                       standin::RegistryUser::kAdministrator);
  }
  std::string UserFile() const { return m_profile.file("HKEY_CURRENT_USER"); }

  TempProfile m_profile;
};

TEST_F(ChineseRegistryTest, DoubleByteNamesSurviveTheFileWhole) {
  constexpr const char* kName = "\x81\x5c\xc9\xe8\xd6\xc3";  // Three characters, six bytes.
  {
    Key key;
    ASSERT_EQ(create(HKEY_CURRENT_USER, "Software\\\x81\x5c\xc9\xe8\xd6\xc3\\Sub", key),
              ERROR_SUCCESS);
    ASSERT_EQ(set_string(key.get(), kName, kName), ERROR_SUCCESS);
  }
  ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_NE(read_text(UserFile())
                .find("[HKEY_CURRENT_USER\\Software\\乗设置\\Sub]\n\"乗设置\"=\"乗设置\"\n"),
            std::string::npos)
      << read_text(UserFile());
  ASSERT_EQ(Reopen(), ERROR_SUCCESS);

  Key software;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, software.out()),
            ERROR_SUCCESS);
  DWORD subkeys = 0;
  DWORD longest = 0;
  ASSERT_EQ(RegQueryInfoKeyA(software.get(), nullptr, nullptr, nullptr, &subkeys, &longest, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 1u);
  EXPECT_EQ(longest, 6u);  // Bytes an A caller needs, not UTF-16 units.
  char name[7];
  ASSERT_EQ(RegEnumKeyA(software.get(), 0, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, kName);

  Key sub;
  ASSERT_EQ(RegOpenKeyExA(software.get(), "\x81\x5c\xc9\xe8\xd6\xc3\\Sub", 0, KEY_READ, sub.out()),
            ERROR_SUCCESS);
  DWORD type = 0;
  std::string data;
  ASSERT_EQ(query(sub.get(), kName, &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(data, std::string(kName, 7));
}

}  // namespace
