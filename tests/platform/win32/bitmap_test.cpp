// Bitmaps: LoadBitmapA from the test program's RT_BITMAP resources, DIBs
// from untrusted bytes, CreateBitmap, and transfers between DCs.
#include "platform/win32/gdi_test_support.h"

#include "win32/internal/dib.h"
#include "win32/resource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace gdi_test;
using standin::internal::decode_dib;
using standin::internal::DecodedDib;
using standin::internal::DibStatus;

// A bitmap selected into its own memory DC for reading pixels.
class SelectedBitmap {
 public:
  // Takes ownership of the bitmap. The DC is created first because it is declared first, so it
  // exists when the body selects the bitmap.
  explicit SelectedBitmap(HBITMAP bitmap) : m_dc(ScopedDc::Memory()), m_bitmap(bitmap) {
    m_previous = SelectObject(m_dc, bitmap);
  }
  // A bitmap cannot be deleted while it is selected into a DC. The destructor body runs before the
  // members are destroyed, so the old object goes back first, then the bitmap is deleted, then the
  // DC is released.
  ~SelectedBitmap() { SelectObject(m_dc, m_previous); }
  // A copy would own the same bitmap and deselect it a second time.
  SelectedBitmap(const SelectedBitmap&) = delete;
  SelectedBitmap& operator=(const SelectedBitmap&) = delete;
  // Lets the object stand directly as the source or destination DC of a blit.
  operator HDC() const { return m_dc; }
  COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y); }
  BITMAP Info() const {
    BITMAP bm{};
    GetObjectA(m_bitmap.get(), sizeof bm, &bm);
    return bm;
  }

 private:
  ScopedDc m_dc;
  UniqueObject<HBITMAP> m_bitmap;
  // What the DC held before; it must go back in before the bitmap is deleted.
  HGDIOBJ m_previous = nullptr;
};

TEST(Bitmap, LoadBitmapReadsTheResourcesOfTheProgram) {
  struct Pixel {
    int x, y;
    COLORREF color;
  };
  struct Row {
    const char* name;
    int id;
    int width, height, bitsPixel;
    Pixel pixels[3];
  };
  // The coloured pictures load as 32 bits per pixel whatever depth they were stored in; the black
  // and white one stays at 1 bit. The three probes per row catch swapped colour channels and rows
  // read in the wrong order.
  const Row kRows[] = {
      // Bottom-up 24-bit rows of red and green.
      {"24 bits", 214, 2, 2, 32, {{0, 0, RGB(255, 0, 0)}, {1, 0, RGB(0, 255, 0)}, {1, 1, RGB(0, 255, 0)}}},
      // The status-bar pictures' format: 16 x 16 in 16 colours.
      {"4 bits", 301, 16, 16, 32, {{0, 0, RGB(0, 0, 0)}, {9, 0, RGB(255, 0, 0)}, {15, 15, RGB(0, 255, 255)}}},
      // Black and white: a monochrome bitmap, as Win32 makes of it.
      {"1 bit", 302, 9, 2, 1, {{0, 0, kBlack}, {1, 0, kWhite}, {8, 1, kWhite}}},
      {"8 bits top-down", 303, 3, 2, 32, {{0, 0, RGB(255, 0, 0)}, {2, 0, RGB(0, 0, 255)}, {0, 1, RGB(0, 0, 255)}}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    HBITMAP bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCEA(row.id));
    ASSERT_NE(bitmap, nullptr);
    // Owns the bitmap from here on, so it is deleted at the end of each round.
    SelectedBitmap selected(bitmap);
    const BITMAP bm = selected.Info();
    EXPECT_EQ(bm.bmWidth, row.width);
    EXPECT_EQ(bm.bmHeight, row.height);
    EXPECT_EQ(bm.bmBitsPixel, row.bitsPixel);
    for (const Pixel& p : row.pixels) EXPECT_EQ(selected.At(p.x, p.y), p.color) << p.x << "," << p.y;
  }
}

