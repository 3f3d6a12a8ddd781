// `#answer menu`: what the step says, and the scripted user answering the
// menus a window shows, one answer a menu, with the unanswered ones told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/app/host_application.h"
#include "host_script.h"
#include "host_session.h"
#include "script_runner.h"
#include "win32/user32.h"
#include "win32/window_system.h"

namespace cadhost {
namespace {

TEST(MenuAnswerStep, ReadsAnIdentifierATextOrEscape) {
  using Kind = standin::MenuAnswer::Kind;
  struct Row {
    const char* name;
    const char* line;
    Kind kind;
    UINT id;
    const char* text;
  };
  const Row rows[] = {
      {"hexadecimal identifier", "#answer menu 0x202", Kind::kId, 0x202, ""},
      {"decimal identifier", "#answer MENU 514", Kind::kId, 514, ""},
      {"text with blanks and a mnemonic", "#answer menu   Show &nested by default  ", Kind::kText, 0,
       "Show &nested by default"},
      {"escape in any case", "#answer menu escape", Kind::kDismiss, 0, ""},
      {"quoted, a text whatever it says", "#answer menu \"Escape\"", Kind::kText, 0, "Escape"},
      {"beyond the identifiers, a text", "#answer menu 70000", Kind::kText, 0, "70000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseHostScript(row.line, "a.txt", steps, error)) << error;
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, StepKind::kAnswer);
    ASSERT_EQ(steps[0].answerKind, ScriptStep::AnswerKind::kMenu);
    EXPECT_EQ(steps[0].menuAnswer.kind, row.kind);
    EXPECT_EQ(steps[0].menuAnswer.id, row.id);
    EXPECT_EQ(steps[0].menuAnswer.text, row.text);
  }
}

TEST(MenuAnswerStep, AFontWhoseFaceBeginsWithMenuStaysAFont) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseHostScript("#answer Menu Sans, 12, bold\n#answer Menuetto, 9\n", "a.txt", steps, error)) << error;
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].answerKind, ScriptStep::AnswerKind::kFont);
  EXPECT_STREQ(steps[0].answerFont.lfFaceName, "Menu Sans");
  EXPECT_STREQ(steps[1].answerFont.lfFaceName, "Menuetto");
  // An item's text may hold a comma.
  ASSERT_TRUE(ParseHostScript("#answer menu Save, then close\n", "a.txt", steps, error)) << error;
  ASSERT_EQ(steps[0].answerKind, ScriptStep::AnswerKind::kMenu);
  EXPECT_EQ(steps[0].menuAnswer.text, "Save, then close");
}

TEST(MenuAnswerStep, RefusesAMenuAnswerNamingNothing) {
  for (const char* line : {"#answer menu\n", "#answer menu \"\"\n"}) {
    SCOPED_TRACE(line);
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseHostScript(line, "e.txt", steps, error));
    EXPECT_EQ(error.rfind("e.txt:1: expected menu and an item's text or identifier, or Escape after #answer", 0), 0u)
        << error;
  }
}

std::vector<UINT> g_chosen;

// 'M' shows a menu of two items and keeps what the user chose (0: none).
LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == 'M') {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "&First");
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 2, "&Second");
    AppendMenuA(menu, MF_STRING, 3, "&Third");
    g_chosen.push_back(static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, hwnd, nullptr)));
    DestroyMenu(menu);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(MenuAnswerStep, EachMenuTakesTheNextAnswerAndTheUnansweredAreTold) {
  standin::ResetWindowSystem();
  ASSERT_TRUE(standin::startHost({}));
  WNDCLASSA wc{};
  wc.lpfnWndProc = MenuWindowProc;
  wc.lpszClassName = "MenuAnswerWindow";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND window = CreateWindowExA(0, "MenuAnswerWindow", "menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  SetFocus(window);
  g_chosen.clear();

  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseHostScript("#answer menu third\n#key M\n#answer menu Second\n#key M\n#key M\n", "t.txt", steps,
                              error))
      << error;
  testing::internal::CaptureStderr();
  {
    CommandLineEcho echo(false);
    ScriptRunner runner(std::move(steps), echo);
    EXPECT_TRUE(runner.Run(error)) << error;
  }
  const std::string told = testing::internal::GetCapturedStderr();
  // The grayed item cannot be chosen; the last menu had no answer.
  EXPECT_EQ(g_chosen, (std::vector<UINT>{3, 0, 0}));
  EXPECT_EQ(told,
            "cadhost: the #answer named no item of the menu (\"&First\", \"&Second\", \"&Third\") that could be "
            "chosen: dismissed\n"
            "cadhost: a menu (\"&First\", \"&Second\", \"&Third\") had no #answer queued: dismissed\n");
  DestroyWindow(window);
  standin::stopHost();
  standin::ResetWindowSystem();
}

}  // namespace
}  // namespace cadhost
