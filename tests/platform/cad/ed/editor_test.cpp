// The editor: found where modules look for it, its reactors told of every
// command in the order they were added, reactors leaving while a
// notification runs, and the quiescent state.
#include "cad/ed/editor.h"

#include <stdexcept>

#include "cad/ed/prompts.h"
#include "cad/rx/rx_class.h"
#include "platform/cad/ed/editor_test_support.h"

namespace standin::testing {
namespace {

using Editor = EditorTest;

// A reactor with no run-time class of its own, as modules derive them.
class PlainReactor : public AcEditorReactor {};

TEST_F(Editor, IsFoundInTheSystemRegistryAndItsReactorClassByName) {
  AcEditor* editor = acedEditor;
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor, AcEditor::cast(acrxSysRegistry()->at("AcEditor")));
  AcRxClass* reactorClass = AcRxClass::cast(acrxClassDictionary->at("AcEditorReactor"));
  ASSERT_NE(reactorClass, nullptr);
  EXPECT_EQ(reactorClass->myParent(), AcRxObject::desc());
  PlainReactor plain;
  EXPECT_EQ(plain.isA(), reactorClass);
  EXPECT_STREQ(plain.isA()->name(), "AcEditorReactor");
  EXPECT_EQ(AcEditorReactor::cast(&plain), &plain);
}

TEST_F(Editor, ReactorsHearHowEachCommandEndsWhileTheHostIsBusy) {
  AddCommand("QUIET", [] {});
  AddCommand("ASKS", [] { readPromptInput("Answer: ", 0); });
  AddCommand("THROWS", [] { throw std::runtime_error("broken"); });
  struct Row {
    const char* name;
    const char* typed;
    std::vector<std::string> events;
  };
  const Row rows[] = {
      {"ends", "quiet\n", {"willStart QUIET (busy)", "ended QUIET (busy)"}},
      {"a prompt answered", "asks\nyes\n", {"willStart ASKS (busy)", "ended ASKS (busy)"}},
      {"a prompt cancelled", "asks\n\x1b", {"willStart ASKS (busy)", "cancelled ASKS (busy)"}},
      // Nothing will ever answer: the prompt gives up, the command is cancelled.
      {"a prompt left waiting", "asks\n", {"willStart ASKS (busy)", "cancelled ASKS (busy)"}},
      {"fails", "throws\n", {"willStart THROWS (busy)", "failed THROWS (busy)"}},
      {"unknown", "nosuch\n", {"unknown NOSUCH"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    reactor.events.clear();
    Type(row.typed);
    EXPECT_EQ(reactor.events, row.events);
    EXPECT_TRUE(acedAcadInQuiescentState());
  }
}

// Removes another reactor, or itself, when it hears a command start, and
// adds a third one.
class MeddlingReactor : public AcEditorReactor {
 public:
  AcEditorReactor* toRemove = nullptr;
  AcEditorReactor* toAdd = nullptr;
  int heard = 0;
  void commandWillStart(const ACHAR*) override {
    ++heard;
    if (toRemove != nullptr) acedEditor->removeReactor(toRemove);
    if (toAdd != nullptr) acedEditor->addReactor(toAdd);
  }
};

TEST_F(Editor, ReactorsRemovedDuringANotificationHearNoMoreAndAddedOnesHearTheNext) {
  AddCommand("QUIET", [] {});
  MeddlingReactor first, self;
  RecordingReactor removed, added;
  acedEditor->removeReactor(&reactor);
  acedEditor->addReactor(&first);
  acedEditor->addReactor(&self);
  acedEditor->addReactor(&removed);
  acedEditor->addReactor(&removed);  // once only
  first.toRemove = &removed;
  first.toAdd = &added;
  self.toRemove = &self;

  Type("quiet\n");
  EXPECT_EQ(first.heard, 1);
  EXPECT_EQ(self.heard, 1);
  EXPECT_TRUE(removed.events.empty());
  // Added while the start was told: it hears the end, not the start.
  EXPECT_EQ(added.events, (std::vector<std::string>{"ended QUIET (busy)"}));

  first.toAdd = nullptr;
  Type("quiet\n");
  EXPECT_EQ(first.heard, 2);
  EXPECT_EQ(self.heard, 1);
  EXPECT_TRUE(removed.events.empty());
  EXPECT_EQ(added.events.size(), 3u);
  acedEditor->removeReactor(&first);
  acedEditor->removeReactor(&added);
  acedEditor->removeReactor(&added);  // not there any more: nothing happens
  acedEditor->addReactor(nullptr);
}

TEST_F(Editor, IsQuiescentOnlyWithoutACommandAndAPrompt) {
  bool insideCommand = true, insidePrompt = true;
  AddCommand("LOOK", [&] { insideCommand = acedAcadInQuiescentState(); });
  EXPECT_TRUE(acedAcadInQuiescentState());
  Type("look\n");
  EXPECT_FALSE(insideCommand);
  // A prompt outside any command: a timer looks while it waits.
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
    queueCommandInput(acedAcadInQuiescentState() ? "idle\n" : "busy\n");
  });
  ASSERT_NE(timer, 0u);
  const PromptInput answer = readPromptInput("Wait: ", 0);
  KillTimer(nullptr, timer);
  insidePrompt = answer.text == "idle";
  EXPECT_EQ(answer.kind, PromptInputKind::kLine);
  EXPECT_FALSE(insidePrompt);
  EXPECT_TRUE(acedAcadInQuiescentState());
}

}  // namespace
}  // namespace standin::testing
