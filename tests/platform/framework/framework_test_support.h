// The fixture of the framework tests: a framework at its start-up state,
// the resource module loaded, and the UI language chosen per test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "framework/afx.h"
#include "win32/codepage.h"
#include "win32/locale.h"
#include "win32/module.h"

namespace standin::testing {

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetFramework();
    m_module = LoadLibraryA(RESOURCE_MODULE_PATH);
    ASSERT_NE(m_module, nullptr);
  }
  void TearDown() override {
    resetFramework();
    FreeLibrary(m_module);
    SetUiLanguage(kLanguageEnglishUs);
  }

  HINSTANCE Program() const { return GetModuleHandleA(nullptr); }
  HINSTANCE Module() const { return m_module; }

 private:
  HMODULE m_module = nullptr;
};

// UTF-8 source text in a code page's bytes (1252 or 936).
inline std::string InCodePage(const char* utf8, UINT codePage) {
  std::u16string wide(64, u'\0');
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), static_cast<int>(wide.size()));
  std::string bytes(128, '\0');
  const int n = WideCharToMultiByte(codePage, 0, wide.data(), units - 1, bytes.data(), static_cast<int>(bytes.size()),
                                    nullptr, nullptr);
  bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return bytes;
}

}  // namespace standin::testing
