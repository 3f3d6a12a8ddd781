// The module's string tables as the module loads them: both languages hold
// the texts the description engine formats, with the same printf items.
#include <gtest/gtest.h>

#include <string>

#include "describe/display_texts.h"
#include "host/host.h"
#include "support/current_drawing.h"

namespace vistamere {
namespace {

HINSTANCE OwnInstance() {
  MEMORY_BASIC_INFORMATION info{};
  VirtualQuery(reinterpret_cast<LPCVOID>(&OwnInstance), &info, sizeof info);
  return static_cast<HINSTANCE>(info.AllocationBase);
}

std::string Load(UINT id) {
  char buffer[512];
  const int n = LoadStringA(OwnInstance(), id, buffer, sizeof buffer);
  return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// The printf conversions of a format, in order ("%s", "%.*f", "%d").
std::string Conversions(const std::string& format) {
  std::string items;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    std::size_t j = i + 1;
    while (j < format.size() && std::string("0123456789.*-+ #").find(format[j]) != std::string::npos) ++j;
    if (j < format.size()) items += format.substr(i, j - i + 1) + " ";
    i = j;
  }
  return items;
}

TEST(StringTable, DescriptionTextsLoadInEnglish) {
  EXPECT_STREQ(Text(kTextHeader), "%s\nLayer: %s, Linetype: %s, Color: %s");
  EXPECT_STREQ(Text(kTextLength), "  Length: %s");
  EXPECT_STREQ(Text(kTextBlank), " ");
  EXPECT_STREQ(Text(kTextLineBreak), "\n");
  EXPECT_STREQ(Text(kTextTableSize), "  %d x %d");
  EXPECT_STREQ(Text(kTextLunits), "LUNITS");
  EXPECT_STREQ(Text(kTextColorByLayer), "ByLayer");
  EXPECT_STREQ(Text(kTextLinetypeByLayer), "ByLayer");
}

TEST(StringTable, ChineseTextsKeepEveryPrintfItem) {
  for (UINT id = 112; id <= 214; ++id) {
    SCOPED_TRACE(id);
    std::string english;
    {
      test::CodePageScope scope(1033);
      english = Load(id);
    }
    test::CodePageScope scope(2052);
    const std::string chinese = Load(id);
    EXPECT_EQ(Conversions(chinese), Conversions(english)) << chinese;
  }
}

TEST(StringTable, MissingChineseEntryFallsBackToEnglish) {
  test::CodePageScope scope(2052);
  EXPECT_EQ(Load(214), "  %d x %d");
  EXPECT_EQ(Load(34), "ANGBASE");  // system-variable names are not translated
  EXPECT_NE(Load(115), "Red");
}

}  // namespace
}  // namespace vistamere
