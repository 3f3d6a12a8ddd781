// Finding and reading resources: kinds, names, languages, data files, and
// the failures of each lookup.
#include "win32/resource.h"

#include "platform/win32/test_support.h"
#include "win32/last_error.h"
#include "win32/module.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

using win32_test::kUntouchedError;
using win32_test::UiLanguageScope;

// Looks resources up in the test program itself, through a null module, and in a fixture module
// loaded either normally or as a data file. DataOf follows the usual path from a found resource
// through LoadResource and LockResource to its bytes. Tests that check errors first set the last
// error to kUntouchedError, which shows whether a call changed it.
std::string DataOf(HMODULE module, HRSRC resource) {
  const void* data = LockResource(LoadResource(module, resource));
  // The length comes from SizeofResource because resource data need not end in a zero.
  return data ? std::string(static_cast<const char*>(data), SizeofResource(module, resource)) : std::string("<none>");
}

// Copies the bytes because resource data may not be aligned for a 32-bit read.
std::uint32_t Read32(const void* data, std::size_t offset) {
  std::uint32_t value;
  std::memcpy(&value, static_cast<const char*>(data) + offset, sizeof value);
  return value;
}

TEST(Resource, BitmapIsStoredAsTheDibWithoutItsFileHeader) {
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(214), RT_BITMAP);
  ASSERT_NE(found, nullptr);
  const void* dib = LockResource(LoadResource(nullptr, found));
  ASSERT_NE(dib, nullptr);
  // BITMAPINFOHEADER: size 40, width 2, height 2; then two rows of 8 bytes.
  EXPECT_EQ(SizeofResource(nullptr, found), 40u + 16u);
  // With the file header left in, the data would start with the letters "BM" instead of this size.
  EXPECT_EQ(Read32(dib, 0), 40u);
  EXPECT_EQ(Read32(dib, 4), 2u);
  EXPECT_EQ(Read32(dib, 8), 2u);
}

TEST(Resource, TypesAndNamesMatchByIdNumberStringOrAnyCase) {
  struct Case {
    const char* name;
    LPCSTR type;
    LPCSTR resource;
  };
  // "#101" is the string spelling of integer id 101, so all three rows must reach the same
  // resource.
  const Case kCases[] = {
      {"integer name", "REGISTRY", MAKEINTRESOURCEA(101)},
      {"number string", "REGISTRY", "#101"},
      {"type in lower case", "registry", MAKEINTRESOURCEA(101)},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    // FindResourceA takes the name before the type; FindResourceExA, used below, takes the type
    // first.
    HRSRC found = FindResourceA(nullptr, row.resource, row.type);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(DataOf(nullptr, found), "HKCR\n{\n}\n");
  }
}

TEST(Resource, LanguageFollowsTheUiLanguageUnlessOneIsNamed) {
  struct Case {
    const char* name;
    LANGID uiLanguage;
    WORD requested;
    const char* data;  // nullptr: not found
    DWORD error;
  };
  // A requested language of 0 follows the UI language. A named one overrides it and has no
  // fallback: 1031 fails although the resource exists in 1033 and 2052.
  const Case kCases[] = {
      {"english UI", 1033, 0, "hello", kUntouchedError},
      {"chinese UI", 2052, 0, "你好", kUntouchedError},
      {"chinese asked for under an english UI", 1033, 2052, "你好", kUntouchedError},
      {"english asked for under a chinese UI", 2052, 1033, "hello", kUntouchedError},
      {"a language the module lacks", 1033, 1031, nullptr, ERROR_RESOURCE_LANG_NOT_FOUND},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    // Declared inside the loop so that its lifetime ends with the row.
    UiLanguageScope language(row.uiLanguage);
    SetLastError(kUntouchedError);
    HRSRC found = FindResourceExA(nullptr, "NOTE", "Greeting", row.requested);
    // Read straight after the lookup, before another call can change the last error.
    EXPECT_EQ(GetLastError(), row.error);
    if (!row.data) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(DataOf(nullptr, found), row.data);
  }
}

