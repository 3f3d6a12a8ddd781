// Window classes: registration by name and instance, lookup, removal and
// class data.
#include "platform/win32/window_test_support.h"

#include <cstring>

namespace standin::testing {
namespace {

// ClassProc and OtherProc do the same work and must stay two functions: the tests compare their
// addresses to learn which class, or which state of a class, a window took its procedure from.
LRESULT CALLBACK ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK OtherProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Used as a lookup key and never dereferenced here; the value has to differ from TestInstance()
// and from the 0x600000 used further down.
HINSTANCE OtherInstance() { return reinterpret_cast<HINSTANCE>(0x500000); }

// Fields not named here stay zero, so a test adds just the extra bytes, brush or menu it is about.
// The structure holds the caller's name pointer, not a copy of the text.
WNDCLASSA ClassNamed(const char* name, HINSTANCE instance, UINT style = 0,
                     WNDPROC proc = ClassProc) {
  WNDCLASSA wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.lpszClassName = name;
  return wc;
}

class WindowClassTest : public WindowTest {};

TEST_F(WindowClassTest, RegistrationIsByNameAndInstance) {
  const WNDCLASSA first = ClassNamed("VISTAMERE", TestInstance(), CS_SAVEBITS);
  const ATOM atom = RegisterClassA(&first);
  ASSERT_NE(atom, 0);
  // Atoms made from strings lie in 0xC000..0xFFFF; smaller values are integer atoms.
  EXPECT_GE(atom, 0xC000);
  struct Case {
    const char* name;
    WNDCLASSA wc;
    DWORD error;  // 0: registers
  };
  // The rows build on each other, so their order matters. The third adds a local class for
  // OtherInstance(); the fourth still registers there because global classes are kept apart from
  // local ones; the fifth then fails although its instance and letter case differ, since a global
  // name is shared by all instances.
  const Case kCases[] = {
      {"same name and instance", ClassNamed("VISTAMERE", TestInstance()),
       ERROR_CLASS_ALREADY_EXISTS},
      {"same name in other letters", ClassNamed("Vistamere", TestInstance()),
       ERROR_CLASS_ALREADY_EXISTS},
      {"same name, other instance", ClassNamed("VISTAMERE", OtherInstance()), 0},
      {"a global class of that name", ClassNamed("VISTAMERE", OtherInstance(), CS_GLOBALCLASS), 0},
      {"a second global class of that name",
       ClassNamed("vistamere", TestInstance(), CS_GLOBALCLASS), ERROR_CLASS_ALREADY_EXISTS},
      {"no name", ClassNamed(nullptr, TestInstance()), ERROR_INVALID_PARAMETER},
      {"no procedure", ClassNamed("NoProc", TestInstance(), 0, nullptr), ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Set before the call so that a success can be seen to leave the last error alone.
    SetLastError(kSentinel);
    const ATOM result = RegisterClassA(&c.wc);
    if (c.error == 0) {
      EXPECT_EQ(result, atom);  // one atom per name
      EXPECT_EQ(GetLastError(), kSentinel);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(GetLastError(), c.error);
    }
  }
  WNDCLASSEXA ex{};
  // One byte short. The procedure and the name are given, so neither of the refusals in the last
  // two rows above can be the cause.
  ex.cbSize = sizeof(ex) - 1;
  ex.lpfnWndProc = ClassProc;
  ex.lpszClassName = "WrongSize";
  SetLastError(kSentinel);
  EXPECT_EQ(RegisterClassExA(&ex), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(WindowClassTest, CreationPrefersTheInstancesOwnClassOverAGlobalOne) {
  const WNDCLASSA global = ClassNamed("Shared", OtherInstance(), CS_GLOBALCLASS, OtherProc);
  const WNDCLASSA local = ClassNamed("Shared", TestInstance(), 0, ClassProc);
  ASSERT_NE(RegisterClassA(&global), 0);
  ASSERT_NE(RegisterClassA(&local), 0);
  struct Case {
    const char* name;
    HINSTANCE instance;
    WNDPROC expected;
  };
  // 0x600000 has registered nothing, so its lookup falls through to the global class. The window's
  // procedure then tells which class was taken.
  const Case kCases[] = {
      {"the instance with a class of its own", TestInstance(), ClassProc},
      {"an instance without one uses the global class", reinterpret_cast<HINSTANCE>(0x600000),
       OtherProc},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HWND hwnd = CreateWindowExA(0, "shared", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                c.instance, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)), c.expected);
    DestroyWindow(hwnd);
  }
  // By atom as well.
  const ATOM atom = static_cast<ATOM>(GetClassLongPtrA(
      CreateWindowExA(0, "Shared", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, TestInstance(),
                      nullptr),
      GCW_ATOM));
  // MAKEINTATOM passes the atom in place of the name pointer. The atom was read back from a window
  // of the class, not kept from registration.
  EXPECT_NE(CreateWindowExA(0, MAKEINTATOM(atom), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                            TestInstance(), nullptr),
            nullptr);
}

TEST_F(WindowClassTest, UnregisteringWaitsForTheLastWindow) {
  const WNDCLASSA wc = ClassNamed("Busy", TestInstance());
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND hwnd = CreateWindowExA(0, "Busy", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              TestInstance(), nullptr);
  ASSERT_NE(hwnd, nullptr);
  struct Case {
    const char* name;
    const char* className;
    HINSTANCE instance;
    DWORD error;
  };
  // Each row has to fail and leave the class registered, because the removal after the loop
  // depends on it. The second row shows that the name alone is not enough: the instance is part of
  // the key.
  const Case kCases[] = {
      {"a window of the class exists", "Busy", TestInstance(), ERROR_CLASS_HAS_WINDOWS},
      {"another instance's class", "Busy", OtherInstance(), ERROR_CLASS_DOES_NOT_EXIST},
      {"no such class", "Missing", TestInstance(), ERROR_CLASS_DOES_NOT_EXIST},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetLastError(kSentinel);
    EXPECT_FALSE(UnregisterClassA(c.className, c.instance));
    EXPECT_EQ(GetLastError(), c.error);
  }
  // The window has to go first; the call that was refused in the first row then succeeds
  // unchanged.
  DestroyWindow(hwnd);
  EXPECT_TRUE(UnregisterClassA("Busy", TestInstance()));
  WNDCLASSA info;
  EXPECT_FALSE(GetClassInfoA(TestInstance(), "Busy", &info));
}

TEST_F(WindowClassTest, ClassInfoFillsOnlyOnSuccess) {
  WNDCLASSA wc = ClassNamed("Described", TestInstance(), CS_SAVEBITS | CS_DBLCLKS);
  wc.cbWndExtra = 12;
  // A system colour is given as its index plus one, so that index 0 is not taken for a null brush.
  // The value must come back as it was set.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(24 + 1));  // COLOR_INFOBK + 1
  wc.lpszMenuName = "Menu";
  ASSERT_NE(RegisterClassA(&wc), 0);

  WNDCLASSA info;
  // The fill makes a write by the failed lookup visible: an untouched style reads as four fill
  // bytes, 0xdededede.
  std::memset(&info, 0xde, sizeof(info));
  SetLastError(kSentinel);
  EXPECT_FALSE(GetClassInfoA(TestInstance(), "Undescribed", &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
  EXPECT_EQ(info.style, 0xdededede);

  // Kept in a variable because the pointer itself is compared below. Its lower-case spelling also
  // differs from the registered name, so the lookup must ignore case.
  const char* name = "described";
  EXPECT_TRUE(GetClassInfoA(TestInstance(), name, &info));
  EXPECT_EQ(info.style, static_cast<UINT>(CS_SAVEBITS | CS_DBLCLKS));
  EXPECT_EQ(info.lpfnWndProc, ClassProc);
  EXPECT_EQ(info.cbWndExtra, 12);
  EXPECT_EQ(info.hbrBackground, wc.hbrBackground);
  EXPECT_STREQ(info.lpszMenuName, "Menu");
  EXPECT_EQ(info.lpszClassName, name);  // the caller's pointer, as on Win32

  // The system classes are there for every instance.
  for (const char* system : {"BUTTON", "Static", "edit"}) {
    SCOPED_TRACE(system);
    EXPECT_TRUE(GetClassInfoA(nullptr, system, &info));
  }
}

TEST_F(WindowClassTest, ClassDataOfAWindow) {
  WNDCLASSA wc = ClassNamed("Data", TestInstance(), CS_DBLCLKS);
  // Room for exactly one pointer-sized value at offset 0, which the failing read at offset 4
  // relies on.
  wc.cbClsExtra = 8;
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND hwnd = CreateWindowExA(0, "Data", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              TestInstance(), nullptr);
  char name[8];
  std::memset(name, '#', sizeof(name));
  // The count includes the terminator: 3 leaves room for two characters, and the result is the
  // number copied without it.
  EXPECT_EQ(GetClassNameA(hwnd, name, 3), 2);
  EXPECT_STREQ(name, "Da");
  EXPECT_EQ(GetClassNameA(hwnd, name, sizeof(name)), 4);
  EXPECT_STREQ(name, "Data");

  EXPECT_EQ(GetClassLongA(hwnd, GCL_STYLE), static_cast<DWORD>(CS_DBLCLKS));
  // Class extra bytes start as zero, so the previous value returned is 0.
  EXPECT_EQ(SetClassLongPtrA(hwnd, 0, 77), 0u);
  EXPECT_EQ(GetClassLongPtrA(hwnd, 0), 77u);
  SetLastError(kSentinel);
  EXPECT_EQ(GetClassLongPtrA(hwnd, 4), 0u);  // 4..11 is past the 8 bytes
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  SetLastError(kSentinel);
  EXPECT_EQ(GetClassLongA(hwnd, GCLP_WNDPROC), 0u);  // a pointer does not fit
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  // A new class procedure serves windows created afterwards.
  SetClassLongPtrA(hwnd, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(OtherProc));
  // A window takes its procedure from the class when it is created, so the existing one keeps
  // ClassProc.
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)), ClassProc);
  HWND later = CreateWindowExA(0, "Data", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                               TestInstance(), nullptr);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(later, GWLP_WNDPROC)), OtherProc);
}

}  // namespace
}  // namespace standin::testing
