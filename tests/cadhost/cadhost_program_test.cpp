// The built host program on small scripts: what it prints, what it refuses,
// and what it leaves in the registry, read as a user reads its output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Quoted(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class CadhostProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cadhost-program-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  std::string Write(const std::string& name, const std::string& text) const {
    const std::string path = m_folder + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Runs cadhost with the test's own profile and the arguments.
  Result Run(const std::vector<std::string>& args) const {
    std::string command = Quoted(CADHOST_PATH) + " --profile " + Quoted(m_folder + "/profile");
    for (const std::string& arg : args) command += " " + Quoted(arg);
    command += " >" + Quoted(m_folder + "/out") + " 2>" + Quoted(m_folder + "/err");
    Result result;
    const int raw = std::system(command.c_str());
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadFile(m_folder + "/out");
    result.err = ReadFile(m_folder + "/err");
    return result;
  }

  Result RunScript(const std::string& script, std::vector<std::string> args = {}) const {
    args.push_back("--script");
    args.push_back(Write("script.txt", script));
    return Run(args);
  }

  std::string m_folder;
};

constexpr const char* kBanner = "AutoCAD 16.2s (LMS Tech)\n";

TEST_F(CadhostProgram, ABadStepStopsTheScriptBeforeAnythingRuns) {
  const Result result = RunScript("#screen\n; fine so far\n#hover 10 10\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, kBanner);
  EXPECT_EQ(result.err, "cadhost: " + m_folder + "/script.txt:3: unknown step #hover\n");
}

struct FailingStepRow {
  const char* name;
  const char* script;
  const char* problem;  // after "cadhost: script.txt:LINE: "
};

const FailingStepRow kFailingStepRows[] = {
    {"repeat of a key not held", "#repeat CTRL 3\n", "1: CTRL is not held: press it with #down first"},
    {"a world point with no drawing", "#at 1 2\n",
     "1: the world point 1,2 is not in the current view (or no drawing is open)"},
    {"zoom with no drawing", "#zoom extents\n",
     "1: #zoom extents failed: no drawing is open, or it shows nothing"},
    {"a drawing that is not there", "#open /nonexistent/plan.dxf\n",
     "1: #open /nonexistent/plan.dxf failed"},
    {"an unknown registry root", "#reg HKEY_USERS\\.DEFAULT\n",
     "1: unknown registry root \"HKEY_USERS\" (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or "
     "HKEY_CLASSES_ROOT)"},
};

TEST_F(CadhostProgram, AStepThatCannotRunEndsTheScriptThere) {
  for (const FailingStepRow& row : kFailingStepRows) {
    SCOPED_TRACE(row.name);
    const Result result = RunScript(std::string(row.script) + "#screen\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out.find("screen:"), std::string::npos) << "the step after it did not run";
    EXPECT_NE(result.err.find("cadhost: " + m_folder + "/script.txt:" + row.problem + "\n"),
              std::string::npos)
        << result.err;
  }
}

TEST_F(CadhostProgram, ScreenAndPopupPrintWhatAUserSees) {
  const Result result = RunScript("#screen\n#popup\n#move 500 400\n#wait 600\n#popup\n");
  EXPECT_EQ(result.status, 0) << result.err;
  // The main frame at its first placement on a default screen; the
  // drawing area is what the command line and status bar leave of it.
  EXPECT_EQ(result.out, std::string(kBanner) +
                            "screen: 1280 1024\n"
                            "main window: 0 0 1024 768\n"
                            "main client: 4 23 1016 741\n"
                            "document window: none\n"
                            "scope: hidden\n"
                            "scope: hidden\n");
}

TEST_F(CadhostProgram, ADocumentWindowIsTheCurrentDrawingsView) {
  const Result result =
      RunScript("#screen\n", {std::string(CADHOST_SOURCE_DIR) + "/examples/site-plan.dxf"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("document window: 4 23 1016 659\n"), std::string::npos) << result.out;
}

constexpr const char* kSettings =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Quorvane]\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere]\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0]\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0\\Settings]\n"
    "\"TimerInterval\"=dword:00000064\n"
    "\"LoadCtrls\"=\"14\"\n"
    "\"FaceName\"=\"Arial \\\"Black\\\"\"\n";

TEST_F(CadhostProgram, RegPrintsWhatRegimportStoredAndABadFileChangesNothing) {
  const std::string good = Write("good.reg", kSettings);
  Result result = RunScript("#regimport " + good + "\n#reg HKCU\\Software\\Quorvane\n");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, std::string(kBanner) + kSettings);

  // A later run finds the settings in the profile; a malformed file, whose
  // first section is fine, is refused with its line and leaves them alone.
  const std::string bad = Write("bad.reg",
                                "Windows Registry Editor Version 5.00\n"
                                "[HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0\\Settings]\n"
                                "\"TimerInterval\"=dword:00000001\n"
                                "\"LoadCtrls\"=hex:0e,00,00,00,\\\n"
                                "  zz\n");
  result = RunScript("#regimport " + bad + "\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "cadhost: " + m_folder + "/script.txt:1: " + bad +
                            ":4: bad hex data \"hex:0e,00,00,00,zz\"\n");
  result = RunScript("#reg HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0\\Settings\n"
                     "#reg HKEY_CURRENT_USER\\Software\\Quorvane\\Nothing\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, std::string(kBanner) +
                            "Windows Registry Editor Version 5.00\n"
                            "\n"
                            "[HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0\\Settings]\n"
                            "\"TimerInterval\"=dword:00000064\n"
                            "\"LoadCtrls\"=\"14\"\n"
                            "\"FaceName\"=\"Arial \\\"Black\\\"\"\n"
                            "; no key HKEY_CURRENT_USER\\Software\\Quorvane\\Nothing\n");
}

TEST_F(CadhostProgram, InspectPrintsNothingButItsLinesAndFailsQuietlyOnStandardOutput) {
  Result result = Run({"--inspect", "/nonexistent/plan.dxf"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("/nonexistent/plan.dxf"), std::string::npos) << result.err;

  result = Run({"--arxload", "/nonexistent/module.arx", "--inspect",
                std::string(CADHOST_SOURCE_DIR) + "/examples/site-plan.dxf"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("cadhost: /nonexistent/module.arx could not be loaded\n"),
            std::string::npos)
      << result.err;

  result = Run({"--inspect", std::string(CADHOST_SOURCE_DIR) + "/examples/site-plan.dxf",
                "--script", "tour.txt"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
}

}  // namespace
