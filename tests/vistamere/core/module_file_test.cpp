// The module file functions and the module record, on the platform library
// the test program has loaded, and on memory that holds no image.
#include "core/module_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace vistamere {
namespace {

// Runs the path functions and ModuleRecord against a real shared library and against plain static
// buffers. SetUp loads the library from the build directory before each test and TearDown drops
// that reference, so m_module is valid for the whole test body. The handle is expected to equal
// the image's base address, which lets a test read ELF header fields through it and compare
// addresses directly.
class ModuleFileTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* buildDir = std::getenv("VISTAMERE_BUILD_DIR");
    ASSERT_NE(buildDir, nullptr);
    m_path = std::string(buildDir) + "/lib/libplatform_win32.so";
    m_module = LoadLibraryA(m_path.c_str());
    ASSERT_NE(m_module, nullptr);
  }
  void TearDown() override {
    // TearDown runs even when an ASSERT in SetUp has failed, so the handle can still be null here.
    if (m_module != nullptr) FreeLibrary(m_module);
  }

  std::string m_path;
  HMODULE m_module = nullptr;
};

TEST_F(ModuleFileTest, PathFolderAndNameOfALoadedModule) {
  const char* full = ModuleFullPath(m_module);
  ASSERT_NE(full, nullptr);
  EXPECT_TRUE(std::filesystem::equivalent(full, m_path)) << full;

  // Copied before the next call, so the comparison does not depend on how long the returned
  // pointer stays valid.
  const std::string fullCopy = full;
  const char* folder = ModuleDirectory(m_module);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(std::string(folder), fullCopy.substr(0, fullCopy.rfind('/') + 1));

  const char* name = ModuleFileName(m_module);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "libplatform_win32.so");
}

TEST_F(ModuleFileTest, UnknownModuleHasNoPath) {
  static BYTE notAModule[64];
  const HMODULE unknown = reinterpret_cast<HMODULE>(notAModule);
  EXPECT_EQ(ModuleFullPath(unknown), nullptr);
  EXPECT_EQ(ModuleDirectory(unknown), nullptr);
  EXPECT_EQ(ModuleFileName(unknown), nullptr);
}

TEST_F(ModuleFileTest, RecordPinsTheModuleAndFindsItsProgramHeaders) {
  const BYTE* image = reinterpret_cast<const BYTE*>(m_module);
  std::uint64_t tableOffset = 0;
  // In a 64-bit ELF header the eight bytes at offset 32 hold the offset of the program header
  // table, which gives the expected address independently of ModuleRecord.
  std::memcpy(&tableOffset, image + 32, sizeof tableOffset);

  ModuleRecord record(m_module);
  EXPECT_EQ(record.Module(), m_module);
  EXPECT_EQ(record.LoadAddress(), image);
  EXPECT_TRUE(record.IsPinned());
  EXPECT_EQ(record.Headers(), image + tableOffset);

  // The low two bits mark a data-file handle; the image is the same.
  const HMODULE marked =
      reinterpret_cast<HMODULE>(reinterpret_cast<ULONG_PTR>(m_module) | ULONG_PTR{1});
  ModuleRecord markedRecord(marked);
  EXPECT_EQ(markedRecord.LoadAddress(), image);
  EXPECT_EQ(markedRecord.Headers(), image + tableOffset);
}

TEST_F(ModuleFileTest, RecordRejectsMemoryWithoutAnElfImage) {
  struct Case {
    const char* name;
    const char* bytes;
    size_t size;
  };
  // 64-bit ELF headers whose program header table is wrong, and a PE start.
  constexpr Case kCases[] = {
      {"PE image start", "MZ\x90\x00", 4},
      {"32-bit ELF",
       "\x7f"
       "ELF\x01",
       5},
      {"no program headers",
       "\x7f"
       "ELF\x02",
       5},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    alignas(16) static BYTE memory[4096];
    // The static buffer keeps the previous row's bytes, so it is cleared first. In the last row
    // the zeros also leave the program header offset and count at 0.
    std::memset(memory, 0, sizeof memory);
    std::memcpy(memory, row.bytes, row.size);
    ModuleRecord record(reinterpret_cast<HMODULE>(memory));
    EXPECT_EQ(record.LoadAddress(), memory);
    EXPECT_EQ(record.Headers(), nullptr);
    EXPECT_FALSE(record.IsPinned());
  }
}

}  // namespace
}  // namespace vistamere
