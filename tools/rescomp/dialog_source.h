// Dialog template sources: UTF-8 text compiled to a DLGTEMPLATE resource.
//
//   # The settings dialog.
//   DIALOG 0 0 246 140
//   STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT
//   EXSTYLE 0
//   CAPTION "Settings"
//   FONT 8 "MS Sans Serif"
//   CONTROL 1016 BUTTON "OK" 189 7 50 14 BS_DEFPUSHBUTTON | WS_TABSTOP
//   CONTROL -1 STATIC "&Timer:" 14 32 55 8 SS_LEFT
//   CONTROL 1002 EDIT "" 71 30 36 12 ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP
//
// DIALOG (x y cx cy in dialog units) comes first; STYLE, EXSTYLE, CAPTION
// and FONT follow in any order before the controls; FONT requires
// DS_SETFONT. A control is `CONTROL <id> <class> "<text>" x y cx cy
// [<style>] [EXSTYLE <style>]`; its id is -1 or 0..65535, its class BUTTON,
// EDIT, STATIC, LISTBOX, SCROLLBAR, COMBOBOX (stored as the system atoms) or
// a quoted class name, and it is WS_CHILD | WS_VISIBLE besides its style. A
// style is names or numbers joined by "|", "NOT <name>" removing one. Texts
// take the escapes \" \\ \n \t. Blank lines and "#" lines are ignored.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rescomp {

// Compiles one dialog source to its template bytes. Failure: false, and
// error names the file and line with the offending text.
[[nodiscard]] bool CompileDialogSource(std::string_view source, const std::string& fileName,
                                       std::vector<std::byte>& data, std::string& error);

}  // namespace rescomp
