// The message box answered by the scripted user, and the help viewer's
// recorded requests.
#include "platform/win32/gdi_test_support.h"

#include "win32/help.h"
#include "win32/message_box.h"

#include <gtest/gtest.h>

namespace {

using namespace gdi_test;

class MessageBoxTest : public GdiWindowTest {
 protected:
  void SetUp() override {
    GdiWindowTest::SetUp();
    standin::ResetMessageBoxes();
    standin::ResetHelpRequests();
    m_owner = CreateWindowExA(0, kClass, "Main", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                              nullptr, TestInstance(), nullptr);
    m_child = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, m_owner, nullptr,
                              TestInstance(), nullptr);
  }
  void TearDown() override {
    standin::ResetMessageBoxes();
    standin::ResetHelpRequests();
    GdiWindowTest::TearDown();
  }

  HWND m_owner = nullptr;
  HWND m_child = nullptr;
};

TEST_F(MessageBoxTest, TheQueuedButtonIsTheAnswerAndTheOwnerIsDisabledMeanwhile) {
  bool disabledMeanwhile = false;
  hook = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    if (hwnd == m_owner && message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE)
      disabledMeanwhile = !IsWindowEnabled(m_owner);
    return -1;
  };
  standin::QueueMessageBoxAnswer(IDNO);
  // Owned by a child: the box is modal to the child's top-level window.
  EXPECT_EQ(MessageBoxA(m_child, "Keep the changes?", "Vistamere", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
  hook = nullptr;  // it refers to this test's locals
  EXPECT_TRUE(disabledMeanwhile);
  EXPECT_TRUE(IsWindowEnabled(m_owner));
  EXPECT_EQ(GetActiveWindow(), m_owner);

  const auto last = standin::LastMessageBox();
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->owner, m_child);
  EXPECT_EQ(last->text, "Keep the changes?");
  EXPECT_EQ(last->caption, "Vistamere");
  EXPECT_EQ(last->type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
  EXPECT_TRUE(last->scripted);
}

TEST_F(MessageBoxTest, UnansweredBoxesEndAsEscapeEndsThem) {
  struct Row {
    const char* name;
    UINT type;
    int queued;  // 0: nothing queued
    int expected;
  };
  constexpr Row kRows[] = {
      {"ok", MB_OK, 0, IDOK},
      {"ok cancel", MB_OKCANCEL, 0, IDCANCEL},
      {"yes no cancel", MB_YESNOCANCEL, 0, IDCANCEL},
      {"yes no", MB_YESNO, 0, IDNO},
      {"retry cancel", MB_RETRYCANCEL, 0, IDCANCEL},
      {"cancel try continue", MB_CANCELTRYCONTINUE, 0, IDCANCEL},
      {"abort retry ignore has no escape", MB_ABORTRETRYIGNORE, 0, IDABORT},
      // An answer the box has no button for is no answer; it is used up.
      {"yes on an ok box", MB_OK | MB_ICONERROR, IDYES, IDOK},
      {"ok on a yes/no box", MB_YESNO, IDOK, IDNO},
      {"default button does not matter", MB_YESNO | MB_DEFBUTTON1, 0, IDNO},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    if (row.queued != 0) standin::QueueMessageBoxAnswer(row.queued);
    EXPECT_EQ(MessageBoxA(m_owner, "text", "caption", row.type), row.expected);
    ASSERT_TRUE(standin::LastMessageBox().has_value());
    EXPECT_FALSE(standin::LastMessageBox()->scripted);
    EXPECT_EQ(standin::LastMessageBox()->result, row.expected);
  }
  EXPECT_EQ(standin::MessageBoxEvents().size(), std::size(kRows));
  EXPECT_EQ(MessageBoxA(m_owner, "no answer left over", nullptr, MB_YESNO), IDNO);
  EXPECT_EQ(standin::LastMessageBox()->caption, "Error");
}

TEST_F(MessageBoxTest, AnswersAreTakenInTurnAndBadBoxesFailUnshown) {
  standin::QueueMessageBoxAnswer(IDRETRY);
  standin::QueueMessageBoxAnswer(IDIGNORE);
  SetLastError(kSentinel);
  EXPECT_EQ(MessageBoxA(m_owner, "a", "c", 7), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MSGBOX_STYLE));
  EXPECT_EQ(MessageBoxA(reinterpret_cast<HWND>(0x7777), "a", "c", MB_OK), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(standin::LastMessageBox().has_value());

  EXPECT_EQ(MessageBoxA(nullptr, nullptr, "c", MB_ABORTRETRYIGNORE), IDRETRY);
  EXPECT_EQ(standin::LastMessageBox()->text, "");
  EXPECT_EQ(MessageBoxA(m_owner, "b", "c", MB_ABORTRETRYIGNORE), IDIGNORE);
  EXPECT_EQ(standin::MessageBoxEvents().size(), 2u);
}

TEST_F(MessageBoxTest, HelpRequestsAreRecordedInOrder) {
  const char keyword[] = "hover";
  EXPECT_TRUE(WinHelpA(m_owner, "Vistamere.hlp", HELP_CONTEXT, 110));
  EXPECT_TRUE(WinHelpA(m_owner, "Vistamere.hlp", HELP_KEY, reinterpret_cast<ULONG_PTR>(keyword)));
  EXPECT_TRUE(WinHelpA(m_owner, nullptr, HELP_QUIT, 0));
  SetLastError(kSentinel);
  EXPECT_FALSE(WinHelpA(m_owner, nullptr, HELP_FINDER, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  const auto requests = standin::HelpRequests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].owner, m_owner);
  EXPECT_EQ(requests[0].file, "Vistamere.hlp");
  EXPECT_EQ(requests[0].command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(requests[0].data, 110u);
  EXPECT_EQ(requests[1].keyword, "hover");
  EXPECT_EQ(requests[2].command, static_cast<UINT>(HELP_QUIT));
  EXPECT_EQ(requests[2].file, "");
}

}  // namespace
