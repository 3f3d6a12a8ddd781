// Modules loaded and unloaded as a user does it in the host: ARXLOAD and
// ARXUNLOAD typed at the command line, the document messages a module gets
// for the drawings open when it is loaded and for those opened and closed
// later (each current meanwhile), locked modules, commands a module leaves
// behind, and text handed to the command line with sendStringToExecute.
#include <cstdlib>
#include <string>
#include <vector>

#include "cad/app/document_manager.h"
#include "cad/ed/command_line.h"
#include "cad/ed/command_processor.h"
#include "cad/ed/get_input.h"
#include "cad/ed/host_commands.h"
#include "cad/rx/dynamic_linker.h"
#include "platform/cad/app/host_test_support.h"

namespace {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// "A.dxf" for a document's packet, "?" for anything else.
std::string DocumentName(const void* packet) {
  for (standin::HostDocument* document : standin::documents())
    if (document->appDocument() == packet) return document->name();
  return "?";
}

}  // namespace

// The fixture modules report here: "loadDwg B.dxf (current B.dxf)".
extern "C" __attribute__((visibility("default"))) void LinkerModuleRecord(const char*, int message, void* packet,
                                                                         int result) {
  std::string entry;
  switch (message) {
    case AcRx::kInitAppMsg:
      entry = "init";
      break;
    case AcRx::kUnloadAppMsg:
      entry = "unload";
      break;
    case AcRx::kLoadDwgMsg:
    case AcRx::kUnloadDwgMsg: {
      AcApDocument* current = acDocManager->curDocument();
      entry = std::string(message == AcRx::kLoadDwgMsg ? "loadDwg " : "unloadDwg ") + DocumentName(packet) +
              " (current " + (current != nullptr ? DocumentName(current) : "none") + ")";
      break;
    }
    default:
      entry = "message " + std::to_string(message);
  }
  if (result >= 0) entry += result ? " -> 1" : " -> 0";
  Log().push_back(entry);
}

namespace standin::testing {
namespace {

constexpr const char* kModule = LINKER_MODULE_PATH;
constexpr const char* kModuleFile = "rx_linker_module.arx";

class ArxCommands : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    for (const char* name : {"LINKER_MODULE_LOCK", "LINKER_MODULE_ON_LOADDWG", "LINKER_MODULE_C_LOCK"}) unsetenv(name);
    Log().clear();
    clearCommandLine();
  }
  void TearDown() override {
    for (const char* path : {kModule, COMMAND_MODULE_PATH}) {
      if (!acrxDynamicLinker->isModuleLoaded(path)) continue;
      acrxUnlockApplication(acrxDynamicLinker->appIdOf(path));
      acrxUnloadModule(path);
    }
    unsetenv("LINKER_MODULE_LOCK");
    unsetenv("LINKER_MODULE_ON_LOADDWG");
    HostTest::TearDown();
  }
  // Types at the command line; the message loop runs it.
  static void Type(const std::string& text) {
    queueCommandInput(text);
    RunPendingMessages();
  }
};

TEST_F(ArxCommands, ALoadedModuleHearsOfEveryDocumentOpenNowAndLater) {
  HostDocument* a = Open("A.dxf");
  HostDocument* b = Open("B.dxf");
  ASSERT_NE(b, nullptr);
  Type(std::string("ARXLOAD\n") + kModule + "\n");
  EXPECT_TRUE(acrxDynamicLinker->isModuleLoaded(kModule));
  EXPECT_EQ(commandLineText(),
            std::string("\nCommand: ARXLOAD\n") + kArxLoadPrompt + kModule + "\nCommand: ");
  // Each while it is current; the current document is B again after.
  EXPECT_EQ(Log(), (std::vector<std::string>{"init", "loadDwg A.dxf (current A.dxf)", "loadDwg B.dxf (current B.dxf)"}));
  EXPECT_EQ(currentDocument(), b);
  EXPECT_EQ(acdbCurDwg(), b->database());

  Log().clear();
  Open("C.dxf");
  closeDocument(a);
  Type(std::string("ARXUNLOAD\n") + kModuleFile + "\n");
  EXPECT_EQ(Log(), (std::vector<std::string>{"loadDwg C.dxf (current C.dxf)", "unloadDwg A.dxf (current A.dxf)",
                                             "unload"}));
  EXPECT_FALSE(acrxDynamicLinker->isModuleLoaded(kModule));
  EXPECT_EQ(DocumentName(acDocManager->curDocument()), "C.dxf");
}

TEST_F(ArxCommands, AModuleCannotUnloadItselfWhileItHearsOfTheOpenDocuments) {
  Open("A.dxf");
  setenv("LINKER_MODULE_ON_LOADDWG", (std::string("unload ") + kModule).c_str(), 1);
  ASSERT_TRUE(acrxLoadModule(kModule, false));
  EXPECT_EQ(Log(), (std::vector<std::string>{"init", "loadDwg A.dxf (current A.dxf) -> 0"}));
  EXPECT_TRUE(acrxDynamicLinker->isModuleLoaded(kModule));
}

