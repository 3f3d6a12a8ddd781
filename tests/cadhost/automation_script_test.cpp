// The host program's `#com` steps against the real module, in both builds:
// what a macro writer's script prints, what it leaves in the registry and
// the popup, and how a mistake in the script stops it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

using cadhost_test::Quoted;
using cadhost_test::ReadFile;
using cadhost_test::Result;

// A build of the module and the host release it is loaded into.
struct Build {
  const char* name;
  const char* module;
  const char* version;
};

const Build kBuilds[] = {
    {"release 16", VISTAMERE_16_PATH, "2006"},
    {"release 15", VISTAMERE_15_PATH, "2002"},
};

const std::string kDrawing = std::string(CADHOST_SOURCE_DIR) + "/examples/courtyard.dxf";

class CadhostAutomation : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cadhost-automation-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  // Runs `script` in the host with the module of `build` loaded on the
  // courtyard, from a fresh profile; `extra` are further options.
  Result RunScript(const Build& build, const std::string& script, const std::vector<std::string>& extra = {}) {
    std::filesystem::remove_all(m_folder + "/profile");
    const std::string path = m_folder + "/script.txt";
    std::ofstream(path, std::ios::binary) << script;
    std::vector<std::string> args = {"--profile", m_folder + "/profile", "--version", build.version,
                                     "--arxload", build.module};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"--script", path, kDrawing});
    return Run(args);
  }

  Result Run(const std::vector<std::string>& args) const {
    std::string command = Quoted(CADHOST_PATH);
    for (const std::string& arg : args) command += " " + Quoted(arg);
    return cadhost_test::RunCommand(command + " </dev/null", m_folder);
  }

  std::string m_folder;
};

// Each text appears in `out`, in this order.
void ExpectInOrder(const std::string& out, const std::vector<std::string>& seen) {
  std::size_t at = 0;
  for (const std::string& text : seen) {
    SCOPED_TRACE(text);
    const std::size_t found = out.find(text, at);
    ASSERT_NE(found, std::string::npos) << out.substr(at);
    at = found + text.size();
  }
}

TEST_F(CadhostAutomation, TheAutomationTourShowsTheExtendersLineInThePopup) {
  // The README's command, run from the source folder as the README says.
  const std::string source = CADHOST_SOURCE_DIR;
  const Result result = Run({"--profile", m_folder + "/profile", "--arxload", VISTAMERE_16_PATH, "--script",
                             source + "/examples/automation-tour.txt", kDrawing});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err.find("cadhost: "), std::string::npos) << result.err;
  ExpectInOrder(result.out, {
      "app = new Vistamere.Application\n", "app.Enabled = True\n", "app.TimerInterval = 500\n",
      "app.TimerInterval := 750\n", "app.TimerInterval = 750\n",
      "font = app.DefaultScopeFont = <object>\n", "font.Name = \"Arial\"\n", "font.Name := \"Courier New\"\n",
      "font.Bold := True\n", "app.DefaultScopeFont := font\n",
      "\"FontTypeface\"=\"Courier New\"\n", "\"FontWeight\"=dword:000002bc\n", "\"TimerInterval\"=dword:000002ee\n",
      "sw = app.ScopeWindow = <IScopeWindow>\n", "sink sw: _IScopeWindowEvents\n", "sw.Engage()\n",
      "sw.Visible = True\n", "scope: shown ", "| LINE\n", "| Length: 2.00  Angle: 90\n",
      "sw.Engage(False)\n", "sw.Visible = False\n",
      "ext = new Vistamere.Extender\n", "sink ext: _IExtenderEvents\n", "ext.ObjectClass := \"AcDbLine\"\n",
      "ext.ObjectClass = \"AcDbLine\"\n",
      // The handler saw the built-in lines and the line's automation object.
      "event ext.AddScopeText(AcadEntity=<object>, Prefix=\"\", Body=\"LINE\\nLayer: Walls,",
      "\\nLength: 2.00  Angle: 90\", Suffix=\"\")\n",
      "scope: shown ", "| LINE\n", "| Length: 2.00  Angle: 90\n| Owner: Parks department\n",
      "app.Colour: 0x80020006 DISP_E_UNKNOWNNAME\n", "sw.Engage(1): 0x80070057 E_INVALIDARG\n",
      "app.TimerInterval := \"soon\": 0x80020005 DISP_E_TYPEMISMATCH (argument 1)\n",
      "ext.ObjectClass := \"\"\n", "| Length: 2.00  Angle: 90\napp.TimerInterval := 500\n",
  });
  // Unbound, the extender heard of no later description.
  EXPECT_EQ(result.out.find("event ext.AddScopeText"), result.out.rfind("event ext.AddScopeText"));
}

