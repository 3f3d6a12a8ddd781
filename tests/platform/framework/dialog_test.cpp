// The framework's modal dialog: its template found through the module
// state, data exchange both ways, refused values with the framework's
// messages, and the modal loop's pre-translation.
#include "platform/framework/framework_test_support.h"

#include "win32/dialog.h"
#include "win32/message_box.h"
#include "win32/user32.h"

#include <string>
#include <vector>

namespace standin::testing {
namespace {

using standin::DialogAction;

class CountDialog : public CDialog {
 public:
  explicit CountDialog(CWnd* parent) : CDialog(800, parent) {}
  int m_count = 7;
  CString m_name = "north";
  int m_flag = 1;
  bool m_center = false;
  int m_swallowedEscapes = 0;
  bool m_swallowEscape = false;

  BOOL PreTranslateMessage(MSG* msg) override {
    if (m_swallowEscape && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
      ++m_swallowedEscapes;
      return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
  }

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (m_center) CenterWindow();
    return TRUE;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 10, m_count);
    DDV_MinMaxInt(dx, m_count, 0, 99);
    DDX_Text(dx, 11, m_name);
    DDX_Check(dx, 12, m_flag);
  }
};

class FrameworkDialog : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    ResetWindowSystem();
    ResetDialogs();
    ResetMessageBoxes();
    m_owner.m_hWnd = CreateWindowExA(0, "STATIC", "Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 40, 640, 480,
                                     nullptr, nullptr, nullptr, nullptr);
    AfxSetResourceHandle(Module());
  }
  void TearDown() override {
    ResetDialogs();
    ResetMessageBoxes();
    ResetWindowSystem();
    FrameworkTest::TearDown();
  }
  static const DialogItemSnapshot& Item(const std::vector<DialogItemSnapshot>& items, int id) {
    static const DialogItemSnapshot kMissing{};
    for (const auto& item : items)
      if (item.id == id) return item;
    ADD_FAILURE() << "no control " << id;
    return kMissing;
  }

  CWnd m_owner;
};

TEST_F(FrameworkDialog, TheTemplateComesFromTheCurrentResourceHandle) {
  AfxSetResourceHandle(Program());
  CountDialog fromProgram(&m_owner);
  EXPECT_EQ(fromProgram.DoModal(), -1) << "the program has no dialog 800";
  EXPECT_TRUE(DialogEvents().empty());

  AfxSetResourceHandle(Module());
  CountDialog fromModule(&m_owner);
  EXPECT_EQ(fromModule.DoModal(), IDCANCEL);
  ASSERT_EQ(DialogEvents().size(), 1u);
  EXPECT_EQ(DialogEvents()[0].caption, "Count");
  EXPECT_EQ(DialogEvents()[0].owner, m_owner.m_hWnd);
  EXPECT_EQ(fromModule.m_hWnd, nullptr) << "the window is gone with the run";
}

TEST_F(FrameworkDialog, DataExchangeShowsTheMembersAndOkTakesTheControls) {
  CountDialog dialog(&m_owner);
  QueueDialogAnswer({DialogAction::SetText(10, " 42 "), DialogAction::SetText(11, "south"),
                     DialogAction::Check(12, false), DialogAction::Enter()});
  EXPECT_EQ(dialog.DoModal(), IDOK);
  const DialogEvent e = DialogEvents().at(0);
  EXPECT_EQ(Item(e.opened, 10).text, "7");
  EXPECT_EQ(Item(e.opened, 11).text, "north");
  EXPECT_EQ(Item(e.opened, 12).check, 1u);
  EXPECT_EQ(dialog.m_count, 42);
  EXPECT_STREQ(dialog.m_name, "south");
  EXPECT_EQ(dialog.m_flag, 0);
  EXPECT_FALSE(LastMessageBox().has_value());
}

TEST_F(FrameworkDialog, CancelLeavesTheMembers) {
  CountDialog dialog(&m_owner);
  QueueDialogAnswer({DialogAction::SetText(10, "42"), DialogAction::Escape()});
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.m_count, 7);
}

TEST_F(FrameworkDialog, ARefusedValueKeepsTheDialogOpenWithTheFocusOnIt) {
  struct Row {
    const char* name;
    const char* typed;
    const char* message;
    int member;  // a number read is taken before its range is checked
  };
  constexpr Row kRows[] = {
      {"not a number", "4 2", "Please enter an integer.", 7},
      {"beyond int", "2147483648", "Please enter an integer.", 7},
      {"far beyond int", "-99999999999999999999999", "Please enter an integer.", 7},
      {"above the range", "100", "Please enter an integer between 0 and 99.", 100},
      {"below the range", "-1", "Please enter an integer between 0 and 99.", -1},
  };
  AfxGetModuleState()->m_lpszCurrentAppName = "Counter";
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    ResetDialogs();
    ResetMessageBoxes();
    CountDialog dialog(&m_owner);
    QueueDialogAnswer({DialogAction::SetText(11, "south"), DialogAction::SetText(10, row.typed),
                       DialogAction::Focus(11), DialogAction::Click(IDOK)});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "closed only by the Escape that followed";
    ASSERT_TRUE(LastMessageBox().has_value());
    EXPECT_EQ(LastMessageBox()->text, row.message);
    EXPECT_EQ(LastMessageBox()->caption, "Counter");
    EXPECT_EQ(LastMessageBox()->type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    const DialogEvent e = DialogEvents().at(0);
    EXPECT_TRUE(e.escapedByDefault);
    EXPECT_TRUE(Item(e.closed, 10).focused);
    EXPECT_EQ(dialog.m_count, row.member);
    EXPECT_STREQ(dialog.m_name, "north") << "no exchange after the refused one";
  }
  AfxGetModuleState()->m_lpszCurrentAppName = nullptr;
}

TEST_F(FrameworkDialog, TheDialogSeesTheLoopsMessagesFirstAndCanCentreItself) {
  CountDialog dialog(&m_owner);
  dialog.m_swallowEscape = true;
  dialog.m_center = true;
  QueueDialogAnswer({DialogAction::Escape(), DialogAction::Enter()});
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_swallowedEscapes, 1);
  const RECT r = DialogEvents().at(0).rect;
  RECT owner{};
  GetWindowRect(m_owner.m_hWnd, &owner);
  EXPECT_LE(std::abs((r.left + r.right) - (owner.left + owner.right)), 1);
  EXPECT_LE(std::abs((r.top + r.bottom) - (owner.top + owner.bottom)), 1);
  EXPECT_EQ(LiveHookCount(), 0u) << "the loop's message filter is gone";
}

}  // namespace
}  // namespace standin::testing
