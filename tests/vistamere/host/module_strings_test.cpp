// The module's texts: through the framework with the module's resources
// made current and kept after the first load, and through LoadStringA,
// in both languages.
#include "host/module_strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_environment.h"
#include "support/current_drawing.h"

namespace vistamere {
namespace {

// Text as the host shows it under 936.
std::string Gbk(const char* utf8) {
  char16_t wide[128];
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 128);
  char bytes[256];
  const int n = WideCharToMultiByte(936, 0, wide, units - 1, bytes, sizeof bytes, nullptr, nullptr);
  return std::string(bytes, n > 0 ? static_cast<std::size_t>(n) : 0);
}

struct LanguageCase {
  const char* name;
  LANGID language;
  UINT id;
  std::string text;
};

std::vector<LanguageCase> LanguageCases() {
  return {
      {"English menu item", 1033, 26, "E&xit menu"},
      {"Chinese menu item", 2052, 26, Gbk("退出菜单(&X)")},
      {"command name is the same in both", 2052, 17, "Vistamere"},
      {"missing Chinese entry falls back to English", 2052, 214, "  %d x %d"},
      {"entry that does not exist", 1033, 999, ""},
  };
}

class ModuleStringsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    standin::resetFramework();
    standin::SetUiLanguage(standin::kLanguageEnglishUs);
  }
};

TEST_F(ModuleStringsTest, FrameworkFormLoadsFromTheModuleInEitherLanguage) {
  for (const LanguageCase& c : LanguageCases()) {
    SCOPED_TRACE(c.name);
    test::CodePageScope language(c.language);
    ModuleStrings strings;
    EXPECT_EQ(std::string(strings.Get(c.id)), c.text);
  }
}

TEST_F(ModuleStringsTest, LoadStringFormLoadsFromTheGivenInstanceInEitherLanguage) {
  for (const LanguageCase& c : LanguageCases()) {
    SCOPED_TRACE(c.name);
    test::CodePageScope language(c.language);
    EXPECT_EQ(LoadModuleString(ModuleInstance(), c.id), c.text);
  }
}

// Whatever resources are current, the module's own are used for the load,
// and the caller's handle is current again afterwards.
TEST_F(ModuleStringsTest, FrameworkFormUsesTheModulesResourcesAndRestoresTheHandle) {
  const HINSTANCE elsewhere = GetModuleHandleA("libplatform_framework.so");
  ASSERT_NE(elsewhere, nullptr);
  ASSERT_NE(elsewhere, ModuleInstance());
  AfxSetResourceHandle(elsewhere);
  CString direct;
  ASSERT_FALSE(direct.LoadString(26));  // that library has no string table

  ModuleStrings strings;
  EXPECT_STREQ(strings.Get(26), "E&xit menu");
  EXPECT_EQ(AfxGetResourceHandle(), elsewhere);
  EXPECT_STREQ(strings.Get(999), "");
  EXPECT_EQ(AfxGetResourceHandle(), elsewhere);
}

TEST_F(ModuleStringsTest, FrameworkFormKeepsTheFirstLoad) {
  ModuleStrings strings;
  const char* english = strings.Get(30);
  ASSERT_STREQ(english, "&Enabled");
  test::CodePageScope chinese(2052);
  EXPECT_EQ(strings.Get(30), english);  // the same text, not loaded again
  EXPECT_STREQ(english, "&Enabled");
  EXPECT_EQ(std::string(ModuleStrings().Get(30)), Gbk("启用(&E)"));
}

TEST_F(ModuleStringsTest, ModuleWideTextsAreKept) {
  const char* first = LoadModuleString(3);
  EXPECT_STREQ(first, "Vistamere");
  EXPECT_EQ(LoadModuleString(3), first);
}

TEST_F(ModuleStringsTest, ModuleResourceScopeRestoresOnEveryPath) {
  const HINSTANCE before = AfxGetResourceHandle();
  {
    ModuleResourceScope scope;
    EXPECT_EQ(AfxGetResourceHandle(), ModuleInstance());
    AfxSetResourceHandle(nullptr);
  }
  EXPECT_EQ(AfxGetResourceHandle(), before);
}

}  // namespace
}  // namespace vistamere