TEST_F(CadhostAutomation, SettingsThePopupAndExtendersWorkInBothBuilds) {
  const std::string script =
      "#zoom extents\n"
      "#com create app Vistamere.Application\n"
      "#com create again Vistamere.Application.1\n"
      // The same object: what one client puts the other reads.
      "#com put again TimerInterval -5\n"
      "#com get app TimerInterval\n"
      // The application object itself holds it: the LISP function reads it.
      "(vistamere)\n"
      // An integer reaches the boolean as VariantChangeType makes it:
      // non-zero is VARIANT_TRUE.
      "#com put app Enabled 0\n"
      "#com get again Enabled\n"
      "#com put app Enabled 1\n"
      "#com get again Enabled\n"
      "#com put app PreservePreviousSet True\n"
      "#com put app TimerInterval 500\n"
      "#reg HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0\\Settings\n"
      "#reg HKEY_CLASSES_ROOT\\Vistamere.Application\n"
      // Two scope windows act on the one popup.
      "#com get sw = app ScopeWindow\n"
      "#com call other = app ScopeWindow\n"
      "#com sink sw\n"
      "#at 23 14\n"
      "#com call sw Engage True\n"
      "#com get other Visible\n"
      "#popup\n"
      "#com call other Engage False\n"
      "#com get sw Visible\n"
      "#popup\n"
      // The default answer goes to the end of the description.
      "#com create ext Vistamere.Extender\n"
      "#com get ext ObjectClass\n"
      "#com sink ext\n"
      "#com answer ext AddScopeText \"Checked\"\n"
      "#com put ext ObjectClass \"AcDbEntity\"\n"
      "#at 16 1\n"
      "#wait 600\n"
      "#popup\n"
      // A handler that raises an error after it has answered leaves the
      // description as it was.
      "#com raise ext AddScopeText \"No owner on record\"\n"
      "#at 23 14\n"
      "#at 16 1\n"
      "#wait 600\n"
      "#popup\n"
      // Answering nothing any more, the sink still hears the event.
      "#com answer ext AddScopeText\n"
      "#at 23 14\n"
      "#at 16 1\n"
      "#wait 600\n"
      "#popup\n"
      // The module goes: the popup with it, and the scope windows say so.
      "#arxunload " +
      std::string("MODULE") +
      "\n"
      "#com call sw Engage\n"
      "#com get sw Visible\n"
      "#com get app TimerInterval\n"
      // Nothing makes the unloaded module a new popup; its stored font can
      // still be read.
      "#com get late = app ScopeWindow\n"
      "#com get font = app DefaultScopeFont\n"
      "#com put app DefaultScopeFont font\n"
      "#com get font Name\n";
  for (const Build& build : kBuilds) {
    SCOPED_TRACE(build.name);
    std::string text = script;
    text.replace(text.find("MODULE"), 6, build.module);
    const Result result = RunScript(build, text);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err.find("cadhost: "), std::string::npos) << result.err;
    ExpectInOrder(result.out, {
        "app = new Vistamere.Application\n", "again = new Vistamere.Application.1\n",
        "again.TimerInterval := -5\n", "app.TimerInterval = -5\n", "(vistamere)\n(-5 ",
        "app.Enabled := 0\n", "again.Enabled = False\n", "app.Enabled := 1\n", "again.Enabled = True\n",
        "\"Invasive\"=dword:00000000\n", "\"TimerInterval\"=dword:000001f4\n",
        "[HKEY_CLASSES_ROOT\\Vistamere.Application]\n@=\"Vistamere Application Class\"\n",
        "[HKEY_CLASSES_ROOT\\Vistamere.Application\\CurVer]\n@=\"Vistamere.Application.1\"\n",
        "sw = app.ScopeWindow = <IScopeWindow>\n", "other = app.ScopeWindow() = <IScopeWindow>\n",
        "sw.Engage(True)\n", "other.Visible = True\n", "scope: shown ", "| CIRCLE\n",
        "other.Engage(False)\n", "sw.Visible = False\n", "scope: hidden\n",
        // Never set, the class name reads as the member says.
        "ext.ObjectClass: 0x8007000E E_OUTOFMEMORY\n",
        "event ext.AddScopeText(AcadEntity=<object>, Prefix=\"\", Body=\"LINE\\nLayer: Walls,",
        "| LINE\n", "| Length: 2.00  Angle: 90\n| Checked\n",
        "event ext.AddScopeText(", "| Length: 2.00  Angle: 90\nevent ext.AddScopeText(",
        "| Length: 2.00  Angle: 90\nevent sw.Destroyed()\n",
        "sw.Engage(): 0x80004005 E_FAIL\n", "sw.Visible = False\n",
        // The application object lives on while COM holds the module.
        "app.TimerInterval = 500\n",
        "late = app.ScopeWindow: 0x80004005 E_FAIL\n", "font = app.DefaultScopeFont = <object>\n",
        "app.DefaultScopeFont := font: 0x80004005 E_FAIL\n", "font.Name = \"Arial\"\n",
    });
  }
}

