// The host-environment helpers: product and release tests, integer system
// variables and command text for the host's command line.
#include "host/host_environment.h"
#include "host/sysvar.h"

#include <gtest/gtest.h>

#include <string>

#include "cad/app/command_input.h"
#include "cad/rx/host_profile.h"
#include "support/current_drawing.h"
#include "win32/user32.h"

namespace vistamere {
namespace {

class HostEnvironment : public ::testing::Test {
 protected:
  void TearDown() override {
    standin::stopHost();
    standin::ResetWindowSystem();
    standin::setHostProfile(standin::HostProfile{});
    ForgetHostInformation();
  }
};

TEST_F(HostEnvironment, ProductMatchesExactlyAndWithCase) {
  struct Case {
    const char* name;
    const char* product;
    int code;
  };
  constexpr Case kCases[] = {
      {"AutoCAD", "AutoCAD", kProductAutoCAD},
      {"AutoCAD LT", "AutoCAD LT", kProductAutoCADLT},
      {"upper case", "AUTOCAD", kProductOther},
      {"lower case", "autocad", kProductOther},
      {"LT in lower case", "AutoCAD lt", kProductOther},
      {"trailing blank", "AutoCAD ", kProductOther},
      {"leading blank", " AutoCAD", kProductOther},
      {"another product", "AutoCAD Map", kProductOther},
      {"empty", "", kProductOther},
      {"unreadable", nullptr, kProductOther},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Only the exact string counts: "AutoCAD " with a trailing blank and "AutoCAD Map" both give
    // kProductOther, as does a null pointer.
    EXPECT_EQ(ProductCode(c.product), c.code);
  }
}

TEST_F(HostEnvironment, ReleaseIsTheLeadingNumberOfAcadver) {
  struct Case {
    const char* name;
    const char* acadver;
    double release;
    bool is162;
  };
  constexpr Case kCases[] = {
      {"2006 with letters and text", "16.2s (LMS Tech)", 16.2, true},
      {"bare 16.2", "16.2", 16.2, true},
      {"trailing zero", "16.20", 16.2, true},
      {"2005", "16.1s (LMS Tech)", 16.1, false},
      {"just above", "16.21", 16.21, false},
      {"2002", "15.06", 15.06, false},
      {"no number", "LMS Tech", 0.0, false},
      {"unreadable", nullptr, 0.0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Parsing stops at the first character that cannot belong to the number, so "16.2s (LMS Tech)"
    // gives 16.2. Text without a leading number, and null, give 0.0.
    const double release = ParseRelease(c.acadver);
    EXPECT_EQ(release, c.release);
    // Exact comparison of doubles works here because "16.2" and "16.20" convert to the same value
    // as the literal 16.2, while "16.21" does not.
    EXPECT_EQ(release == 16.2, c.is162);
  }
}

TEST_F(HostEnvironment, EveryHostProfileIsRecognised) {
  using standin::HostProduct;
  using standin::HostVersion;
  struct Case {
    const char* name;
    standin::HostProfile profile;
    bool autocad;
    bool is162;
    double release;
  };
  constexpr Case kCases[] = {
      {"2000", {HostVersion::k2000, HostProduct::kAutoCAD}, true, false, 15.0},
      {"2000i", {HostVersion::k2000i, HostProduct::kAutoCAD}, true, false, 15.05},
      {"2002 LT", {HostVersion::k2002, HostProduct::kAutoCADLT}, false, false, 15.06},
      {"2004", {HostVersion::k2004, HostProduct::kAutoCAD}, true, false, 16.0},
      {"2005", {HostVersion::k2005, HostProduct::kAutoCAD}, true, false, 16.1},
      {"2006", {HostVersion::k2006, HostProduct::kAutoCAD}, true, true, 16.2},
      {"2006 LT", {HostVersion::k2006, HostProduct::kAutoCADLT}, false, true, 16.2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    standin::setHostProfile(c.profile);
    // Without this the information cached for an earlier row would answer for the following ones.
    ForgetHostInformation();
    EXPECT_EQ(IsProductAutoCAD(), c.autocad);
    EXPECT_EQ(IsHostRelease162(), c.is162);
    const HostInformation& info = GetHostInformation();
    EXPECT_EQ(info.product, c.autocad ? kProductAutoCAD : kProductAutoCADLT);
    EXPECT_EQ(info.release, c.release);
    EXPECT_STREQ(info.build, standin::hostVernum());
  }
}

TEST_F(HostEnvironment, InformationIsReadOnceAndKept) {
  standin::setHostProfile({standin::HostVersion::k2006, standin::HostProduct::kAutoCAD});
  ForgetHostInformation();
  ASSERT_TRUE(IsProductAutoCAD());
  standin::setHostProfile({standin::HostVersion::k2002, standin::HostProduct::kAutoCADLT});
  EXPECT_TRUE(IsProductAutoCAD());
  EXPECT_TRUE(IsHostRelease162());
  // ReadHostInformation goes past the cache, which proves the profile really changed and the two
  // answers above came from the kept copy.
  EXPECT_EQ(ReadHostInformation().product, kProductAutoCADLT);  // what a fresh read would see
}

TEST_F(HostEnvironment, SetIntSysvarWritesSixteenBitValuesTheHostAccepts) {
  // LUPREC belongs to a drawing, so one must be current for its rows to work.
  test::CurrentDrawing drawing;
  struct Case {
    const char* name;
    const char* variable;
    int value;
    bool accepted;
    int after;  // the variable afterwards
  };
  // The rows depend on their order, as each one sees what earlier rows stored. LUPREC is set to 3
  // first, so the refused 9 must leave 3 behind.
  constexpr Case kCases[] = {
      {"drawing variable", "LUPREC", 3, true, 3},
      {"session variable", "PICKSTYLE", 0, true, 0},
      {"outside the host's range", "LUPREC", 9, false, 3},
      {"lower case name", "luprec", 2, true, 2},
      {"beyond 16 bits is not cut", "PICKSTYLE", 65536 + 1, false, 0},
      {"below 16 bits", "PICKSTYLE", -32769, false, 0},
      {"read-only", "PSTYLEMODE", 0, false, 1},
      {"unknown", "NOSUCHVAR", 1, false, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SetIntSysvar(c.variable, c.value), c.accepted);
    // For an unknown name the read gives -1, which is why that row expects -1 afterwards.
    EXPECT_EQ(GetIntSysvar(c.variable), c.after);
  }
  EXPECT_FALSE(SetIntSysvar(nullptr, 1));
  // Session variables such as PICKSTYLE do not belong to the drawing, so they are reset
  // separately.
  standin::resetSessionVariables();
}

TEST_F(HostEnvironment, CommandTextReachesTheHostExactlyOrNotAtAll) {
  ASSERT_TRUE(standin::startHost(standin::HostProfile{}));
  struct Case {
    const char* name;
    std::string text;
    bool sent;
  };
  // The limit counts the terminating zero: 510 letters and a newline are 511 bytes, 512 with the
  // terminator, which just fits. One more letter is refused.
  const Case kCases[] = {
      {"menu command", "'_-Vistamere\n\n", true},
      {"empty text", "", true},
      {"511 bytes fit the buffer", std::string(510, 'x') + "\n", true},
      {"512 bytes do not", std::string(511, 'x') + "\n", false},
      {"far too long", std::string(4096, 'x'), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    standin::clearCommandInput();
    EXPECT_EQ(SendCommandString(c.text.c_str()), c.sent);
    // A refused text must leave nothing pending, not even its first part.
    EXPECT_EQ(standin::pendingCommandInput(), c.sent ? c.text : "");
  }
  EXPECT_FALSE(SendCommandString(nullptr));
}

TEST_F(HostEnvironment, CommandTextWithoutHostFails) {
  // The precondition of the test: no host was started, so there is no main window to send the text
  // to.
  ASSERT_EQ(adsw_acadMainWnd(), nullptr);
  EXPECT_FALSE(SendCommandString("LINE\n"));
}

}  // namespace
}  // namespace vistamere
