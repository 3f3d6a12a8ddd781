// The command line's recorded output: acutPrintf and the re-issued prompt.
#include "cad/ed/command_line.h"

#include <gtest/gtest.h>

#include <string>

#include "cad/base/ads_types.h"

namespace {

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { standin::clearCommandLine(); }
  void TearDown() override {
    standin::setCommandPrompt("Command: ");
    standin::clearCommandLine();
  }
};

TEST_F(CommandLine, PrintfRecordsWhatItWrites) {
  struct Row {
    const char* name;
    int (*print)();
    int count;
    const char* text;
  };
  constexpr Row kRows[] = {
      {"plain text", [] { return acutPrintf("\nHello"); }, 6, "\nHello"},
      {"formatted", [] { return acutPrintf("\nVolume: %.4f  %s", 6000.0, "mm"); }, 22, "\nVolume: 6000.0000  mm"},
      {"empty", [] { return acutPrintf("%s", ""); }, 0, ""},
      {"a percent sign", [] { return acutPrintf("100%%"); }, 4, "100%"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    standin::clearCommandLine();
    EXPECT_EQ(row.print(), row.count);
    EXPECT_EQ(standin::commandLineText(), row.text);
  }
  // A long line is kept whole.
  standin::clearCommandLine();
  const std::string wide(5000, 'x');
  EXPECT_EQ(acutPrintf("%s", wide.c_str()), 5000);
  EXPECT_EQ(standin::commandLineText(), wide);
}

TEST_F(CommandLine, NullFormatWritesNothing) {
  acutPrintf("before");
  const char* none = nullptr;
  EXPECT_EQ(acutPrintf(none), -1);
  EXPECT_EQ(standin::commandLineText(), "before");
}

TEST_F(CommandLine, PostedPromptFollowsTheOutputOnAFreshLine) {
  acutPrintf("\nArea: 4.0000");
  EXPECT_EQ(acedPostCommandPrompt(), RTNORM);
  EXPECT_EQ(standin::commandLineText(), "\nArea: 4.0000\nCommand: ");
  standin::setCommandPrompt("Specify point: ");
  acedPostCommandPrompt();
  EXPECT_EQ(standin::commandLineText(), "\nArea: 4.0000\nCommand: \nSpecify point: ");
  standin::clearCommandLine();
  EXPECT_EQ(standin::commandLineText(), "");
}

}  // namespace