TEST_F(CadhostAutomation, WhatAnObjectRefusesIsPrintedAndTheScriptGoesOn) {
  const Result result = RunScript(kBuilds[0],
                                  "#com create nothing No.Such\n"
                                  "#com create app Vistamere.Application\n"
                                  "#com get app Colour\n"
                                  "#com call app Enabled\n"
                                  "#com put app TimerInterval \"soon\"\n"
                                  "#com put app TimerInterval 1e12\n"
                                  "#com put app Enabled \"maybe\"\n"
                                  "#com call app TimerInterval 1 2\n"
                                  "#com get sw = app ScopeWindow\n"
                                  "#com call sw Engage 1\n"
                                  "#com call sw Engage \"True\"\n"
                                  "#com put app DefaultScopeFont sw\n"
                                  "#com get font = app DefaultScopeFont\n"
                                  "#com put app DefaultScopeFont font\n"
                                  "#echo done\n");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err.find("cadhost: "), std::string::npos) << result.err;
  ExpectInOrder(result.out, {
      "nothing = new No.Such: 0x800401F3 CO_E_CLASSSTRING\n",
      "app.Colour: 0x80020006 DISP_E_UNKNOWNNAME\n",
      // A property read as a call is what a macro's call does.
      "app.Enabled() = True\n",
      "app.TimerInterval := \"soon\": 0x80020005 DISP_E_TYPEMISMATCH (argument 1)\n",
      "app.TimerInterval := 1000000000000.0: 0x80020005 DISP_E_TYPEMISMATCH (argument 1)\n",
      "app.Enabled := \"maybe\": 0x80020005 DISP_E_TYPEMISMATCH (argument 1)\n",
      "app.TimerInterval(1, 2): 0x8002000E DISP_E_BADPARAMCOUNT\n",
      "sw.Engage(1): 0x80070057 E_INVALIDARG\n", "sw.Engage(\"True\"): 0x80070057 E_INVALIDARG\n",
      "app.DefaultScopeFont := sw: 0x80020005 DISP_E_TYPEMISMATCH (argument 1)\n",
      "font = app.DefaultScopeFont = <object>\n", "app.DefaultScopeFont := font\n", "done\n",
  });
}

