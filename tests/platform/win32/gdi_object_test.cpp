// GDI objects: handle types, stock objects, the lifetime of selected
// objects, GetObjectA's buffers, SaveDC and MulDiv.
#include "platform/win32/gdi_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using namespace gdi_test;

// Checks the rules of GDI handles by creating objects, selecting them into DCs, deleting them and
// asking for their type or description after each step. Most tests restore a DC's previous object
// before the owners clean up, because selection decides whether a deletion happens at once, later
// or not at all. Failure checks often set a sentinel as last error first, so that an error code is
// known to come from the call under test. The later tests turn to saved DC state, device
// capabilities and the rounding of MulDiv.
TEST(GdiObject, StockObjectsSurviveDeleteObject) {
  struct Row {
    const char* name;
    int index;
    DWORD type;
  };
  constexpr Row kRows[] = {
      {"WHITE_BRUSH", WHITE_BRUSH, OBJ_BRUSH},     {"BLACK_BRUSH", BLACK_BRUSH, OBJ_BRUSH},
      {"NULL_BRUSH", NULL_BRUSH, OBJ_BRUSH},       {"BLACK_PEN", BLACK_PEN, OBJ_PEN},
      {"NULL_PEN", NULL_PEN, OBJ_PEN},             {"SYSTEM_FONT", SYSTEM_FONT, OBJ_FONT},
      {"DEFAULT_GUI_FONT", DEFAULT_GUI_FONT, OBJ_FONT}, {"ANSI_VAR_FONT", ANSI_VAR_FONT, OBJ_FONT},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    HGDIOBJ stock = GetStockObject(row.index);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(GetStockObject(row.index), stock);
    // Deleting a stock object reports success but has no effect, as the type query on the same
    // handle then shows.
    EXPECT_TRUE(DeleteObject(stock));
    EXPECT_EQ(GetObjectType(stock), row.type);
  }
}

