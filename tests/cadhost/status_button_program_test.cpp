// The host program with the module on a script that uses the status-bar
// button: the mouse on it, its menu answered with #answer menu, a click, and
// the menu nobody answered told on standard error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CadhostStatusButton, AScriptAnswersTheButtonsMenuAndClicksIt) {
  char pattern[] = "/tmp/cadhost-button-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  // The main window is 1024 x 768 at the origin: its status bar's client
  // area ends at (1020, 764), and the button, 18 pixels wide, sits 32
  // pixels left of the tray, below the bar's 3-pixel top line.
  std::ofstream(folder + "/script.txt") << "#move 979 754\n"
                                           "#answer menu &Enabled\n"
                                           "#click right\n"
                                           "(vistamere)\n"
                                           "#click\n"
                                           "(vistamere)\n"
                                           "#click right\n";
  const std::string command = std::string("'") + CADHOST_PATH + "' --profile '" + folder + "/profile' --arxload '" +
                              VISTAMERE_16_PATH + "' --script '" + folder + "/script.txt' '" + CADHOST_SOURCE_DIR +
                              "/examples/site-plan.dxf' </dev/null >'" + folder + "/out' 2>'" + folder + "/err'";
  const int raw = std::system(command.c_str());
  const std::string out = ReadFile(folder + "/out");
  const std::string err = ReadFile(folder + "/err");
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << err;
  // The menu switched the popup off; the click, through the options command,
  // on again.
  const std::size_t off = out.find("(500 0 0 1 1 0 -1)");
  EXPECT_NE(off, std::string::npos) << out;
  EXPECT_NE(out.find("'_-Vistamere", off), std::string::npos) << out;
  EXPECT_NE(out.find("(500 1 0 1 1 0 -1)", off), std::string::npos) << out;
  EXPECT_NE(err.find("cadhost: a menu (\"E&xit menu\", \"&Load at startup\", \"&Enabled\""), std::string::npos)
      << err;
  EXPECT_NE(err.find("had no #answer queued: dismissed\n"), std::string::npos) << err;
}

}  // namespace
