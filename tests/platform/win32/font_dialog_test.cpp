// The font dialog: answered from the scripted user's queue, cancelled when
// nothing is queued, modal to its owner while open.
#include "platform/win32/gdi_test_support.h"

#include "win32/commdlg.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace gdi_test;

// Drives ChooseFontA without a person at the screen: a test queues answers or cancels through the
// standin functions, calls the dialog, then checks the caller's structures and the recorded
// events. The fixture clears that shared queue and record around each test and creates the active
// owner window that requests name. Answers must be queued before the call, because a call that
// finds none ends as a cancel.
LOGFONTA Font(LONG height, const char* face, LONG weight = FW_NORMAL) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  // At most 31 characters are copied, so the zeroed last byte remains as terminator. The zeros
  // after the name also matter to the tests that compare whole structures with memcmp.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

class FontDialogTest : public GdiWindowTest {
 protected:
  void SetUp() override {
    GdiWindowTest::SetUp();
    standin::ResetFontDialog();
    m_owner = CreateWindowExA(0, kClass, "Settings", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                              nullptr, TestInstance(), nullptr);
    // The owner has to be active from the start, or the later check that activation returns to it
    // would prove nothing.
    ASSERT_EQ(GetActiveWindow(), m_owner);
  }
  void TearDown() override {
    standin::ResetFontDialog();
    GdiWindowTest::TearDown();
  }

  // The request keeps the caller's pointer, so the font must outlive the ChooseFontA call that
  // writes the choice into it. A null font is allowed here for the test of bad requests.
  CHOOSEFONTA Request(LOGFONTA* font) {
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = m_owner;
    cf.lpLogFont = font;
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    return cf;
  }

  HWND m_owner = nullptr;
};

TEST_F(FontDialogTest, AQueuedAnswerIsTheUsersChoice) {
  bool deactivated = false;
  bool disabledMeanwhile = false;
  hook = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
    // Only the low word of wParam holds the activation state; the high word tells whether the
    // window is minimised.
    if (hwnd == m_owner && message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE) {
      deactivated = true;
      // Sampled while the deactivation message is being handled, because the owner is enabled
      // again by the time ChooseFontA returns.
      disabledMeanwhile = !IsWindowEnabled(m_owner);
    }
    return -1;
  };
  const LOGFONTA chosen = Font(-16, "Times New Roman", FW_BOLD);
  standin::QueueFontDialogAnswer(chosen);
  LOGFONTA lf = Font(-12, "Arial");
  CHOOSEFONTA cf = Request(&lf);
  ASSERT_TRUE(ChooseFontA(&cf));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(std::memcmp(&lf, &chosen, sizeof lf), 0);
  // The size is in tenths of a point: 16 * 72 / 96 = 12 points, stored as 120.
  EXPECT_EQ(cf.iPointSize, 120);  // 16 pixels at 96 per inch: 12 points
  EXPECT_EQ(cf.nFontType & (SCREEN_FONTTYPE | BOLD_FONTTYPE), SCREEN_FONTTYPE | BOLD_FONTTYPE);
  // The dialog took the activation from its disabled owner and gave it back.
  EXPECT_TRUE(deactivated);
  EXPECT_TRUE(disabledMeanwhile);
  EXPECT_TRUE(IsWindowEnabled(m_owner));
  EXPECT_EQ(GetActiveWindow(), m_owner);

  const auto events = standin::FontDialogEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].owner, m_owner);
  EXPECT_EQ(events[0].flags, static_cast<DWORD>(CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT));
  // The event holds the font as it was when the dialog opened, although lf itself has since been
  // overwritten with the choice.
  EXPECT_STREQ(events[0].initial.lfFaceName, "Arial");
  EXPECT_EQ(events[0].initial.lfHeight, -12);
  EXPECT_TRUE(events[0].scripted);
  EXPECT_TRUE(events[0].confirmed);
}

TEST_F(FontDialogTest, WithoutAnAnswerTheDialogIsCancelledAndRecorded) {
  LOGFONTA lf = Font(-12, "Arial");
  const LOGFONTA before = lf;
  CHOOSEFONTA cf = Request(&lf);
  EXPECT_FALSE(ChooseFontA(&cf));
  EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel is no error";
  // The whole structure is compared, so a cancel may not alter even one field of the caller's
  // font.
  EXPECT_EQ(std::memcmp(&lf, &before, sizeof lf), 0);
  const auto events = standin::FontDialogEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0].scripted);
  EXPECT_FALSE(events[0].confirmed);
  EXPECT_TRUE(IsWindowEnabled(m_owner));
}

// The three calls meet a queued cancel, a queued answer and an empty queue. The same lf serves
// them all, so the face name shows which call changed it, and each call leaves an event whether
// confirmed or not.
TEST_F(FontDialogTest, AnswersAreTakenInTurn) {
  standin::QueueFontDialogCancel();
  standin::QueueFontDialogAnswer(Font(-13, "Tahoma"));
  LOGFONTA lf = Font(-12, "Arial");
  CHOOSEFONTA cf = Request(&lf);
  EXPECT_FALSE(ChooseFontA(&cf));
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  EXPECT_TRUE(ChooseFontA(&cf));
  EXPECT_STREQ(lf.lfFaceName, "Tahoma");
  // 13 * 720 / 96 is 97.5 tenths of a point, which rounds up to 98.
  EXPECT_EQ(cf.iPointSize, 98);  // 13 pixels: 9.75 points
  EXPECT_FALSE(ChooseFontA(&cf)) << "the queue is empty again";
  EXPECT_EQ(standin::FontDialogEvents().size(), 3u);
}

TEST_F(FontDialogTest, BadRequestsFailWithTheirCode) {
  struct Row {
    const char* name;
    DWORD structSize;
    bool withFont;
    DWORD flags;
    DWORD error;
  };
  constexpr Row kRows[] = {
      {"structure size", 60, true, CF_SCREENFONTS, CDERR_STRUCTSIZE},
      {"no LOGFONTA", sizeof(CHOOSEFONTA), false, CF_SCREENFONTS, CDERR_INITIALIZATION},
      {"hook procedure", sizeof(CHOOSEFONTA), true, CF_SCREENFONTS | CF_ENABLEHOOK, CDERR_NOHOOK},
  };
  // This answer is bait: had a rejected request used it, lfHeight would read -20 or the event list
  // would not be empty at the end.
  standin::QueueFontDialogAnswer(Font(-20, "Arial"));
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    LOGFONTA lf = Font(-12, "Arial");
    CHOOSEFONTA cf = Request(row.withFont ? &lf : nullptr);
    cf.lStructSize = row.structSize;
    cf.Flags = row.flags;
    EXPECT_FALSE(ChooseFontA(&cf));
    EXPECT_EQ(CommDlgExtendedError(), row.error);
    // Also holds for the row without a font, where lf was never handed to the call.
    EXPECT_EQ(lf.lfHeight, -12);
  }
  EXPECT_FALSE(ChooseFontA(nullptr));
  // No dialog opened, so the answer is still waiting.
  EXPECT_TRUE(standin::FontDialogEvents().empty());
}

}  // namespace
