// Pictures from the built host program: #shot writes the screen as the
// user sees it, --inspect --pictures one picture of the popup over the
// drawing per described entity; each PNG is read back through libpng.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "survey_picture.h"
#include "win32/system_metrics.h"

namespace cadhost {
namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
  int Count(std::uint32_t pixel) const {
    int n = 0;
    for (std::uint32_t p : pixels) n += p == pixel ? 1 : 0;
    return n;
  }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

bool ReadPng(const std::string& path, Picture& picture) {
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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Quoted(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The popup's tooltip background and the drawing's, and the courtyard's
// red walls.
constexpr std::uint32_t kPopupBackground = 0xFFFFE1;
constexpr std::uint32_t kDrawingBackground = 0x000000;
constexpr std::uint32_t kWalls = 0xFF0000;

class HostPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cadhost-pictures-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  int Run(const std::vector<std::string>& args) {
    std::string command = Quoted(CADHOST_PATH) + " --profile " + Quoted(m_folder + "/profile");
    for (const std::string& arg : args) command += " " + Quoted(arg);
    command += " </dev/null >" + Quoted(m_folder + "/out") + " 2>" + Quoted(m_folder + "/err");
    const int raw = std::system(command.c_str());
    m_out = ReadFile(m_folder + "/out");
    m_err = ReadFile(m_folder + "/err");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  int RunScript(const std::string& script) {
    std::ofstream(m_folder + "/script.txt") << script;
    return Run({"--arxload", VISTAMERE_16_PATH, "--script", m_folder + "/script.txt", Courtyard()});
  }
  static std::string Courtyard() { return std::string(CADHOST_SOURCE_DIR) + "/examples/courtyard.dxf"; }

  std::string m_folder, m_out, m_err;
};

TEST_F(HostPictures, ShotWritesTheScreenWithTheDrawingAndThePopupWhenShown) {
  const std::string before = m_folder + "/new/folder/before.png", shown = m_folder + "/shown.png";
  ASSERT_EQ(RunScript("#zoom extents\n#shot " + before + "\n#at 23 14\n#wait 600\n#popup\n#shot " + shown + "\n"), 0)
      << m_err;
  Picture first, second;
  ASSERT_TRUE(ReadPng(before, first)) << "the missing folders are made";
  ASSERT_TRUE(ReadPng(shown, second));
  for (const Picture* p : {&first, &second}) {
    EXPECT_EQ(p->width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(p->height, GetSystemMetrics(SM_CYSCREEN));
    // The drawing: its black background and its red walls.
    EXPECT_GT(p->Count(kDrawingBackground), p->width * p->height / 4);
    EXPECT_GT(p->Count(kWalls), 500);
  }
  EXPECT_EQ(first.Count(kPopupBackground), 0);
  // The popup, where #popup says it is, inside its border.
  int x = 0, y = 0, w = 0, h = 0;
  const std::size_t at = m_out.find("scope: shown ");
  ASSERT_NE(at, std::string::npos) << m_out;
  std::istringstream(m_out.substr(at + 13)) >> x >> y >> w >> h;
  ASSERT_GT(w, 2);
  EXPECT_EQ(second.At(x + 1, y + 1), kPopupBackground);
  EXPECT_EQ(second.At(x + w - 2, y + h - 2), kPopupBackground);
  // Its text is dark on it.
  int dark = 0;
  for (int py = y + 1; py < y + h - 1; ++py)
    for (int px = x + 1; px < x + w - 1; ++px) dark += second.At(px, py) == 0x000000 ? 1 : 0;
  EXPECT_GT(dark, 100);
}

TEST_F(HostPictures, AShotThatCannotBeWrittenEndsTheScriptWithTheReason) {
  std::ofstream(m_folder + "/file") << "not a folder";
  EXPECT_NE(RunScript("#shot " + m_folder + "/file/screen.png\n#echo after\n"), 0);
  EXPECT_NE(m_err.find("#shot " + m_folder + "/file/screen.png: the picture could not be written"), std::string::npos)
      << m_err;
  EXPECT_EQ(m_out.find("after"), std::string::npos);
}

TEST_F(HostPictures, InspectPicturesShowEachPopupOverTheDrawingWithTheCursor) {
  const std::string folder = m_folder + "/pictures";
  ASSERT_EQ(Run({"--inspect", Courtyard(), "--pictures", folder}), 0) << m_err;
  std::istringstream lines(m_out);
  int pictured = 0;
  for (std::string line; std::getline(lines, line);) {
    SCOPED_TRACE(line);
    const std::size_t at = line.find("\"picture\": \"");
    // A picture exactly when the popup showed.
    ASSERT_EQ(at != std::string::npos, line.find("\"popup\": null") == std::string::npos);
    if (at == std::string::npos) continue;
    const std::string name = line.substr(at + 12, line.find('"', at + 12) - at - 12);
    Picture p;
    ASSERT_TRUE(ReadPng(folder + "/" + name, p));
    ++pictured;
    // Cut around the popup and the cursor, smaller than the screen.
    EXPECT_LT(p.width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_GT(p.Count(kPopupBackground), 2000);
    EXPECT_GT(p.Count(kDrawingBackground), 2000);
    // The arrow: its white inside.
    EXPECT_GT(p.Count(0xFFFFFF), 20);
  }
  EXPECT_GE(pictured, 8);
}

TEST_F(HostPictures, PicturesGoWithInspectOnly) {
  EXPECT_EQ(Run({"--pictures", m_folder, Courtyard()}), 2);
  EXPECT_NE(m_err.find("--pictures goes with --inspect"), std::string::npos) << m_err;
}

TEST(SurveyPictureName, NamesThePlaceHandleAndTypeAndDropsWhatAFileNameCannotHold) {
  EXPECT_EQ(SurveyPictureName(3, "8A", "LINE"), "003-8A-LINE.png");
  EXPECT_EQ(SurveyPictureName(1234, "1F", "AEC_WALL"), "1234-1F-AEC_WALL.png");
  EXPECT_EQ(SurveyPictureName(7, "../x", "A/B C"), "007-x-ABC.png");
}

}  // namespace
}  // namespace cadhost
