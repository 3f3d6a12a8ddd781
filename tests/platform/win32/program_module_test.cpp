// The host program's name and exports: LoadLibraryA and GetModuleHandleA of
// the name give the main program, and GetProcAddress finds the exports a
// platform library publishes on its behalf after the program's own.
#include "win32/last_error.h"
#include "win32/module.h"

#include <gtest/gtest.h>

namespace {

int ProgramAnswer() { return 42; }

class ProgramModuleTest : public ::testing::Test {
 protected:
  void TearDown() override {
    standin::SetProgramModuleName("");
    standin::SetProgramExport("ProgramAnswer", nullptr);
  }
};

TEST_F(ProgramModuleTest, TheProgramsNameInAnyCaseLoadsTheMainProgram) {
  standin::SetProgramModuleName("acad.exe");
  const HMODULE program = GetModuleHandleA(nullptr);
  for (const char* name : {"acad.exe", "Acad.exe", "ACAD.EXE"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LoadLibraryA(name), program);
    EXPECT_EQ(GetModuleHandleA(name), program);
    // The program stays: freeing it is a success that changes nothing.
    EXPECT_TRUE(FreeLibrary(program));
  }
  // A path is a file, not the program's name.
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA("./acad.exe"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  standin::SetProgramModuleName("");
  EXPECT_EQ(LoadLibraryA("acad.exe"), nullptr);
  EXPECT_EQ(GetModuleHandleA("acad.exe"), nullptr);
}

TEST_F(ProgramModuleTest, PublishedExportsAreFoundOnTheMainProgramOnly) {
  const HMODULE program = GetModuleHandleA(nullptr);
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(program, "ProgramAnswer"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

  standin::SetProgramExport("ProgramAnswer", reinterpret_cast<FARPROC>(&ProgramAnswer));
  const auto answer = reinterpret_cast<int (*)()>(GetProcAddress(program, "ProgramAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  // The platform's own library does not export it.
  const HMODULE platform = GetModuleHandleA("libplatform_win32.so");
  if (platform != nullptr) {
    EXPECT_EQ(GetProcAddress(platform, "ProgramAnswer"), nullptr);
  }

  standin::SetProgramExport("ProgramAnswer", nullptr);
  EXPECT_EQ(GetProcAddress(program, "ProgramAnswer"), nullptr);
}

}  // namespace
