// The recursive deletion under the Chinese UI, where a subkey name takes
// more bytes than characters.
#include <gtest/gtest.h>

#include "core/registry_key.h"
#include "platform/win32/registry_test_support.h"
#include "win32/locale.h"

namespace vistamere {
namespace {

TEST(RegistryKeyCodePage, DeletesSubkeysWithDoubleByteNames) {
  registry_test::TempProfile profile;
  ASSERT_TRUE(standin::SetUiLanguage(standin::kLanguageChineseSimplified));
  ASSERT_EQ(standin::SetRegistryProfile(profile.directory(), standin::RegistryUser::kStandard),
            ERROR_SUCCESS);
  // "Settings" and a longer name in Chinese, four and six bytes.
  for (const char* path : {"Software\\Quorvane\\Vistamere\\3.0\\\xc9\xe8\xd6\xc3",
                           "Software\\Quorvane\\Vistamere\\3.0\\\x81\x5c\xc9\xe8\xd6\xc3\\X"}) {
    RegistryKey key(path, HKEY_CURRENT_USER, KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
    ASSERT_TRUE(key.WriteDword("v", 1));
  }
  RegistryKey root("Software\\Quorvane\\Vistamere\\3.0", HKEY_CURRENT_USER,
                   KeyCreation::kOpenExisting, KeyAccess::kReadWrite);
  EXPECT_TRUE(DeleteKeyRecursive(root, EmptyParents::kDelete));
  HKEY left = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Quorvane", 0, KEY_READ, &left),
            ERROR_FILE_NOT_FOUND);
  standin::SetUiLanguage(standin::kLanguageEnglishUs);
}

}  // namespace
}  // namespace vistamere
