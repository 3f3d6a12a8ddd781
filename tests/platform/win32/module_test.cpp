// Module loading: lifecycle order, reference counts, real unloading, the
// lookups by handle and name, and their failures.
#include "win32/module.h"

#include "platform/win32/test_support.h"
#include "win32/last_error.h"
#include "win32/memory.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace win32_test {

// Loads real shared objects and checks the traces they leave while being loaded and unloaded. The
// fixture modules report each stage through Win32FixtureRecord, which appends to this one list for
// the whole process; the tests then compare the complete sequence, so a missing, extra or
// misplaced stage fails. The list is emptied before each test and is built on first use, so it
// exists whenever a module first reports. Most tests balance each successful load with a
// FreeLibrary, because a module left loaded would not run its static initialisation again in the
// next test.
std::vector<std::string>& FixtureEvents() {
  static std::vector<std::string> s_events;
  return s_events;
}

}  // namespace win32_test

// What the fixture modules call, found with GetProcAddress on the main program.
extern "C" __attribute__((visibility("default"))) void Win32FixtureRecord(const char* event) {
  // The text is copied into the list, so an entry stays valid after the module that passed the
  // pointer has been unmapped.
  win32_test::FixtureEvents().push_back(event);
}

namespace {

using win32_test::FixtureEvents;
using win32_test::FixturePath;
using win32_test::IsMappedByLoader;
using win32_test::kUntouchedError;
using Events = std::vector<std::string>;

template <typename Fn>
Fn Export(HMODULE module, const char* name) {
  // Fn is the complete function pointer type. Nothing checks it against the export, so the caller
  // must give the real signature.
  return reinterpret_cast<Fn>(GetProcAddress(module, name));
}

class ModuleTest : public ::testing::Test {
 protected:
  // The list outlives the individual tests, and the exact comparisons would fail on events left by
  // an earlier one.
  void SetUp() override { FixtureEvents().clear(); }
};

TEST_F(ModuleTest, LoadUnloadAndReloadRunStaticInitDllMainAndStaticDestructionInOrder) {
  const std::string path = FixturePath("fixture_module");
  HMODULE first = LoadLibraryA(path.c_str());
  ASSERT_NE(first, nullptr) << standin::LastLoadError();
  EXPECT_EQ(FixtureEvents(), (Events{"static-init", "attach"}));
  EXPECT_TRUE(IsMappedByLoader("/fixture_module.so"));

  ASSERT_TRUE(FreeLibrary(first));
  // DllMain gets its detach call while the module's static objects still exist; their destructors
  // run after it.
  EXPECT_EQ(FixtureEvents(), (Events{"static-init", "attach", "detach", "static-destruction"}));
  // The events alone could come from a module that stays in memory, so the mapping is checked
  // separately.
  EXPECT_FALSE(IsMappedByLoader("/fixture_module.so")) << "the module is still mapped after its last FreeLibrary";

  HMODULE second = LoadLibraryA(path.c_str());
  ASSERT_NE(second, nullptr) << standin::LastLoadError();
  // The list was not cleared, so it holds the first full cycle plus the second start, six entries
  // in all. The second static-init shows that the reload began with fresh static objects.
  EXPECT_EQ(FixtureEvents(),
            (Events{"static-init", "attach", "detach", "static-destruction", "static-init", "attach"}));
  ASSERT_TRUE(FreeLibrary(second));
  EXPECT_FALSE(IsMappedByLoader("/fixture_module.so"));
}

TEST_F(ModuleTest, ModuleFindsItsOwnInstanceAndTextsDuringStaticInitialisation) {
  struct Case {
    const char* name;
    LANGID language;
    const char* text;  // in the language's ANSI code page
  };
  constexpr Case kCases[] = {
      {"english", 1033, "fixture module"},
      {"chinese, code page 936", 2052, "\xB2\xE2\xCA\xD4\xC4\xA3\xBF\xE9"},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    // The language has to be set before loading, because the module reads its text during static
    // initialisation. The scope lasts for one row.
    win32_test::UiLanguageScope language(row.language);
    HMODULE module = LoadLibraryA(FixturePath("fixture_module").c_str());
    ASSERT_NE(module, nullptr) << standin::LastLoadError();
    // The module saw this value before LoadLibraryA had returned, so the handle must be known to
    // the platform before the static constructors run.
    EXPECT_EQ(Export<HINSTANCE (*)()>(module, "FixtureInstanceAtStaticInit")(), module);
    EXPECT_EQ(Export<HINSTANCE (*)()>(module, "FixtureInstanceInDllMain")(), module);
    EXPECT_STREQ(Export<const char* (*)()>(module, "FixtureStringAtStaticInit")(), row.text);
    // Unloading in each round makes the next row run static initialisation again; otherwise it
    // would see the text of the previous language.
    ASSERT_TRUE(FreeLibrary(module));
  }
}

TEST_F(ModuleTest, SecondLoadSharesTheHandleAndOnlyTheLastFreeUnloads) {
  const std::string path = FixturePath("fixture_module");
  // The same file through another spelling of its path.
  const std::string other = std::string(WIN32_FIXTURE_DIR) + "/./fixture_module.so";
  HMODULE first = LoadLibraryA(path.c_str());
  ASSERT_NE(first, nullptr) << standin::LastLoadError();
  HMODULE second = LoadLibraryA(other.c_str());
  // Both spellings lead to one module, so the second load adds a reference and runs no
  // initialisation, as the unchanged events show.
  EXPECT_EQ(second, first);
  EXPECT_EQ(FixtureEvents(), (Events{"static-init", "attach"}));

  // Two loads gave two references. This call leaves one, so there is neither a detach nor an
  // unmapping yet.
  ASSERT_TRUE(FreeLibrary(first));
  EXPECT_TRUE(IsMappedByLoader("/fixture_module.so"));
  EXPECT_EQ(FixtureEvents(), (Events{"static-init", "attach"}));

  ASSERT_TRUE(FreeLibrary(second));
  EXPECT_FALSE(IsMappedByLoader("/fixture_module.so"));
  EXPECT_EQ(FixtureEvents(), (Events{"static-init", "attach", "detach", "static-destruction"}));

  SetLastError(kUntouchedError);
  // The count has already reached zero, so a third call fails with an error and does not disturb
  // anything further.
  EXPECT_FALSE(FreeLibrary(second));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ModuleTest, RefusedAttachDetachesUnloadsAndFails) {
  SetLastError(kUntouchedError);
  // The caller gets no handle and so cannot free the module; the failed load has to undo
  // everything itself.
  EXPECT_EQ(LoadLibraryA(FixturePath("fixture_refuses").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  // Even a refused attach is followed by a detach call, and the static objects are destroyed as in
  // a normal unload.
  EXPECT_EQ(FixtureEvents(), (Events{"static-init", "attach", "detach", "static-destruction"}));
  EXPECT_FALSE(IsMappedByLoader("/fixture_refuses.so"));
}

TEST_F(ModuleTest, ModuleWithoutDllMainLoadsAndUnloads) {
  HMODULE module = LoadLibraryA(FixturePath("fixture_plain").c_str());
  ASSERT_NE(module, nullptr) << standin::LastLoadError();
  // Static objects do not depend on an entry point: their construction is recorded, while attach
  // and detach are absent.
  EXPECT_EQ(FixtureEvents(), (Events{"static-init"}));
  EXPECT_EQ(GetProcAddress(module, "DllMain"), nullptr);
  ASSERT_TRUE(FreeLibrary(module));
  EXPECT_EQ(FixtureEvents(), (Events{"static-init", "static-destruction"}));
  EXPECT_FALSE(IsMappedByLoader("/fixture_plain.so"));
}

TEST_F(ModuleTest, LoadFailuresSetTheLastError) {
  struct Case {
    const char* name;
    std::string file;
    DWORD error;
  };
  // A missing file and a file that is not a module give the same error; an empty name is rejected
  // as a parameter.
  const Case kCases[] = {
      {"no such file", "/nonexistent/directory/module.so", ERROR_MOD_NOT_FOUND},
      {"not a module file", std::string(WIN32_FIXTURE_SOURCE_DIR) + "/fixture_module.cpp", ERROR_MOD_NOT_FOUND},
      {"empty name", "", ERROR_INVALID_PARAMETER},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    SetLastError(kUntouchedError);
    EXPECT_EQ(LoadLibraryA(row.file.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), row.error);
  }
  // Only the presence of a loader text is required here, not its wording.
  EXPECT_NE(standin::LastLoadError(), "");
  SetLastError(kUntouchedError);
  // Null is tested outside the table because a std::string cannot be built from a null pointer.
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ModuleTest, GetProcAddressFindsOnlyTheModulesOwnExports) {
  HMODULE module = LoadLibraryA(FixturePath("fixture_module").c_str());
  ASSERT_NE(module, nullptr) << standin::LastLoadError();
  struct Case {
    const char* name;
    LPCSTR proc;
    bool found;
  };
  // A plain dlsym on a module handle also searches the libraries it depends on, which is why an
  // imported function must be shown not to be found. The ordinal row passes the number 1 in place
  // of a pointer, so the lookup must recognise it before reading it as text.
  const Case kCases[] = {
      {"own export", "FixtureStringAtStaticInit", true},
      {"DllMain", "DllMain", true},
      {"imported from the platform, not its own", "LoadStringA", false},
      {"hidden function", "Record", false},
      {"unknown name", "NoSuchExport", false},
      {"ordinal", MAKEINTRESOURCEA(1), false},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    SetLastError(kUntouchedError);
    const FARPROC proc = GetProcAddress(module, row.proc);
    EXPECT_EQ(proc != nullptr, row.found);
    EXPECT_EQ(GetLastError(), row.found ? kUntouchedError : static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }
  ASSERT_TRUE(FreeLibrary(module));

  SetLastError(kUntouchedError);
  EXPECT_EQ(GetProcAddress(module, "FixtureStringAtStaticInit"), nullptr) << "an unloaded module answered";
  // The error tells the two failures apart: a loaded module without the name gives
  // ERROR_PROC_NOT_FOUND, an unloaded one ERROR_MOD_NOT_FOUND.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  // The fixtures depend on this lookup in the main program to reach the recording function.
  EXPECT_EQ(GetProcAddress(GetModuleHandleA(nullptr), "Win32FixtureRecord"),
            reinterpret_cast<FARPROC>(&Win32FixtureRecord));
}

TEST_F(ModuleTest, GetModuleHandleFindsLoadedModulesByPathOrFileName) {
  const std::string path = FixturePath("fixture_module");
  HMODULE module = LoadLibraryA(path.c_str());
  ASSERT_NE(module, nullptr) << standin::LastLoadError();
  struct Case {
    const char* name;
    std::string lookup;
    bool found;
  };
  // A path must match as a path, while a bare name must match the whole file name including its
  // extension.
  const Case kCases[] = {
      {"full path", path, true},
      {"file name", "fixture_module.so", true},
      {"same name in another directory", "/nonexistent/fixture_module.so", false},
      {"part of the file name", "fixture_module", false},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    SetLastError(kUntouchedError);
    EXPECT_EQ(GetModuleHandleA(row.lookup.c_str()), row.found ? module : nullptr);
    EXPECT_EQ(GetLastError(), row.found ? kUntouchedError : static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  }
  // GetModuleHandleA takes no reference: one FreeLibrary still unloads.
  ASSERT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandleA("fixture_module.so"), nullptr);
  EXPECT_EQ(FixtureEvents().back(), "static-destruction");

  MEMORY_BASIC_INFORMATION info{};
  // The allocation base of a function in this program is where its image starts, and the main
  // program's handle must be that same address, as on Win32.
  ASSERT_EQ(VirtualQuery(reinterpret_cast<LPCVOID>(&Win32FixtureRecord), &info, sizeof info), sizeof info);
  EXPECT_EQ(GetModuleHandleA(nullptr), static_cast<HMODULE>(info.AllocationBase));
}

TEST_F(ModuleTest, GetModuleFileNameWritesWithinTheBuffer) {
  // The loader keeps the resolved path.
  const std::string path = std::filesystem::canonical(FixturePath("fixture_module")).string();
  HMODULE module = LoadLibraryA(path.c_str());
  ASSERT_NE(module, nullptr) << standin::LastLoadError();
  const DWORD length = static_cast<DWORD>(path.size());
  struct Case {
    const char* name;
    DWORD size;
    DWORD result;
    std::string text;  // what the buffer holds before its terminator
    DWORD error;
  };
  // The result excludes the terminator when the path fits. If the path has 40 characters, a size
  // of 41 returns 40; a size of 40 stores 39 characters and a terminator and returns 40, the
  // buffer size. The return value alone is therefore ambiguous, and the last error settles it.
  const Case kCases[] = {
      {"roomy", length + 8, length, path, kUntouchedError},
      {"exact fit", length + 1, length, path, kUntouchedError},
      {"one short truncates", length, length, path.substr(0, length - 1), ERROR_INSUFFICIENT_BUFFER},
      {"room for the terminator only", 1, 1, "", ERROR_INSUFFICIENT_BUFFER},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    // The buffer is one byte larger than the size passed on, and its fill has no zero byte, so the
    // terminator must come from the call.
    std::vector<char> buffer(row.size + 1, '\x5A');  // the last byte is a guard
    SetLastError(kUntouchedError);
    EXPECT_EQ(GetModuleFileNameA(module, buffer.data(), row.size), row.result);
    EXPECT_EQ(GetLastError(), row.error);
    EXPECT_EQ(std::string(buffer.data()), row.text);
    EXPECT_EQ(buffer[row.size], '\x5A') << "wrote past the buffer";
  }

  char untouched = '\x5A';
  SetLastError(kUntouchedError);
  // With a size of zero there is no room even for a terminator, so nothing may be written.
  EXPECT_EQ(GetModuleFileNameA(module, &untouched, 0), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(untouched, '\x5A');
  ASSERT_TRUE(FreeLibrary(module));

  char buffer[16] = "sentinel";
  SetLastError(kUntouchedError);
  // The handle is stale by now, and the failed call must leave the caller's text as it was.
  EXPECT_EQ(GetModuleFileNameA(module, buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_STREQ(buffer, "sentinel");
}

}  // namespace