TEST(Resource, FailedLookupsNameWhatIsMissing) {
  // Its address serves as a non-null handle that belongs to no module.
  int notAModule = 0;
  struct Case {
    const char* name;
    HMODULE module;
    LPCSTR type;
    LPCSTR resource;
    DWORD error;
  };
  // The errors tell apart an unknown type, an unknown name within a known type, a module with no
  // resources and a bad handle. If GetModuleHandleA returned null, the lookup would search the
  // program, find bitmap 214 there and fail the row.
  const Case kCases[] = {
      {"unknown type", nullptr, "NOSUCHTYPE", MAKEINTRESOURCEA(1), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"unknown name", nullptr, RT_BITMAP, MAKEINTRESOURCEA(215), ERROR_RESOURCE_NAME_NOT_FOUND},
      {"module without resources", GetModuleHandleA("libplatform_win32.so"), RT_BITMAP, MAKEINTRESOURCEA(214),
       ERROR_RESOURCE_DATA_NOT_FOUND},
      {"not a module", reinterpret_cast<HMODULE>(&notAModule), RT_BITMAP, MAKEINTRESOURCEA(214), ERROR_INVALID_HANDLE},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    SetLastError(kUntouchedError);
    EXPECT_EQ(FindResourceA(row.module, row.resource, row.type), nullptr);
    EXPECT_EQ(GetLastError(), row.error);
  }
}

TEST(Resource, ResourceOfAnotherModuleIsRefused) {
  HRSRC programBitmap = FindResourceA(nullptr, MAKEINTRESOURCEA(214), RT_BITMAP);
  ASSERT_NE(programBitmap, nullptr);
  HMODULE module = LoadLibraryA(win32_test::FixturePath("fixture_module").c_str());
  ASSERT_NE(module, nullptr) << standin::LastLoadError();
  SetLastError(kUntouchedError);
  // Both handles are valid by themselves; it is the pairing that must be refused.
  EXPECT_EQ(LoadResource(module, programBitmap), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  SetLastError(kUntouchedError);
  // A size of 0 alone could pass for an empty resource, so the error is checked as well.
  EXPECT_EQ(SizeofResource(module, programBitmap), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  ASSERT_TRUE(FreeLibrary(module));
}

TEST(Resource, DataFileReadsResourcesWithoutRunningTheModule) {
  // Drops events recorded by earlier tests, so that any found below come from this load.
  win32_test::FixtureEvents().clear();
  const std::string path = win32_test::FixturePath("fixture_module");
  HMODULE file = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(file) & 1, 1u) << "data-file handles carry the low bit";
  EXPECT_TRUE(win32_test::FixtureEvents().empty()) << "the module ran";
  EXPECT_FALSE(win32_test::IsMappedByLoader("/fixture_module.so"));

  char text[64];
  // The result counts characters without the terminator: "fixture module" has 14.
  EXPECT_EQ(LoadStringA(file, 1, text, sizeof text), 14);
  EXPECT_STREQ(text, "fixture module");
  // A data file offers its resources but no functions to call.
  EXPECT_EQ(GetProcAddress(file, "DllMain"), nullptr);

  ASSERT_TRUE(FreeLibrary(file));
  SetLastError(kUntouchedError);
  // The freed handle must be refused, although the same call worked before.
  EXPECT_EQ(LoadStringA(file, 1, text, sizeof text), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  struct Case {
    const char* name;
    std::string path;
    DWORD error;
  };
  // The second path names a source file, so the load must fail on the format and not on a file
  // that cannot be found.
  const Case kFailures[] = {
      {"no such file", "/nonexistent/module.so", ERROR_MOD_NOT_FOUND},
      {"not a module file", std::string(WIN32_FIXTURE_SOURCE_DIR) + "/fixture_module.cpp", ERROR_BAD_EXE_FORMAT},
  };
  for (const Case& row : kFailures) {
    SCOPED_TRACE(row.name);
    SetLastError(kUntouchedError);
    EXPECT_EQ(LoadLibraryExA(row.path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
    EXPECT_EQ(GetLastError(), row.error);
  }
}

TEST(Resource, UnloadedModuleIsNotAnsweredFromTheCache) {
  HMODULE module = LoadLibraryA(win32_test::FixturePath("fixture_module").c_str());
  ASSERT_NE(module, nullptr) << standin::LastLoadError();
  char text[64];
  // Reads the string once while the module is loaded, so that a cached answer could exist when it
  // is asked for again.
  ASSERT_EQ(LoadStringA(module, 1, text, sizeof text), 14);
  ASSERT_TRUE(FreeLibrary(module));

  // Overwrites the earlier text, so the empty string at the end shows that the failing call wrote
  // a terminator itself.
  std::memset(text, 'x', sizeof text);
  SetLastError(kUntouchedError);
  EXPECT_EQ(LoadStringA(module, 1, text, sizeof text), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_STREQ(text, "");
}

}  // namespace
