// The X keys the real window passes on, as the virtual keys of the
// stand-in's keyboard (no display is needed for the mapping), and the host
// program asked for a window where there is no display.
#include "x11_display.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "win32/input.h"

namespace cadhost {
namespace {

TEST(X11Keys, EachKeySymIsTheVirtualKeyOfTheSameKey) {
  struct Row {
    const char* name;
    unsigned long keysym;
    UINT vk;
  };
  const Row rows[] = {
      {"a letter, small", XK_a, 'A'},        {"the last letter, capital", XK_Z, 'Z'},
      {"the first digit", XK_0, '0'},         {"the last digit", XK_9, '9'},
      {"the first function key", XK_F1, VK_F1}, {"the last function key", XK_F12, VK_F12},
      {"a function key the stand-in has not", XK_F13, 0},
      {"a keypad digit", XK_KP_3, VK_NUMPAD3}, {"enter on the keypad", XK_KP_Enter, VK_RETURN},
      {"the left shift", XK_Shift_L, VK_LSHIFT}, {"the right control", XK_Control_R, VK_RCONTROL},
      {"escape", XK_Escape, VK_ESCAPE},       {"a comma of the US layout", XK_comma, VK_OEM_COMMA},
      {"a key the stand-in has not", XK_Hyper_L, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(VirtualKeyFromKeySym(row.keysym), row.vk);
  }
}

TEST(CadhostDisplay, WithoutADisplayItSaysSoAndExitsWithStatusTwo) {
  struct Row {
    const char* name;
    const char* environment;
    const char* says;
  };
  const Row rows[] = {
      {"no DISPLAY at all", "env -u DISPLAY", "cadhost: --display needs an X11 display, and DISPLAY is not set\n"},
      {"a display nobody serves", "env DISPLAY=:9999",
       "cadhost: --display cannot open the X11 display \":9999\"\n"},
  };
  const std::string err = ::testing::TempDir() + "/cadhost_display_err.txt";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string command = std::string(row.environment) + " '" + CADHOST_PATH + "' --display '" +
                                CADHOST_SOURCE_DIR + "/examples/courtyard.dxf' </dev/null >/dev/null 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    std::ifstream in(err);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), row.says);
  }
  std::remove(err.c_str());
}

}  // namespace
}  // namespace cadhost
