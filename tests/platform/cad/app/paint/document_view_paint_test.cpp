// The document window on the screen: it paints its drawing when shown, an
// invalidated part is repainted and nothing else, WM_SETREDRAW holds the
// picture until redrawing resumes, zoom and pan repaint, and the screen
// written as a PNG reads back as the screen.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cad/app/view_coordinates.h"
#include "cad/db/entities/entity.h"
#include "cad/support/drawing_builder.h"
#include "platform/cad/app/host_test_support.h"
#include "win32/message.h"
#include "win32/screen_capture.h"
#include "win32/update.h"

namespace standin::testing {
namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;

class DocumentViewPaint : public HostTest {
 protected:
  // A view of 400 x 200 pixels showing (50, 50) at its centre, half a unit
  // a pixel, with a red line along y = 50 from x = 0 to 100: pixels 100 to
  // 300 of row 100.
  void SetUp() override {
    HostTest::SetUp();
    auto database = std::make_unique<AcDbDatabase>();
    DrawingBuilder builder(*database);
    m_line = builder.with({.colorIndex = 1}).line({0, 50, 0}, {100, 50, 0});
    m_doc = openDocument(std::move(database), "Paint.dxf");
    ASSERT_NE(m_doc, nullptr);
    MoveWindow(m_doc->frameWindow(), 0, 0, 400, 200, TRUE);
    ASSERT_EQ(ClientRectOf(m_doc->viewWindow()), (RECT{0, 0, 400, 200}));
    ASSERT_TRUE(m_doc->setView({50.0, 50.0, 100.0}));
    RunPendingMessages();
  }

  // The view's client pixel (x, y) as the screen shows it.
  std::uint32_t Shown(int x, int y) const {
    POINT p{x, y};
    ClientToScreen(m_doc->viewWindow(), &p);
    const ScreenPicture screen = CaptureScreen();
    return screen.pixels[static_cast<std::size_t>(p.y) * screen.width + p.x];
  }

  void Recolour(int index) {
    AcDbEntity* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, m_line, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(line->setColorIndex(static_cast<Adesk::UInt16>(index)), Acad::eOk);
    line->close();
  }

  HostDocument* m_doc = nullptr;
  AcDbObjectId m_line;
};

TEST_F(DocumentViewPaint, ShowsItsDrawingOnTheBlackBackground) {
  EXPECT_EQ(Shown(200, 100), kRed);
  EXPECT_EQ(Shown(101, 100), kRed);
  EXPECT_EQ(Shown(299, 100), kRed);
  EXPECT_EQ(Shown(90, 100), kBlack);
  EXPECT_EQ(Shown(200, 50), kBlack);
  // Nothing waits to be painted any more.
  EXPECT_FALSE(GetUpdateRect(m_doc->viewWindow(), nullptr, FALSE));
}

TEST_F(DocumentViewPaint, AChangeToTheDrawingRepaintsTheView) {
  Recolour(3);
  RunPendingMessages();
  EXPECT_EQ(Shown(200, 100), kGreen);
  // Erased: gone from the screen.
  AcDbEntity* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, m_line, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(line->erase(), Acad::eOk);
  line->close();
  RunPendingMessages();
  EXPECT_EQ(Shown(200, 100), kBlack);
}

TEST_F(DocumentViewPaint, OnlyTheInvalidatedPartIsRepainted) {
  Recolour(3);
  // The change asked for the whole view; this test asks for half of it.
  ValidateRect(m_doc->viewWindow(), nullptr);
  const RECT left{0, 0, 200, 200};
  InvalidateRect(m_doc->viewWindow(), &left, FALSE);
  RunPendingMessages();
  EXPECT_EQ(Shown(150, 100), kGreen);
  EXPECT_EQ(Shown(199, 100), kGreen);
  // The right half was not asked for: it shows what it showed.
  EXPECT_EQ(Shown(201, 100), kRed);
  EXPECT_EQ(Shown(250, 100), kRed);
}

TEST_F(DocumentViewPaint, SuspendedRedrawKeepsThePictureUntilRedrawingResumes) {
  HWND view = m_doc->viewWindow();
  SendMessageA(view, WM_SETREDRAW, FALSE, 0);
  // Moving the drawing 50 units to the right would put the line's start at
  // pixel 200.
  ASSERT_TRUE(pan(m_doc, 50.0, 0.0));
  Recolour(3);
  InvalidateRect(view, nullptr, FALSE);
  RunPendingMessages();
  EXPECT_EQ(Shown(150, 100), kRed);
  SendMessageA(view, WM_SETREDRAW, TRUE, 0);
  RunPendingMessages();
  // Resuming paints nothing by itself; the next invalidation does.
  EXPECT_EQ(Shown(150, 100), kRed);
  InvalidateRect(view, nullptr, FALSE);
  RunPendingMessages();
  EXPECT_EQ(Shown(150, 100), kBlack);
  EXPECT_EQ(Shown(250, 100), kGreen);
}

TEST_F(DocumentViewPaint, ZoomAndPanRepaintTheView) {
  struct Row {
    const char* name;
    bool (*change)(HostDocument*);
    POINT lit, dark;
  };
  const Row rows[] = {
      // Twice as large about the centre: the line runs across the view.
      {"zoom in", [](HostDocument* d) { return zoomScale(d, 2.0); }, {20, 100}, {200, 60}},
      // The drawing 20 units up: the line 40 pixels higher.
      {"pan up", [](HostDocument* d) { return pan(d, 0.0, 20.0); }, {200, 60}, {200, 100}},
      // A window half as high: the line reaches the view's left edge.
      {"zoom window", [](HostDocument* d) { return zoomWindow(d, {25, 25}, {75, 75}); }, {20, 100}, {200, 60}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(m_doc->setView({50.0, 50.0, 100.0}));
    RunPendingMessages();
    ASSERT_TRUE(row.change(m_doc));
    RunPendingMessages();
    EXPECT_EQ(Shown(row.lit.x, row.lit.y), kRed);
    EXPECT_EQ(Shown(row.dark.x, row.dark.y), kBlack);
  }
}

// The PNG read back through libpng, as 0x00RRGGBB pixels.
bool ReadPng(const std::string& path, ScreenPicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return false;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i)
    picture.pixels[i] = (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
  return true;
}

TEST_F(DocumentViewPaint, TheScreenWrittenAsPngReadsBackAsTheScreen) {
  const std::string path = ::testing::TempDir() + "/document_view_screen.png";
  std::remove(path.c_str());
  ASSERT_TRUE(CaptureScreenPng(path.c_str()));
  const ScreenPicture screen = CaptureScreen();
  ScreenPicture read;
  ASSERT_TRUE(ReadPng(path, read));
  EXPECT_EQ(read.width, screen.width);
  EXPECT_EQ(read.height, screen.height);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < std::min(read.pixels.size(), screen.pixels.size()); ++i)
    differing += read.pixels[i] != screen.pixels[i] ? 1 : 0;
  EXPECT_EQ(differing, 0u);
  // The drawing is in it.
  POINT p{200, 100};
  ClientToScreen(m_doc->viewWindow(), &p);
  EXPECT_EQ(read.pixels[static_cast<std::size_t>(p.y) * read.width + p.x], kRed);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace standin::testing