TEST_F(ArxCommands, TypedLoadsAndUnloadsReportAsTheHostDoes) {
  const std::string module = kModule;
  struct Row {
    const char* name;
    std::string typed;
    std::string shown;  // after the prompt's echo
    bool loaded;
  };
  const Row rows[] = {
      {"no such file", "ARXLOAD\n/nonexistent/x.arx\n",
       "\nCommand: ARXLOAD\n" + std::string(kArxLoadPrompt) +
           "/nonexistent/x.arx\nUnable to load /nonexistent/x.arx: the file cannot be loaded\nCommand: ",
       false},
      {"a quoted path", "ARXLOAD\n\"" + module + "\"\n",
       "\nCommand: ARXLOAD\n" + std::string(kArxLoadPrompt) + "\"" + module + "\"\nCommand: ", true},
      {"loaded already", "_arxload\n" + module + "\n",
       "\nCommand: _arxload\n" + std::string(kArxLoadPrompt) + module + "\n" + module +
           " is already loaded.\nCommand: ",
       true},
      {"by its file name", "ARXUNLOAD\nrx_linker_module\n",
       "\nCommand: ARXUNLOAD\n" + std::string(kArxUnloadPrompt) +
           "rx_linker_module\nrx_linker_module successfully unloaded.\nCommand: ",
       false},
      {"not loaded", "ARXUNLOAD\nrx_linker_module.arx\n",
       "\nCommand: ARXUNLOAD\n" + std::string(kArxUnloadPrompt) +
           "rx_linker_module.arx\nUnable to unload rx_linker_module.arx: it is not loaded\nCommand: ",
       false},
      {"Enter at the prompt", "ARXLOAD\n\n", "\nCommand: ARXLOAD\n" + std::string(kArxLoadPrompt) + "\nCommand: ",
       false},
      {"ESC at the prompt", "ARXUNLOAD\n\x1b",
       "\nCommand: ARXUNLOAD\n" + std::string(kArxUnloadPrompt) + "*Cancel*\nCommand: ", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    clearCommandLine();
    Type(row.typed);
    EXPECT_EQ(commandLineText(), row.shown);
    EXPECT_EQ(acrxDynamicLinker->isModuleLoaded(kModule), row.loaded);
  }
}

TEST_F(ArxCommands, ALockedModuleRefusesToUnload) {
  setenv("LINKER_MODULE_LOCK", "keep", 1);
  Type(std::string("ARXLOAD\n") + kModule + "\n");
  ASSERT_TRUE(acrxApplicationIsLocked(kModule));
  clearCommandLine();
  Type("ARXUNLOAD\nrx_linker_module.arx\n");
  EXPECT_EQ(commandLineText(), "\nCommand: ARXUNLOAD\n" + std::string(kArxUnloadPrompt) +
                                   "rx_linker_module.arx\nUnable to unload rx_linker_module.arx: it is locked"
                                   "\nCommand: ");
  EXPECT_TRUE(acrxDynamicLinker->isModuleLoaded(kModule));
  EXPECT_EQ(Log(), (std::vector<std::string>{"init"}));
}

TEST_F(ArxCommands, CommandsAModuleLeavesBehindGoWithIt) {
  ASSERT_TRUE(acrxLoadModule(COMMAND_MODULE_PATH, false));
  Type("FixtureCmd\n");
  EXPECT_NE(commandLineText().find("\nFixture command ran."), std::string::npos);
  ASSERT_TRUE(acrxUnloadModule(COMMAND_MODULE_PATH));
  clearCommandLine();
  Type("FixtureCmd\n");
  EXPECT_EQ(commandLineText(), "\nCommand: FixtureCmd\nUnknown command \"FIXTURECMD\".  Press F1 for help.\nCommand: ");
  // Loaded again, it registers the command again.
  ASSERT_TRUE(acrxLoadModule(COMMAND_MODULE_PATH, false));
  EXPECT_TRUE(hasCommand("fixturecmd"));
}

TEST_F(ArxCommands, StringsSentToADocumentRunWhenTheHostIsIdle) {
  HostDocument* a = Open("A.dxf");
  HostDocument* b = Open("B.dxf");
  AcApDocument* docA = a->appDocument();
  AcApDocument* docB = b->appDocument();
  EXPECT_EQ(acDocManager->sendStringToExecute(nullptr, "x\n"), Acad::eNoDocument);
  EXPECT_EQ(acDocManager->sendStringToExecute(docB, nullptr), Acad::eInvalidInput);
  // One command line: an inactive document can only be reached by
  // activating it.
  EXPECT_EQ(acDocManager->sendStringToExecute(docA, "x\n", false), Acad::eNotImplementedYet);
  EXPECT_EQ(pendingCommandInput(), "");

  std::vector<std::string> answers;
  ASSERT_TRUE(addCommand({"ARX_COMMAND_TESTS", "SENDS", "", 0, [&] {
                            acDocManager->sendStringToExecute(acDocManager->curDocument(), "_ARXUNLOAD nosuch\n", false,
                                                              true, false);
                            char answer[kInputResultSize];
                            acedGetString(0, "Answer: ", answer);
                            answers.push_back(answer);
                          }}));
  clearCommandLine();
  Type("SENDS typed\n");
  EXPECT_EQ(answers, (std::vector<std::string>{"typed"}));
  // Not echoed: only the prompt and what the command prints.
  EXPECT_EQ(commandLineText(), "\nCommand: SENDS\nAnswer: typed\nCommand: \n" + std::string(kArxUnloadPrompt) +
                                   "\nUnable to unload nosuch: it is not loaded\nCommand: ");
  removeCommandGroup("ARX_COMMAND_TESTS");

  clearCommandLine();
  EXPECT_EQ(acDocManager->sendStringToExecute(docA, "_ARXLOAD\n/nonexistent/y.arx\n"), Acad::eOk);
  EXPECT_EQ(currentDocument(), a);
  RunPendingMessages();
  EXPECT_EQ(commandLineText(), "\nCommand: _ARXLOAD\n" + std::string(kArxLoadPrompt) +
                                   "/nonexistent/y.arx\nUnable to load /nonexistent/y.arx: the file cannot be loaded"
                                   "\nCommand: ");
}

}  // namespace
}  // namespace standin::testing
