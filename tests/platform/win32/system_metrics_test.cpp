// System metrics and colours: the classic values the module's geometry and
// colours rely on.
#include "platform/win32/window_test_support.h"

namespace standin::testing {
namespace {

// Compares GetSystemMetrics and GetSysColor with tables of fixed values, row by row, and expects 0
// for an index outside the known range. A further test switches the UI language and expects the
// double-byte flag to follow.
class SystemMetricsTest : public WindowTest {};

TEST_F(SystemMetricsTest, MetricsHaveTheClassicValues) {
  struct Case {
    const char* name;
    int index;
    int expected;
  };
  // Other tests build on these numbers: a border of 1 on each side leaves a popup 50 wide with a
  // client area of 48.
  constexpr Case kCases[] = {
      {"screen width", SM_CXSCREEN, 1280},
      {"screen height", SM_CYSCREEN, 1024},
      {"double-click width", SM_CXDOUBLECLK, 4},
      {"double-click height", SM_CYDOUBLECLK, 4},
      {"drag width", SM_CXDRAG, 4},
      {"drag height", SM_CYDRAG, 4},
      {"border", SM_CXBORDER, 1},
      {"dialog frame", SM_CXDLGFRAME, 3},
      {"sizing frame", SM_CXFRAME, 4},
      {"3-D edge", SM_CYEDGE, 2},
      {"vertical scroll bar", SM_CXVSCROLL, 16},
      {"horizontal scroll bar", SM_CYHSCROLL, 16},
      {"caption", SM_CYCAPTION, 19},
      {"small caption", SM_CYSMCAPTION, 15},
      {"menu bar", SM_CYMENU, 19},
      {"cursor", SM_CXCURSOR, 32},
      {"unknown index", 9999, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetSystemMetrics(c.index), c.expected);
  }
}

TEST_F(SystemMetricsTest, DoubleByteSupportFollowsTheCodePage) {
  {
    // The inner block ends this scope before the English one starts, so the two never nest.
    LanguageScope language(standin::kLanguageChineseSimplified);
    EXPECT_EQ(GetSystemMetrics(SM_DBCSENABLED), 1);
  }
  LanguageScope language(standin::kLanguageEnglishUs);
  EXPECT_EQ(GetSystemMetrics(SM_DBCSENABLED), 0);
}

TEST_F(SystemMetricsTest, ColoursHaveTheClassicValues) {
  struct Case {
    const char* name;
    int index;
    COLORREF expected;
  };
  // The last two rows lie just outside both ends of the index range. Their 0 is also the value of
  // black.
  constexpr Case kCases[] = {
      {"tooltip background", COLOR_INFOBK, RGB(255, 255, 225)},
      {"tooltip text", COLOR_INFOTEXT, RGB(0, 0, 0)},
      {"button face", COLOR_BTNFACE, RGB(212, 208, 200)},
      {"window", COLOR_WINDOW, RGB(255, 255, 255)},
      {"window text", COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {"highlight", COLOR_HIGHLIGHT, RGB(10, 36, 106)},
      {"gray text", COLOR_GRAYTEXT, RGB(128, 128, 128)},
      {"past the last index", COLOR_MENUBAR + 1, 0},
      {"negative index", -1, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetSysColor(c.index), c.expected);
  }
  // Three different components expose a swapped channel: RGB(1, 2, 3) is 0x030201.
  EXPECT_EQ(GetRValue(RGB(1, 2, 3)), 1);
  EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
  EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
}

}  // namespace
}  // namespace standin::testing
