// The fixture of the editor tests: a clean window system, command line and
// input queue, a test command group, and a reactor that records what it
// hears (with the quiescent state at that moment).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/ed/command_line.h"
#include "cad/ed/command_processor.h"
#include "cad/ed/editor.h"
#include "win32/user32.h"

namespace standin::testing {

inline constexpr const char* kTestGroup = "EDITOR_TESTS";

class RecordingReactor : public AcEditorReactor {
 public:
  void commandWillStart(const ACHAR* cmdStr) override { Record("willStart", cmdStr); }
  void commandEnded(const ACHAR* cmdStr) override { Record("ended", cmdStr); }
  void commandCancelled(const ACHAR* cmdStr) override { Record("cancelled", cmdStr); }
  void commandFailed(const ACHAR* cmdStr) override { Record("failed", cmdStr); }
  void unknownCommand(const ACHAR* cmdStr, AcDbVoidPtrArray*) override { Record("unknown", cmdStr); }

  // "willStart ZOOM", with " (busy)" when the host was not quiescent.
  std::vector<std::string> events;

 private:
  void Record(const char* what, const ACHAR* name) {
    events.push_back(std::string(what) + " " + name + (acedAcadInQuiescentState() ? "" : " (busy)"));
  }
};

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowSystem();
    clearCommandLine();
    clearCommandInput();
    acedEditor->addReactor(&reactor);
  }
  void TearDown() override {
    acedEditor->removeReactor(&reactor);
    removeCommandGroup(kTestGroup);
    clearCommandInput();
    clearCommandLine();
    ResetWindowSystem();
  }

  // A command of the test group.
  static void AddCommand(const char* name, std::function<void()> function, const char* localName = "",
                         bool acceptsDash = false) {
    ASSERT_TRUE(addCommand({kTestGroup, name, localName, 0, std::move(function), acceptsDash}));
  }
  // Types text and lets the command prompt run it, as the command-line
  // window does when told of input.
  static void Type(const char* text) {
    queueCommandInput(text);
    runCommandInput();
  }

  RecordingReactor reactor;
};

}  // namespace standin::testing
