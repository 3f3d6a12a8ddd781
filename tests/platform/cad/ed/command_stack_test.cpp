// The command stack as modules use it: found in the system registry,
// commands added, refused, looked up and removed by group, run by their
// global and local names as typed, with the editor reactors told, and
// transparent commands typed with "'" inside another command's prompt.
#include "cad/ed/command_stack.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "cad/ed/get_input.h"
#include "cad/ed/prompts.h"
#include "cad/rx/rx_class.h"
#include "platform/cad/ed/editor_test_support.h"

namespace standin::testing {
namespace {

constexpr const char* kGroup = "STACK_TESTS";
constexpr const char* kOtherGroup = "STACK_TESTS_2";

std::vector<std::string>& Ran() {
  static std::vector<std::string> ran;
  return ran;
}

void Peek() { Ran().push_back("peek"); }
void Options() { Ran().push_back("options"); }
void Dialog() { Ran().push_back("dialog"); }
void Other() { Ran().push_back("other"); }
void Throws() { throw std::runtime_error("broken"); }
void Asks() {
  char answer[kInputResultSize];
  acedInitGet(0, "Yes No");
  const int status = acedGetKword("Continue? [Yes/No]: ", answer);
  Ran().push_back(status == RTNORM ? std::string("asks ") + answer : "asks " + std::to_string(status));
}
void AsksText() {
  char answer[kInputResultSize];
  acedGetString(1, "Text: ", answer);
  Ran().push_back(std::string("text ") + answer);
}
void RemovesItsGroup() {
  Ran().push_back("removes");
  acedRegCmds->removeGroup(kGroup);
}

class CommandStack : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Ran().clear();
  }
  void TearDown() override {
    acedRegCmds->removeGroup(kGroup);
    acedRegCmds->removeGroup(kOtherGroup);
    EditorTest::TearDown();
  }
  static void Add(const char* global, const char* local, int flags, AcRxFunctionPtr function,
                  const char* group = kGroup) {
    ASSERT_EQ(acedRegCmds->addCommand(group, global, local, flags, function), Acad::eOk);
  }
};

TEST_F(CommandStack, IsTheHostsRegisteredCommandsObject) {
  AcEdCommandStack* stack = acedRegCmds;
  ASSERT_NE(stack, nullptr);
  EXPECT_STREQ(stack->isA()->name(), "AcEdCommandStack");
  EXPECT_EQ(AcRxClass::cast(acrxClassDictionary->at("AcEdCommandStack")), AcEdCommandStack::desc());
  EXPECT_NE(AcRxClass::cast(acrxClassDictionary->at("AcEdCommand")), nullptr);
}