// GetObjectA returns the number of bytes it wrote, so comparing with sizeof proves the description
// is complete before its fields are read.
TEST(GdiObject, StockObjectsDescribeTheClassicLook) {
  LOGFONTA lf{};
  ASSERT_EQ(GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_STREQ(lf.lfFaceName, "MS Shell Dlg");
  LOGBRUSH lb{};
  ASSERT_EQ(GetObjectA(GetStockObject(NULL_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_NULL));
  SetLastError(kSentinel);
  EXPECT_EQ(GetStockObject(DC_BRUSH), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
  // An index that names no stock object gives null, just as the unimplemented DC_BRUSH does.
  EXPECT_EQ(GetStockObject(99), nullptr);
}

// The brush is held as a bare handle because the test deletes it itself; an owning wrapper would
// delete it a second time.
TEST(GdiObject, DeletedHandlesAreInvalid) {
  HGDIOBJ brush = CreateSolidBrush(kRed);
  ASSERT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  ASSERT_TRUE(DeleteObject(brush));
  SetLastError(kSentinel);
  EXPECT_EQ(GetObjectType(brush), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(DeleteObject(brush));
  // A fresh object never takes the old handle over.
  UniqueObject<HBRUSH> next(CreateSolidBrush(kBlue));
  EXPECT_NE(next.get(), brush);
}

TEST(GdiObject, ObjectTypesTellKindsApart) {
  UniqueObject<HPEN> pen(CreatePen(PS_SOLID, 1, kRed));
  UniqueObject<HBRUSH> brush(CreateSolidBrush(kRed));
  UniqueObject<HFONT> font(MakeFont(-12, "Arial"));
  UniqueObject<HBITMAP> bitmap(CreateBitmap(4, 4, 1, 32, nullptr));
  ScopedDc screen(nullptr);
  ScopedDc memory = ScopedDc::Memory();
  struct Row {
    const char* name;
    HGDIOBJ object;
    DWORD type;
  };
  const Row rows[] = {
      {"pen", pen.get(), OBJ_PEN},          {"brush", brush.get(), OBJ_BRUSH},
      {"font", font.get(), OBJ_FONT},       {"bitmap", bitmap.get(), OBJ_BITMAP},
      {"screen DC", screen.get(), OBJ_DC}, {"memory DC", memory.get(), OBJ_MEMDC},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GetObjectType(row.object), row.type);
  }
  // A DC is not an object SelectObject or DeleteObject takes.
  SetLastError(kSentinel);
  // The screen DC has a valid handle of its own, yet in the object's place it is refused as an
  // invalid handle.
  EXPECT_EQ(SelectObject(memory, screen.get()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(DeleteObject(memory.get()));
}

TEST(GdiObject, SelectObjectReturnsTheObjectItReplaces) {
  ScopedDc memory = ScopedDc::Memory();
  UniqueObject<HPEN> pen(CreatePen(PS_SOLID, 1, kRed));
  UniqueObject<HBRUSH> brush(CreateSolidBrush(kRed));
  UniqueObject<HFONT> font(MakeFont(-12, "Arial"));
  UniqueObject<HBITMAP> bitmap(CreateBitmap(4, 4, 1, 32, nullptr));
  struct Row {
    const char* name;
    HGDIOBJ object;
    HGDIOBJ initial;
  };
  // A null initial means the replaced object is not compared with a known handle. The default
  // bitmap is not a stock object, so its size and depth are checked after the loop instead.
  const Row rows[] = {
      {"pen", pen.get(), GetStockObject(BLACK_PEN)},
      {"brush", brush.get(), GetStockObject(WHITE_BRUSH)},
      {"font", font.get(), GetStockObject(SYSTEM_FONT)},
      {"bitmap", bitmap.get(), nullptr},  // the 1 x 1 monochrome default
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HGDIOBJ previous = SelectObject(memory, row.object);
    ASSERT_NE(previous, nullptr);
    if (row.initial != nullptr) {
      EXPECT_EQ(previous, row.initial);
    }
    // Putting the previous object back returns the one just tested. It also leaves the DC in its
    // starting state, which the next row and the wrappers that delete the objects rely on.
    EXPECT_EQ(SelectObject(memory, previous), row.object);
  }
  HGDIOBJ initialBitmap = GetCurrentObject(memory, OBJ_BITMAP);
  BITMAP bm{};
  ASSERT_EQ(GetObjectA(initialBitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
}

TEST(GdiObject, SelectedFontIsDeletedWhenItIsDeselected) {
  ScopedDc memory = ScopedDc::Memory();
  HFONT font = MakeFont(-30, "Arial");
  HGDIOBJ previous = SelectObject(memory, font);
  // Deleting a selected font succeeds but is put off: the handle stays valid for as long as the DC
  // uses it.
  EXPECT_TRUE(DeleteObject(font));
  // Still the DC's font: it measures as itself.
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(memory, &tm));
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 30);
  // Selecting another font completes the pending deletion, so the test needs no DeleteObject of
  // its own after this.
  SelectObject(memory, previous);
  EXPECT_EQ(GetObjectType(font), 0u);
}

// As with the font, the brush's deletion waits while it is selected. Here the end of the DC, not a
// new selection, releases it. Both handles are bare, since the test itself destroys them.
TEST(GdiObject, DeletingADcReleasesItsPendingObjects) {
  HDC memory = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(kRed);
  SelectObject(memory, brush);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  ASSERT_TRUE(DeleteDC(memory));
  EXPECT_EQ(GetObjectType(brush), 0u);
  EXPECT_EQ(GetObjectType(memory), 0u);
}

TEST(GdiObject, SelectedBitmapStaysUntilDeselected) {
  ScopedDc memory = ScopedDc::Memory();
  HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  // A bitmap differs from fonts and brushes: deletion is refused outright and nothing is left
  // pending. It must be deselected and then deleted again.
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
  SelectObject(memory, previous);
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiObject, BitmapGoesIntoOneMemoryDcAtATime) {
  ScopedDc first = ScopedDc::Memory();
  ScopedDc second = ScopedDc::Memory();
  ScopedDc screen(nullptr);
  UniqueObject<HBITMAP> bitmap(CreateBitmap(2, 2, 1, 32, nullptr));
  HGDIOBJ previous = SelectObject(first, bitmap.get());
  ASSERT_NE(previous, nullptr);
  SetLastError(kSentinel);
  EXPECT_EQ(SelectObject(second, bitmap.get()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // A screen DC takes no bitmap at all; only memory DCs do.
  EXPECT_EQ(SelectObject(screen, bitmap.get()), nullptr);
  SelectObject(first, previous);
  // The same call succeeds once the first DC has let go, so the earlier refusal came from that
  // selection and not from the bitmap or the second DC.
  EXPECT_NE(SelectObject(second, bitmap.get()), nullptr);
  // The bitmap's wrapper is destroyed before the DCs, and a bitmap still selected could not be
  // deleted.
  SelectObject(second, previous);
}

// GetObjectA with a sentinel-filled buffer and a guard byte after it.
struct BufferCase {
  const char* name;
  // The test of fixed-size descriptions also uses -2 for one byte less than the description, and
  // replaces it before the check runs.
  int size;      // offered to GetObjectA; -1: the exact description size
  bool asNull;   // a null buffer: the size query
  int expected;  // -1: the exact description size
  // Here too -1 stands for the exact description size.
  int written;   // bytes expected changed at the start of the buffer
};

// Replaces the negative placeholders with the description size, makes the call and checks its
// result. The 128-byte buffer is larger than any description tested, so there are guard bytes
// behind every one.
void CheckGetObject(HGDIOBJ object, int descriptionSize, const BufferCase& row) {
  SCOPED_TRACE(row.name);
  std::array<unsigned char, 128> buffer;
  buffer.fill(0xAB);
  const int size = row.size < 0 ? descriptionSize : row.size;
  const int expected = row.expected < 0 ? descriptionSize : row.expected;
  const int written = row.written < 0 ? descriptionSize : row.written;
  SetLastError(kSentinel);
  EXPECT_EQ(GetObjectA(object, size, row.asNull ? nullptr : buffer.data()), expected);
  // The last error must stay untouched in all these cases, even when a buffer is too small and the
  // call returns 0.
  EXPECT_EQ(GetLastError(), kSentinel);
  // Checks only the bytes that must not change; the written part is compared field by field in the
  // tests themselves.
  for (int i = written; i < static_cast<int>(buffer.size()); ++i) ASSERT_EQ(buffer[i], 0xAB) << "byte " << i;
}

TEST(GdiObject, GetObjectAOfFixedSizeDescriptionsNeedsRoomForThemAll) {
  constexpr BufferCase kRows[] = {
      {"size query", 0, true, -1, 0},
      {"exact fit", -1, false, -1, -1},
      {"larger buffer", 100, false, -1, -1},
      {"one byte short", -2, false, 0, 0},
      {"zero size", 0, false, 0, 0},
  };
  UniqueObject<HBRUSH> brush(CreateSolidBrush(kRed));
  UniqueObject<HPEN> pen(CreatePen(PS_DASH, 1, kBlue));
  UniqueObject<HBITMAP> bitmap(CreateBitmap(3, 5, 1, 32, nullptr));
  struct Object {
    const char* name;
    HGDIOBJ handle;
    int size;
  };
  const Object objects[] = {
      {"brush", brush.get(), sizeof(LOGBRUSH)},
      {"pen", pen.get(), sizeof(LOGPEN)},
      {"bitmap", bitmap.get(), sizeof(BITMAP)},
  };
  for (const Object& o : objects) {
    SCOPED_TRACE(o.name);
    // Rows are copied so that the size can be filled in for each object.
    for (BufferCase row : kRows) {
      // This must happen before CheckGetObject, which reads any negative size as the exact one.
      // For a 60-byte description the row would offer 59 bytes.
      if (row.size == -2) row.size = o.size - 1;
      CheckGetObject(o.handle, o.size, row);
    }
  }
  LOGBRUSH lb{};
  GetObjectA(brush.get(), sizeof lb, &lb);
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
  EXPECT_EQ(lb.lbColor, kRed);
  LOGPEN lp{};
  GetObjectA(pen.get(), sizeof lp, &lp);
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(lp.lopnColor, kBlue);
  BITMAP bm{};
  GetObjectA(bitmap.get(), sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmHeight, 5);
  // Three pixels of 32 bits take 3 * 4 = 12 bytes a row.
  EXPECT_EQ(bm.bmWidthBytes, 12);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmPlanes, 1);
}

// Unlike brushes, pens and bitmaps, a font's description may be cut short. The 28-byte row covers
// the five 4-byte numbers and eight single bytes before the face name; the name's 32 bytes make up
// the full 60.
TEST(GdiObject, GetObjectAOfAFontCopiesWhatFits) {
  constexpr BufferCase kRows[] = {
      {"size query", 0, true, 60, 0},
      {"exact fit", 60, false, 60, 60},
      {"larger buffer", 100, false, 60, 60},
      {"without the face name", 28, false, 28, 28},
      {"zero size", 0, false, 0, 0},
  };
  UniqueObject<HFONT> font(MakeFont(-13, "Arial", FW_BOLD));
  for (const BufferCase& row : kRows) CheckGetObject(font.get(), 60, row);
  LOGFONTA lf;
  // Filled with a nonzero byte, so the zeros found after the name must have been written by the
  // call.
  std::memset(&lf, 0xAB, sizeof lf);
  ASSERT_EQ(GetObjectA(font.get(), sizeof lf, &lf), 60);
  EXPECT_EQ(lf.lfHeight, -13);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  // The rest of the face field reads back as zeros.
  for (std::size_t i = 6; i < LF_FACESIZE; ++i) EXPECT_EQ(lf.lfFaceName[i], '\0') << i;
}

TEST(GdiObject, GetObjectAOfABadHandleFailsAndLeavesTheBuffer) {
  ScopedDc memory = ScopedDc::Memory();
  struct Row {
    const char* name;
    HGDIOBJ handle;
  };
  // One value is no handle at all, while the other is a live DC, which GetObjectA cannot describe.
  // Both fail with the same error.
  const Row rows[] = {{"garbage", reinterpret_cast<HGDIOBJ>(0x1234)}, {"a DC", memory.get()}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LOGFONTA lf;
    std::memset(&lf, 0xAB, sizeof lf);
    SetLastError(kSentinel);
    EXPECT_EQ(GetObjectA(row.handle, sizeof lf, &lf), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&lf)[0], 0xAB);
  }
}

// Repeated requests for one colour share a brush, so DeleteObject must leave it usable: it reports
// success, and the brush can still be described. An index outside the system colours gives null.
TEST(GdiObject, SystemColourBrushesFollowTheSystemColours) {
  HBRUSH info = GetSysColorBrush(COLOR_INFOBK);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(GetSysColorBrush(COLOR_INFOBK), info);
  EXPECT_NE(GetSysColorBrush(COLOR_BTNFACE), info);
  EXPECT_TRUE(DeleteObject(info));
  LOGBRUSH lb{};
  ASSERT_EQ(GetObjectA(info, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(GetSysColorBrush(-1), nullptr);
}

TEST(GdiObject, RestoreDcBringsBackSavedObjectsAndColours) {
  ScopedDc memory = ScopedDc::Memory();
  UniqueObject<HFONT> font(MakeFont(-20, "Arial"));
  SetTextColor(memory, kRed);
  // Level 1 holds red text, the opaque background mode and the DC's first font. The changes below
  // are what the restore has to undo.
  const int level = SaveDC(memory);
  EXPECT_EQ(level, 1);
  HGDIOBJ saved = SelectObject(memory, font.get());
  SetTextColor(memory, kBlue);
  SetBkMode(memory, TRANSPARENT);
  EXPECT_EQ(SaveDC(memory), 2);
  // A negative level counts back from the newest: with two saved, -2 is level 1. Restoring it
  // discards level 2 as well.
  ASSERT_TRUE(RestoreDC(memory, -2));
  EXPECT_EQ(GetTextColor(memory), kRed);
  EXPECT_EQ(GetBkMode(memory), OPAQUE);
  // The restore has also deselected the test's font, so its wrapper can delete it at once.
  EXPECT_EQ(GetCurrentObject(memory, OBJ_FONT), saved);
  // Both saved levels are gone now.
  EXPECT_FALSE(RestoreDC(memory, 1));
  EXPECT_FALSE(RestoreDC(memory, 0));
}

TEST(GdiObject, MapModesOtherThanTextAreNotImplemented) {
  ScopedDc memory = ScopedDc::Memory();
  // SetMapMode returns the previous mode, and 0 signals failure. A refused mode leaves the current
  // one in place.
  EXPECT_EQ(SetMapMode(memory, MM_TEXT), MM_TEXT);
  SetLastError(kSentinel);
  EXPECT_EQ(SetMapMode(memory, MM_LOMETRIC), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
  EXPECT_EQ(GetMapMode(memory), MM_TEXT);
}

// The memory DC must report the same values as the screen. The resolution rows take their expected
// values from GetSystemMetrics, so no screen size is assumed.
TEST(GdiObject, DeviceCapsDescribeA96DpiTrueColourScreen) {
  ScopedDc screen(nullptr);
  ScopedDc memory = ScopedDc::Memory();
  struct Row {
    const char* name;
    int index;
    int value;
  };
  const Row rows[] = {
      {"LOGPIXELSX", LOGPIXELSX, 96},
      {"LOGPIXELSY", LOGPIXELSY, 96},
      {"BITSPIXEL", BITSPIXEL, 32},
      {"PLANES", PLANES, 1},
      {"HORZRES", HORZRES, GetSystemMetrics(SM_CXSCREEN)},
      {"VERTRES", VERTRES, GetSystemMetrics(SM_CYSCREEN)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GetDeviceCaps(screen, row.index), row.value);
    EXPECT_EQ(GetDeviceCaps(memory, row.index), row.value);
  }
  // The font caption's arithmetic: 13 pixels at 96 per inch are 10 points.
  EXPECT_EQ(MulDiv(13, 72, GetDeviceCaps(screen, LOGPIXELSY)), 10);
}

// The product is formed in 64 bits before dividing: 2000000000 * 3 is beyond 32 bits, yet divided
// by 4 it gives 1500000000. Halves move away from zero, so 2.5 becomes 3 and -2.5 becomes -3. The
// result is -1 for a zero divisor and for a quotient too large for an int, such as 4000000000.
TEST(GdiObject, MulDivRoundsHalfAwayFromZero) {
  struct Row {
    const char* name;
    int number, numerator, denominator, expected;
  };
  constexpr Row kRows[] = {
      {"exact", 12, 72, 96, 9},
      {"half up", 5, 1, 2, 3},
      {"half down negative", -5, 1, 2, -3},
      {"below half", 4, 1, 3, 1},
      {"negative denominator", 5, 1, -2, -3},
      {"64-bit product", 2000000000, 3, 4, 1500000000},
      {"division by zero", 1, 1, 0, -1},
      {"overflow", 2000000000, 4, 2, -1},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(MulDiv(row.number, row.numerator, row.denominator), row.expected);
  }
}

}  // namespace