TEST_F(CadhostAutomation, AStepOnANameTheScriptDoesNotHoldStopsItWithItsLine) {
  struct Row {
    const char* name;
    const char* script;
    const char* error;  // SCRIPT is the script's path.
  };
  const Row rows[] = {
      {"a released name", "#com create app Vistamere.Application\n#com release app\n#com get app Enabled\n",
       "SCRIPT:3: app was released (SCRIPT:2)"},
      {"a name never given", "#com get nobody Enabled\n", "SCRIPT:1: no object is named nobody"},
      {"a creation that failed gives no name", "#com create x No.Such\n#com get x Enabled\n",
       "SCRIPT:2: no object is named x"},
      {"an argument naming nothing", "#com create app Vistamere.Application\n#com put app DefaultScopeFont f\n",
       "SCRIPT:2: no object is named f"},
      {"a result that is no object", "#com create app Vistamere.Application\n#com get x = app Enabled\n",
       "SCRIPT:2: app.Enabled gave no object for x to name"},
      {"a second sink", "#com create app Vistamere.Application\n#com sink app\n#com sink app\n",
       "SCRIPT:3: app has a sink already"},
      {"an answer without a sink", "#com create ext Vistamere.Extender\n#com answer ext AddScopeText \"x\"\n",
       "SCRIPT:2: ext has no sink: connect one with #com sink ext first"},
      {"an answer to an event the object has not",
       "#com create ext Vistamere.Extender\n#com sink ext\n#com answer ext Destroyed \"x\"\n",
       "SCRIPT:3: _IExtenderEvents has no event Destroyed"},
      {"an answer in a parameter the event has not",
       "#com create ext Vistamere.Extender\n#com sink ext\n#com answer ext AddScopeText AcadEntity \"x\"\n",
       "SCRIPT:3: AddScopeText has no by-reference string parameter AcadEntity (it has Prefix, Body, Suffix)"},
      {"an event without strings to answer in",
       "#com create app Vistamere.Application\n#com sink app\n#com answer app Destroyed \"x\"\n",
       "SCRIPT:3: Destroyed has no by-reference string parameter to answer in"},
      {"a string the host's code page lacks",
       "#com create ext Vistamere.Extender\n#com put ext ObjectClass \"\xE5\x9B\xBE\"\n",
       "SCRIPT:2: the string \"\xE5\x9B\xBE\" has a character the host's code page lacks"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Result result = RunScript(kBuilds[0], std::string(row.script) + "#echo not reached\n");
    EXPECT_EQ(result.status, 1);
    std::string error = row.error;
    for (std::size_t at; (at = error.find("SCRIPT")) != std::string::npos;)
      error.replace(at, 6, m_folder + "/script.txt");
    // The sanitizers' report may follow at exit.
    EXPECT_EQ(result.err.rfind("cadhost: " + error + "\n", 0), 0u) << result.err;
    EXPECT_EQ(result.out.find("not reached"), std::string::npos) << result.out;
  }
}

TEST_F(CadhostAutomation, StringsCrossTheHostsCodePageWhole) {
  // Under Simplified Chinese the host's code page is 936: the class name
  // goes to the extender and comes back as the same characters.
  const Result result = RunScript(kBuilds[0],
                                  "#com create ext Vistamere.Extender\n"
                                  "#com put ext ObjectClass \"\xE5\x9B\xBE\xE5\xB1\x82\"\n"
                                  "#com get ext ObjectClass\n",
                                  {"--language", "2052"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("ext.ObjectClass = \"\xE5\x9B\xBE\xE5\xB1\x82\"\n"), std::string::npos)
      << result.out;
}

}  // namespace