TEST_F(CommandStack, AddsRefusesLooksUpAndRemovesByGroupAndName) {
  const std::size_t before = commandCount();
  AcEdCommand* command = nullptr;
  int ui = 0;
  const auto handle = reinterpret_cast<HINSTANCE>(0x1234);
  ASSERT_EQ(acedRegCmds->addCommand(kGroup, "Peek", "Regarde", ACRX_CMD_TRANSPARENT | ACRX_CMD_NOINTERNALLOCK, Peek,
                                    reinterpret_cast<AcEdUIContext*>(&ui), 7, handle, &command),
            Acad::eOk);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->functionAddr(), &Peek);
  EXPECT_EQ(command->functionCode(), 7);
  EXPECT_EQ(command->commandFlags(), ACRX_CMD_TRANSPARENT | ACRX_CMD_NOINTERNALLOCK);
  EXPECT_EQ(command->resourceHandle(), handle);
  EXPECT_EQ(command->UIContext(), reinterpret_cast<AcEdUIContext*>(&ui));
  EXPECT_STREQ(command->globalName(), "Peek");
  EXPECT_STREQ(command->localName(), "Regarde");
  EXPECT_STREQ(command->groupName(), kGroup);
  EXPECT_EQ(command->isA(), AcEdCommand::desc());

  struct Row {
    const char* name;
    const char* group;
    const char* global;
    AcRxFunctionPtr function;
    Acad::ErrorStatus status;
  };
  const Row rows[] = {
      {"same global name", kGroup, "Peek", Other, Acad::eDuplicateKey},
      {"same name in other letters", kGroup, "PEEK", Other, Acad::eDuplicateKey},
      {"same name in another group", kOtherGroup, "Peek", Other, Acad::eOk},
      {"no group", nullptr, "Lone", Other, Acad::eInvalidInput},
      {"empty group", "", "Lone", Other, Acad::eInvalidInput},
      {"no global name", kGroup, nullptr, Other, Acad::eInvalidInput},
      {"empty global name", kGroup, "", Other, Acad::eInvalidInput},
      {"no function", kGroup, "Lone", nullptr, Acad::eInvalidInput},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AcEdCommand* untouched = reinterpret_cast<AcEdCommand*>(0x1);
    const Acad::ErrorStatus status =
        acedRegCmds->addCommand(row.group, row.global, row.global, 0, row.function, nullptr, -1, nullptr, &untouched);
    EXPECT_EQ(status, row.status);
    if (status != Acad::eOk) {
      EXPECT_EQ(untouched, reinterpret_cast<AcEdCommand*>(0x1));
    }
  }

  // The newest group has the name; lookups ignore case and go by global
  // or local name.
  EXPECT_STREQ(acedRegCmds->lookupGlobalCmd("peek")->groupName(), kOtherGroup);
  EXPECT_EQ(acedRegCmds->lookupLocalCmd("REGARDE"), command);
  EXPECT_EQ(acedRegCmds->lookupCmd("Regarde", true), nullptr);
  EXPECT_EQ(acedRegCmds->lookupCmd("_Peek", true), nullptr);  // no prefixes
  EXPECT_EQ(acedRegCmds->lookupCmd(nullptr, true), nullptr);

  EXPECT_EQ(acedRegCmds->removeCmd(kOtherGroup, "PEEK"), Acad::eOk);
  EXPECT_EQ(acedRegCmds->removeCmd(kOtherGroup, "Peek"), Acad::eKeyNotFound);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd("Peek"), command);
  EXPECT_EQ(acedRegCmds->removeCmd(nullptr, "Peek"), Acad::eKeyNotFound);
  Add("Options", nullptr, 0, Options);  // the local name is the global one
  EXPECT_STREQ(acedRegCmds->lookupLocalCmd("options")->localName(), "Options");
  EXPECT_EQ(commandCount(), before + 2);
  EXPECT_EQ(acedRegCmds->removeGroup(kGroup), Acad::eOk);
  EXPECT_EQ(acedRegCmds->removeGroup(kGroup), Acad::eKeyNotFound);
  EXPECT_EQ(commandCount(), before);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd("Peek"), nullptr);
  EXPECT_FALSE(hasCommand("peek"));
}

