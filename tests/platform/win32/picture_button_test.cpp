// Picture buttons: a BS_BITMAP button with a bitmap set shows it centred on
// its face, raised, and sunken by a pixel while pushed or checked.
#include "platform/win32/gdi_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace gdi_test;

class PictureButtonTest : public GdiWindowTest {
 protected:
  // A 20 x 20 push-like check box in a shown window, with the 16 x 16
  // sixteen-colour test picture (black at (0, 0), red at (9, 0)).
  void SetUp() override {
    GdiWindowTest::SetUp();
    parent = CreateShown(RECT{0, 0, 100, 100});
    button = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_PUSHLIKE | BS_AUTOCHECKBOX | BS_BITMAP, 10,
                             10, 20, 20, parent, nullptr, TestInstance(), nullptr);
    ASSERT_NE(button, nullptr);
    picture = LoadBitmapA(nullptr, MAKEINTRESOURCEA(301));
    ASSERT_NE(picture, nullptr);
  }
  void TearDown() override {
    DestroyWindow(button);
    DeleteObject(picture);
    GdiWindowTest::TearDown();
  }

  COLORREF At(int x, int y) {
    standin::RunPendingMessages();
    ScopedDc dc(button);
    return GetPixel(dc, x, y);
  }

  HWND parent = nullptr;
  HWND button = nullptr;
  HBITMAP picture = nullptr;
};

TEST_F(PictureButtonTest, ShowsItsBitmapCentredAndSinksWhileCheckedOrPushed) {
  EXPECT_EQ(SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)), 0);
  EXPECT_EQ(SendMessageA(button, BM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(picture));
  struct Row {
    const char* name;
    void (*press)(HWND);
    int shift;
  };
  const Row rows[] = {
      {"raised", [](HWND) {}, 0},
      {"checked", [](HWND b) { SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0); }, 1},
      {"pushed", [](HWND b) { SendMessageA(b, BM_SETSTATE, TRUE, 0); }, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SendMessageA(button, BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(button, BM_SETSTATE, FALSE, 0);
    row.press(button);
    // The picture's origin is at (2, 2) of the 20 x 20 face.
    EXPECT_EQ(At(2 + row.shift + 9, 2 + row.shift), RGB(255, 0, 0));
    EXPECT_EQ(At(2 + row.shift, 2 + row.shift), RGB(0, 0, 0));
    // The outer edge: white (raised) or grey (sunken) at the top left.
    EXPECT_EQ(At(0, 0), row.shift == 0 ? GetSysColor(COLOR_3DLIGHT) : GetSysColor(COLOR_3DSHADOW));
  }
}

TEST_F(PictureButtonTest, APictureLargerThanTheFaceStaysInsideItsEdge) {
  MoveWindow(button, 10, 10, 12, 12, TRUE);
  SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
  standin::RunPendingMessages();
  // The picture's middle shows; the two-pixel edge is the button's own.
  EXPECT_EQ(At(0, 0), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(At(11, 11), GetSysColor(COLOR_3DDKSHADOW));
}

}  // namespace