TEST(Bitmap, LoadBitmapOfAMissingResourceFails) {
  // A known value beforehand proves that the error code comes from this very call.
  SetLastError(kSentinel);
  EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(215)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

// A DIB in memory: an information header, a colour table and rows.
std::vector<std::uint8_t> MakeDib(int width, int height, int bitCount, std::uint32_t compression, int colors,
                                  std::size_t bitsBytes) {
  // A 40-byte header, 4 bytes per colour, then the rows, all zero at first. For example, 2 x 2 at
  // 24 bits takes 6 bytes a row, padded to 8, so 16 bytes of rows and 56 in total.
  std::vector<std::uint8_t> dib(40 + static_cast<std::size_t>(colors) * 4 + bitsBytes, 0);
  // Copies bytes instead of writing through a cast pointer, so no alignment is assumed. The value
  // lands in the host's byte order, which has to be little-endian to match the DIB format.
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(dib.data() + at, &v, 4); };
  auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(dib.data() + at, &v, 2); };
  // The offsets are those of BITMAPINFOHEADER: size, width, height, planes, bit count, compression
  // and, at 32, the number of colours used. The fields not written stay zero.
  put32(0, 40);
  put32(4, static_cast<std::uint32_t>(width));
  // A positive height means the rows are stored bottom-up.
  put32(8, static_cast<std::uint32_t>(height));
  put16(12, 1);
  put16(14, static_cast<std::uint16_t>(bitCount));
  put32(16, compression);
  put32(32, static_cast<std::uint32_t>(colors));
  return dib;
}

