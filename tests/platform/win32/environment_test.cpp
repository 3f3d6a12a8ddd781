// ExpandEnvironmentStringsA: references, unknown names, and the sizes a
// caller sees.
#include "win32/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "win32/last_error.h"

namespace {

// Runs ExpandEnvironmentStringsA against one variable that the fixture sets before each test and
// removes afterwards. A table compares the expanded text together with the returned size, then a
// fixed source is tried with buffers that are absent, exact and too short.
class EnvironmentTest : public testing::Test {
 protected:
  void SetUp() override { ::setenv("VISTAMERE_TEST_VALUE", "val", 1); }
  void TearDown() override { ::unsetenv("VISTAMERE_TEST_VALUE"); }
};

TEST_F(EnvironmentTest, ExpandsKnownReferencesAndKeepsTheRest) {
  struct Case {
    const char* name;
    const char* source;
    const char* expanded;
  };
  constexpr Case kCases[] = {
      {"no reference", "plain", "plain"},
      {"reference", "%VISTAMERE_TEST_VALUE%\\x", "val\\x"},
      {"name in other case", "%vistamere_test_value%", "val"},
      {"unknown name", "%VISTAMERE_NOT_SET%", "%VISTAMERE_NOT_SET%"},
      // The closing '%' of an unknown name may open the next reference.
      {"unknown then known", "%VISTAMERE_NOT_SET%VISTAMERE_TEST_VALUE%", "%VISTAMERE_NOT_SETval"},
      {"lone percent", "50% off", "50% off"},
      {"empty name", "%%", "%%"},
      {"empty text", "", ""},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    char buffer[64];
    const DWORD needed = ExpandEnvironmentStringsA(row.source, buffer, sizeof buffer);
    // The returned size counts the terminator: "val\x" has five characters, so 6 is expected.
    EXPECT_EQ(needed, std::strlen(row.expanded) + 1);
    EXPECT_STREQ(buffer, row.expanded);
  }
}

TEST_F(EnvironmentTest, ReportsTheSizeNeededAndLeavesAShortBufferAlone) {
  const char* source = "%VISTAMERE_TEST_VALUE%%VISTAMERE_TEST_VALUE%";  // "valval"
  EXPECT_EQ(ExpandEnvironmentStringsA(source, nullptr, 0), 7u);

  char exact[8];
  std::memset(exact, 0xcc, sizeof exact);
  // Six characters and the terminator fill the 7 bytes offered. The eighth byte keeps its 0xCC
  // fill, which shows that nothing is written past the stated size.
  EXPECT_EQ(ExpandEnvironmentStringsA(source, exact, 7), 7u);
  EXPECT_STREQ(exact, "valval");
  EXPECT_EQ(static_cast<unsigned char>(exact[7]), 0xcc);

  char shortBuffer[7];
  std::memset(shortBuffer, 0xcc, sizeof shortBuffer);
  // Six bytes would hold the letters but not the terminator, so the call still returns 7 and
  // writes no partial text.
  EXPECT_EQ(ExpandEnvironmentStringsA(source, shortBuffer, 6), 7u);
  EXPECT_EQ(static_cast<unsigned char>(shortBuffer[0]), 0xcc);

  SetLastError(0);
  EXPECT_EQ(ExpandEnvironmentStringsA(nullptr, exact, sizeof exact), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