TEST_F(CommandStack, TypedNamesRunGlobalAndLocalNamesAndDashedNamesAreTheirOwn) {
  Add("Peek", "Regarde", ACRX_CMD_TRANSPARENT, Peek);
  Add("-Vistamere", "-Vistamere", ACRX_CMD_TRANSPARENT, Options);
  Add("Vistamere", "Vistamere", ACRX_CMD_TRANSPARENT, Dialog);
  struct Row {
    const char* name;
    const char* typed;
    std::vector<std::string> ran;
    std::vector<std::string> events;
  };
  const Row rows[] = {
      {"local name", "regarde\n", {"peek"}, {"willStart PEEK (busy)", "ended PEEK (busy)"}},
      {"global name", "_PEEK\n", {"peek"}, {"willStart PEEK (busy)", "ended PEEK (busy)"}},
      {"global name without its prefix", "peek\n", {}, {"unknown PEEK"}},
      {"apostrophe at the command prompt", "'_peek\n", {"peek"}, {"willStart PEEK (busy)", "ended PEEK (busy)"}},
      {"the dashed command", "-vistamere\n", {"options"}, {"willStart -VISTAMERE (busy)", "ended -VISTAMERE (busy)"}},
      {"the dashed command, global", "'_-Vistamere\n", {"options"},
       {"willStart -VISTAMERE (busy)", "ended -VISTAMERE (busy)"}},
      {"the plain command", "vistamere\n", {"dialog"}, {"willStart VISTAMERE (busy)", "ended VISTAMERE (busy)"}},
      {"a dash is no prefix for a registered command", "-regarde\n", {}, {"unknown -REGARDE"}},
      {"two in a row", "regarde vistamere\n", {"peek", "dialog"},
       {"willStart PEEK (busy)", "ended PEEK (busy)", "willStart VISTAMERE (busy)", "ended VISTAMERE (busy)"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Ran().clear();
    reactor.events.clear();
    Type(row.typed);
    EXPECT_EQ(Ran(), row.ran);
    EXPECT_EQ(reactor.events, row.events);
  }
}

TEST_F(CommandStack, AFailingCommandEndsAndTheSessionGoesOn) {
  Add("Throws", nullptr, 0, Throws);
  Add("Peek", nullptr, 0, Peek);
  Add("Removes", nullptr, 0, RemovesItsGroup);
  Type("throws\npeek\nnosuch\npeek\nremoves\npeek\n");
  EXPECT_EQ(Ran(), (std::vector<std::string>{"peek", "peek", "removes"}));
  EXPECT_EQ(reactor.events,
            (std::vector<std::string>{"willStart THROWS (busy)", "failed THROWS (busy)", "willStart PEEK (busy)",
                                      "ended PEEK (busy)", "unknown NOSUCH", "willStart PEEK (busy)",
                                      "ended PEEK (busy)", "willStart REMOVES (busy)", "ended REMOVES (busy)",
                                      "unknown PEEK"}));
  EXPECT_TRUE(acedAcadInQuiescentState());
  EXPECT_EQ(commandLineText().substr(commandLineText().rfind("\nCommand: peek")),
            "\nCommand: peek\nUnknown command \"PEEK\".  Press F1 for help.\nCommand: ");
}

TEST_F(CommandStack, TransparentCommandsRunInsideAnotherCommandsPrompt) {
  Add("Peek", nullptr, ACRX_CMD_TRANSPARENT, Peek);
  Add("-Options", nullptr, ACRX_CMD_TRANSPARENT, Asks);
  Add("Modal", nullptr, ACRX_CMD_MODAL, Other);
  Add("Ask", nullptr, 0, Asks);
  Add("Text", nullptr, 0, AsksText);
  struct Row {
    const char* name;
    const char* typed;
    std::vector<std::string> ran;
    const char* shown;
  };
  const Row rows[] = {
      {"a transparent command, then the prompt again", "ask 'peek y\n", {"peek", "asks Yes"},
       "\nCommand: ask\nContinue? [Yes/No]: 'peek\nResuming ASK command.\nContinue? [Yes/No]: y\nCommand: "},
      {"its own prompts after >>", "ask '_-options n y\n", {"asks No", "asks Yes"},
       "\nCommand: ask\nContinue? [Yes/No]: '_-options\n>>Continue? [Yes/No]: n\nResuming ASK command.\n"
       "Continue? [Yes/No]: y\nCommand: "},
      {"Enter at its prompt, as the status-bar button sends it", "ask\n'_-options\n\nn\n", {"asks 5000", "asks No"},
       "\nCommand: ask\nContinue? [Yes/No]: '_-options\n>>Continue? [Yes/No]: \nResuming ASK command.\n"
       "Continue? [Yes/No]: n\nCommand: "},
      {"a command that may not run transparently", "ask 'modal y\n", {"asks Yes"},
       "\nCommand: ask\nContinue? [Yes/No]: 'modal\n** That command may not be invoked transparently **\n"
       "Continue? [Yes/No]: y\nCommand: "},
      {"an unknown command", "ask 'nosuch y\n", {"asks Yes"},
       "\nCommand: ask\nContinue? [Yes/No]: 'nosuch\nUnknown command \"NOSUCH\".  Press F1 for help.\n"
       "Continue? [Yes/No]: y\nCommand: "},
      {"a prompt that takes spaces takes the apostrophe", "text\n'peek now\n", {"text 'peek now"},
       "\nCommand: text\nText: 'peek now\nCommand: "},
      {"ESC in the transparent command leaves the other waiting", "ask '-options \x1by\n", {"asks -5002", "asks Yes"},
       "\nCommand: ask\nContinue? [Yes/No]: '-options\n>>Continue? [Yes/No]: *Cancel*\nResuming ASK command.\n"
       "Continue? [Yes/No]: y\nCommand: "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Ran().clear();
    clearCommandLine();
    Type(row.typed);
    EXPECT_EQ(Ran(), row.ran);
    EXPECT_EQ(commandLineText(), row.shown);
  }
  reactor.events.clear();
  Type("ask 'peek n\n");
  EXPECT_EQ(reactor.events, (std::vector<std::string>{"willStart ASK (busy)", "willStart PEEK (busy)",
                                                      "ended PEEK (busy)", "ended ASK (busy)"}));
}

}  // namespace
}  // namespace standin::testing