// Each row is a whole DIB or a damaged one with the status it must give. Most of them differ from
// the valid first row in one respect, so that a failure points to one check.
TEST(Bitmap, MalformedDibsAreRefusedWithoutReadingPastThem) {
  struct Row {
    const char* name;
    std::vector<std::uint8_t> data;
    DibStatus status;
  };
  std::vector<std::uint8_t> wrongHeader = MakeDib(2, 2, 24, 0, 0, 16);
  wrongHeader[0] = 20;  // no such header size
  std::vector<std::uint8_t> twoPlanes = MakeDib(2, 2, 24, 0, 0, 16);
  // Complete, this is 40 + 1024 + 8 = 1072 bytes. Cut to 200, only 160 bytes of the colour table
  // remain, which is 40 of its 256 entries.
  std::vector<std::uint8_t> shortPalette = MakeDib(2, 2, 8, 0, 256, 8);
  shortPalette.resize(200);
  twoPlanes[12] = 2;
  // The fitting 2 x 2 picture needs exactly 16 bytes of rows, so 15 must fail. A depth of 1 bit
  // has two colours, so three are refused. The huge picture needs 2^17 bytes a row for 2^20 rows,
  // that is 2^37 bytes, a product that 32-bit arithmetic would lose.
  const Row rows[] = {
      {"fits", MakeDib(2, 2, 24, 0, 0, 16), DibStatus::kOk},
      {"rows cut short", MakeDib(2, 2, 24, 0, 0, 15), DibStatus::kMalformed},
      {"palette cut short", shortPalette, DibStatus::kMalformed},
      {"more colours than the depth has", MakeDib(2, 2, 1, 0, 3, 8), DibStatus::kMalformed},
      {"header only", std::vector<std::uint8_t>(MakeDib(2, 2, 24, 0, 0, 0)), DibStatus::kMalformed},
      {"shorter than a header", std::vector<std::uint8_t>(8, 0), DibStatus::kMalformed},
      {"unknown header", wrongHeader, DibStatus::kMalformed},
      {"two planes", twoPlanes, DibStatus::kMalformed},
      {"zero width", MakeDib(0, 2, 24, 0, 0, 16), DibStatus::kMalformed},
      {"huge", MakeDib(1 << 20, 1 << 20, 1, 0, 2, 64), DibStatus::kMalformed},
      {"no such depth", MakeDib(2, 2, 7, 0, 0, 16), DibStatus::kMalformed},
      {"run-length encoded", MakeDib(2, 2, 8, 1, 2, 16), DibStatus::kUnsupported},
      {"unknown compression", MakeDib(2, 2, 24, 9, 0, 16), DibStatus::kMalformed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A copy of exactly the bytes, so that AddressSanitizer sees any read
    // beyond them.
    std::vector<std::uint8_t> exact(row.data);
    DecodedDib dib;
    // An unlikely width that shows whether a refused DIB still changed the output.
    dib.width = -7;
    EXPECT_EQ(decode_dib(exact.data(), exact.size(), &dib), row.status);
    if (row.status != DibStatus::kOk) {
      EXPECT_EQ(dib.width, -7) << "untouched on failure";
    }
  }
}

TEST(Bitmap, DibBitfieldsAndSixteenBitPixelsDecode) {
  // 16 bits 5-6-5 with explicit masks after the header.
  std::vector<std::uint8_t> dib = MakeDib(2, 1, 16, 3, 0, 12 + 4);
  // The masks for red, green and blue, in that order. They follow the 40-byte header, so the
  // pixels start at 40 + 12 = 52.
  const std::uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
  std::memcpy(dib.data() + 40, masks, 12);
  // 0x07FF is 0x07E0 | 0x001F, every green and blue bit set.
  const std::uint16_t pixels[2] = {0xF800, 0x07FF};  // red; green and blue
  std::memcpy(dib.data() + 52, pixels, 4);
  DecodedDib out;
  ASSERT_EQ(decode_dib(dib.data(), dib.size(), &out), DibStatus::kOk);
  // Decoded pixels are 0x00RRGGBB, the reverse of a COLORREF, which keeps red in the low byte.
  // Full 5-bit and 6-bit channels widen to 0xFF.
  EXPECT_EQ(out.pixels[0], 0x00FF0000u);
  EXPECT_EQ(out.pixels[1], 0x0000FFFFu);
}

TEST(Bitmap, CreateBitmapTakesWordAlignedRows) {
  // 1 bit per pixel, 10 pixels wide: two words a row.
  const std::uint8_t bits[] = {0xA0, 0x40, 0xFF, 0xC0};
  SelectedBitmap mono(CreateBitmap(10, 2, 1, 1, bits));
  // Ten bits round up to one 16-bit word, hence 2 bytes a row.
  EXPECT_EQ(mono.Info().bmWidthBytes, 2);
  // The highest bit is the leftmost pixel. The first row is A0 40, or 10100000 01000000, so pixels
  // 0, 2 and 9 are set and white.
  EXPECT_EQ(mono.At(0, 0), kWhite);
  EXPECT_EQ(mono.At(1, 0), kBlack);
  EXPECT_EQ(mono.At(9, 0), kWhite);
  EXPECT_EQ(mono.At(9, 1), kWhite);
  const std::uint8_t colour[] = {0, 0, 255, 0, 0, 255, 0, 0};  // red, green as B, G, R, X
  SelectedBitmap rgb(CreateBitmap(2, 1, 1, 32, colour));
  EXPECT_EQ(rgb.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(rgb.At(1, 0), RGB(0, 255, 0));
}

TEST(Bitmap, CreateBitmapRefusesWhatItCannotHold) {
  struct Row {
    const char* name;
    int width, height;
    UINT planes, bits;
    DWORD error;
  };
  // 65536 x 65536 is 2^32 pixels, one more than a 32-bit count can hold. The last two rows are
  // well-formed requests for formats that are not implemented, and so give a different error.
  constexpr Row kRows[] = {
      {"negative width", -1, 2, 1, 32, ERROR_INVALID_PARAMETER},
      {"too many pixels", 1 << 16, 1 << 16, 1, 32, ERROR_INVALID_PARAMETER},
      {"eight bits", 2, 2, 1, 8, ERROR_CALL_NOT_IMPLEMENTED},
      {"planes", 2, 2, 4, 1, ERROR_CALL_NOT_IMPLEMENTED},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    SetLastError(kSentinel);
    EXPECT_EQ(CreateBitmap(row.width, row.height, row.planes, row.bits, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), row.error);
  }
  // An empty bitmap is the 1 x 1 monochrome stock bitmap.
  HBITMAP empty = CreateBitmap(0, 0, 1, 32, nullptr);
  BITMAP bm{};
  // On success GetObjectA returns the number of bytes it stored.
  ASSERT_EQ(GetObjectA(empty, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  // The 32 bits asked for are ignored when the size is empty.
  EXPECT_EQ(bm.bmBitsPixel, 1);
}

TEST(Bitmap, CompatibleBitmapsFollowTheDc) {
  ScopedDc screen(nullptr);
  ScopedDc memory = ScopedDc::Memory();
  struct Row {
    const char* name;
    HDC dc;
    int bitsPixel;
  };
  // A fresh memory DC holds a monochrome bitmap, so what is made compatible with it is monochrome
  // too. For a coloured bitmap, pass a screen or window DC.
  const Row rows[] = {{"screen", screen.get(), 32}, {"fresh memory DC", memory.get(), 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UniqueObject<HBITMAP> bitmap(CreateCompatibleBitmap(row.dc, 4, 4));
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(bitmap.get(), sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, row.bitsPixel);
  }
}

class BlitTest : public GdiWindowTest {};

TEST_F(BlitTest, BitBltCopiesABitmapIntoTheWindow) {
  HWND hwnd = CreateShown(RECT{0, 0, 40, 40});
  SelectedBitmap picture(LoadBitmapA(nullptr, MAKEINTRESOURCEA(301)));
  ScopedDc dc(hwnd);
  // The target covers 30 to 45 in both directions, but the client area ends at 39, so 10 x 10 of
  // the 16 x 16 pixels arrive.
  ASSERT_TRUE(BitBlt(dc, 30, 30, 16, 16, picture, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(dc, 30 + 9, 30), RGB(255, 0, 0));
  // The last visible pixel: 39 - 30 = 9 on both axes of the source.
  EXPECT_EQ(GetPixel(dc, 39, 39), picture.At(9, 9));
  // Clipped at the client's edge; the rest of the window is untouched.
  EXPECT_EQ(CountPixels(hwnd, RECT{0, 0, 40, 30}, IsNot(kWhite)), 0);
  EXPECT_EQ(CountPixels(hwnd, RECT{0, 30, 30, 40}, IsNot(kWhite)), 0);
}

TEST_F(BlitTest, MonochromeSourcesTakeTheDestinationColours) {
  HWND hwnd = CreateShown(RECT{0, 0, 20, 20});
  SelectedBitmap mono(LoadBitmapA(nullptr, MAKEINTRESOURCEA(302)));
  ScopedDc dc(hwnd);
  // The colours are read from the destination DC, so they are set there and not on the DC of the
  // picture.
  SetTextColor(dc, kRed);
  SetBkColor(dc, kBlue);
  ASSERT_TRUE(BitBlt(dc, 0, 0, 9, 2, mono, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(dc, 0, 0), kRed);   // black bits: the text colour
  EXPECT_EQ(GetPixel(dc, 1, 0), kBlue);  // white bits: the background colour
}

TEST_F(BlitTest, StretchBltScalesAndMirrors) {
  HWND hwnd = CreateShown(RECT{0, 0, 20, 20});
  SelectedBitmap picture(LoadBitmapA(nullptr, MAKEINTRESOURCEA(214)));
  ScopedDc dc(hwnd);
  // Scaling 2 x 2 to 8 x 8 turns each source pixel into a 4 x 4 block, so the left column ends at
  // x = 3 and the right one starts at x = 4.
  ASSERT_TRUE(StretchBlt(dc, 0, 0, 8, 8, picture, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(GetPixel(dc, 3, 7), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 4, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 7, 7), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 8, 8), kWhite);
  // A negative width mirrors left and right.
  // The source runs from x = 2 back to 0.
  ASSERT_TRUE(StretchBlt(dc, 10, 0, 2, 2, picture, 2, 0, -2, 2, SRCCOPY));
  // Target x = 10 takes source x = 1 and target x = 11 takes source x = 0, so green and red change
  // places.
  EXPECT_EQ(GetPixel(dc, 10, 1), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 11, 1), RGB(255, 0, 0));
}

TEST_F(BlitTest, RasterOperationsCombinePatternSourceAndDestination) {
  HWND hwnd = CreateShown(RECT{0, 0, 10, 10});
  ScopedDc dc(hwnd);
  UniqueObject<HBRUSH> brush(CreateSolidBrush(kRed));
  // The old brush is kept so that the new one can be deselected before it is deleted.
  HGDIOBJ old = SelectObject(dc, brush.get());
  struct Row {
    const char* name;
    DWORD rop;
    COLORREF expected;  // on white
  };
  constexpr Row kRows[] = {
      {"PATCOPY", PATCOPY, kRed},
      {"BLACKNESS", BLACKNESS, kBlack},
      {"DSTINVERT", DSTINVERT, kBlack},
      {"WHITENESS", WHITENESS, kWhite},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const RECT all{0, 0, 10, 10};
    // Each round starts from white. Otherwise DSTINVERT would meet the black left by BLACKNESS and
    // give white.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // These operations read no source, so a null source DC is accepted.
    ASSERT_TRUE(BitBlt(dc, 2, 2, 3, 3, nullptr, 0, 0, row.rop));
    EXPECT_EQ(GetPixel(dc, 3, 3), row.expected);
    EXPECT_EQ(GetPixel(dc, 6, 6), kWhite);
  }
  // An operation that reads a source needs one.
  SetLastError(kSentinel);
  EXPECT_FALSE(BitBlt(dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // The brush is declared after the DC and so is destroyed before it; it must be out of the DC by
  // then.
  SelectObject(dc, old);
}

TEST_F(BlitTest, OverlappingCopyWithinOneBitmapReadsTheOldPixels) {
  SelectedBitmap picture(LoadBitmapA(nullptr, MAKEINTRESOURCEA(303)));
  // Shift the top row one pixel right onto itself.
  ASSERT_TRUE(BitBlt(picture, 1, 0, 2, 1, picture, 0, 0, SRCCOPY));
  EXPECT_EQ(picture.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(picture.At(1, 0), RGB(255, 0, 0));
  EXPECT_EQ(picture.At(2, 0), RGB(0, 255, 0));
}

}  // namespace
