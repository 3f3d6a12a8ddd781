// The resource compiler's dialog sources: the template bytes a source
// gives, read back by the dialog manager, and the errors of bad sources.
#include "dialog_source.h"

#include "platform/win32/gdi_test_support.h"
#include "win32/dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace gdi_test;

INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class DialogSourceTest : public GdiWindowTest {};

TEST_F(DialogSourceTest, ASourceBuildsTheDialogItDescribes) {
  const char source[] =
      "# a comment\n"
      "DIALOG 0 0 120 60\r\n"
      "STYLE WS_POPUP | WS_CAPTION | DS_SETFONT | 0x10000\n"
      "EXSTYLE WS_EX_CONTEXTHELP\n"
      "CAPTION \"Say \\\"hi\\\"\"\n"
      "FONT 8 \"MS Sans Serif\"\n"
      "\n"
      "CONTROL 7 BUTTON \"\xE7\xA1\xAE\xE5\xAE\x9A\" 5 5 40 14 BS_DEFPUSHBUTTON | WS_TABSTOP EXSTYLE WS_EX_STATICEDGE\n"
      "CONTROL -1 STATIC \"label\" 5 25 40 8 SS_RIGHT | NOT WS_VISIBLE\n"
      "CONTROL 9 \"EDIT\" \"\" 50 25 40 12\n";
  std::vector<std::byte> data;
  std::string error;
  ASSERT_TRUE(rescomp::CompileDialogSource(source, "t.dlg", data, error)) << error;
  HWND dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(data.data()), nullptr,
                                           PlainProc, 0);
  ASSERT_NE(dialog, nullptr);
  char text[32] = {};
  GetWindowTextA(dialog, text, sizeof text);
  EXPECT_STREQ(text, "Say \"hi\"");
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)) & (WS_CAPTION | 0x10000), WS_CAPTION | 0x10000);
  EXPECT_NE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_CONTEXTHELP, 0);

  HWND ok = GetDlgItem(dialog, 7);
  ASSERT_NE(ok, nullptr);
  const DWORD okStyle = static_cast<DWORD>(GetWindowLongA(ok, GWL_STYLE));
  EXPECT_EQ(okStyle & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
  EXPECT_NE(okStyle & WS_CHILD, 0u);
  EXPECT_NE(GetWindowLongA(ok, GWL_EXSTYLE) & WS_EX_STATICEDGE, 0);
  HWND label = GetDlgItem(dialog, 0xFFFF);
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(IsWindowVisible(label)) << "NOT WS_VISIBLE";
  char cls[16] = {};
  GetClassNameA(GetDlgItem(dialog, 9), cls, sizeof cls);
  EXPECT_STREQ(cls, "EDIT");
  DestroyWindow(dialog);
}

TEST_F(DialogSourceTest, BadSourcesNameTheirLine) {
  struct Row {
    const char* name;
    const char* source;
    const char* message;
  };
  constexpr Row kRows[] = {
      {"no frame first", "STYLE WS_POPUP\n", "t.dlg:1: DIALOG comes first: STYLE WS_POPUP"},
      {"no frame at all", "# nothing\n", "t.dlg: no DIALOG statement"},
      {"unknown style", "DIALOG 0 0 1 1\nSTYLE WS_POPUP | WS_FOO\n", "t.dlg:2: unknown style WS_FOO"},
      {"dangling operator", "DIALOG 0 0 1 1\nSTYLE WS_POPUP |\n", "t.dlg:2: the style ends in an operator"},
      {"missing operator", "DIALOG 0 0 1 1\nSTYLE WS_POPUP WS_CAPTION\n", "t.dlg:2: expected | in the style"},
      {"font without DS_SETFONT", "DIALOG 0 0 1 1\nFONT 8 \"Arial\"\n", "t.dlg: FONT and DS_SETFONT go together"},
      {"control id too large", "DIALOG 0 0 1 1\nCONTROL 70000 BUTTON \"a\" 0 0 1 1\n", "t.dlg:2: bad control id"},
      {"unknown class", "DIALOG 0 0 1 1\nCONTROL 1 LISTVIEW \"a\" 0 0 1 1\n", "t.dlg:2: unknown control class"},
      {"coordinate out of range", "DIALOG 0 0 40000 1\n", "t.dlg:1: bad rectangle"},
      {"negative size", "DIALOG 0 0 -1 1\n", "t.dlg:1: bad rectangle"},
      {"unterminated text", "DIALOG 0 0 1 1\nCAPTION \"open\n", "t.dlg:2: unterminated quote"},
      {"bad escape", "DIALOG 0 0 1 1\nCAPTION \"a\\q\"\n", "t.dlg:2: unknown escape"},
      {"invalid UTF-8", "DIALOG 0 0 1 1\nCAPTION \"\xC0\xAF\"\n", "t.dlg:2: invalid UTF-8"},
      {"short control", "DIALOG 0 0 1 1\nCONTROL 1 BUTTON \"a\" 0 0 1\n", "t.dlg:2: expected CONTROL"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    std::vector<std::byte> data{std::byte{0x5A}};
    std::string error;
    EXPECT_FALSE(rescomp::CompileDialogSource(row.source, "t.dlg", data, error));
    EXPECT_EQ(error.rfind(row.message, 0), 0u) << error;
    EXPECT_EQ(data.size(), 1u) << "the output is untouched";
  }
}

}  // namespace
