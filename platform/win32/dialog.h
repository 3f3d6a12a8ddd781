// Dialog boxes from templates: the dialog manager, its item functions and
// the keyboard interface (Tab, arrows, Enter, Escape, mnemonics, F1).
//
//   INT_PTR CALLBACK Proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
//     if (msg == WM_INITDIALOG) { SetDlgItemInt(dlg, 1002, 500, FALSE); return TRUE; }
//     if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) { EndDialog(dlg, IDOK); return TRUE; }
//     return FALSE;
//   }
//   standin::QueueDialogAnswer({standin::DialogAction::SetText(1002, "750"),
//                               standin::DialogAction::Enter()});
//   INT_PTR result = DialogBoxParamA(module, MAKEINTRESOURCEA(500), owner, Proc, 0);
//
// Templates are the standard DLGTEMPLATE layout (our resource compiler
// writes them from a text source form, see tools/rescomp/dialog_source.h).
// A modal dialog disables its owner and runs its own message loop; whenever
// that loop runs dry the scripted user takes the next action of the queued
// answer. With no answer queued, or once the answer is used up and the
// dialog is still open, the user presses Escape; a dialog that does not
// close on Escape is ended with IDCANCEL. Nothing ever waits.
//
// Status: DLGTEMPLATE (not DLGTEMPLATEEX), no menu or custom dialog class
// in a template (CreateDialog fails with ERROR_CALL_NOT_IMPLEMENTED).
#pragma once

#include "win32/message.h"
#include "win32/message_box.h"
#include "win32/win32_types.h"

#include <string>
#include <vector>

#define DS_ABSALIGN 0x0001L
#define DS_SYSMODAL 0x0002L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_LOCALEDIT 0x0020L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_NOIDLEMSG 0x0100L
#define DS_SETFOREGROUND 0x0200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L

// Dialog window extra bytes and their indexes.
#define DLGWINDOWEXTRA 30
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16

// Replies of DM_GETDEFID carry this in the high word.
#define DC_HASDEFID 0x534B
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)

#define WM_KEYF1 0x004D
#define WM_COMMANDHELP 0x0365
#define MSGF_DIALOGBOX 0

#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
};
struct DLGITEMTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
};
#pragma pack(pop)
using LPCDLGTEMPLATEA = const DLGTEMPLATE*;

// WM_HELP's record.
#define HELPINFO_WINDOW 0x0001
#define HELPINFO_MENUITEM 0x0002
struct HELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
};
using LPHELPINFO = HELPINFO*;

using DLGPROC = INT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

extern "C" {

// Runs a modal dialog from the template resource name (RT_DIALOG) of
// module, owned by owner's top-level window, which stays disabled while it
// runs; WM_INITDIALOG gets initParam. Returns what EndDialog was given.
// Failure: -1 (no such template: ERROR_RESOURCE_NAME_NOT_FOUND; a malformed
// one: ERROR_INVALID_DATA), or 0 with ERROR_INVALID_WINDOW_HANDLE for an
// owner that is not a window.
INT_PTR DialogBoxParamA(HINSTANCE module, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
// The same from a template in memory.
INT_PTR DialogBoxIndirectParamA(HINSTANCE module, LPCDLGTEMPLATEA dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM initParam);
// A modeless dialog: created (visible if the template says WS_VISIBLE) and
// initialised; nullptr on failure, with the last errors of DialogBoxParamA.
HWND CreateDialogParamA(HINSTANCE module, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
HWND CreateDialogIndirectParamA(HINSTANCE module, LPCDLGTEMPLATEA dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM initParam);
// Ends a modal dialog once control returns to its loop (a modeless one is
// only hidden). FALSE with ERROR_INVALID_WINDOW_HANDLE for a non-dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The dialog manager's window procedure, for dialogs of a class of their own.
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Handles the dialog keyboard interface for msg if it is meant for dialog
// or one of its controls: TRUE when it was handled (dispatched or consumed).
BOOL IsDialogMessageA(HWND dialog, LPMSG msg);

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
int GetDlgCtrlID(HWND hwnd);
// The next (or previous) control with WS_TABSTOP, wrapping around.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) control of control's WS_GROUP group, wrapping.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Dialog units to pixels with the dialog's font.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The system font's base units: width in the low word, height in the high.
LONG GetDialogBaseUnits();

}  // extern "C"

namespace standin {

// One thing the scripted user does to an open dialog. An item is named by
// its id, or (when text is not empty) by its caption without the "&".
struct DialogAction {
  enum class Kind { kSetText, kClick, kCheck, kUncheck, kEnter, kEscape, kHelp, kFocus, kHelpOn };
  Kind kind = Kind::kEscape;
  int id = 0;
  std::string item;  // the caption naming the item, when not empty
  std::string text;  // kSetText

  // Types text into an edit control (focus, select all, replace).
  static DialogAction SetText(int id, std::string text);
  static DialogAction SetTextOf(std::string caption, std::string text);
  // Clicks a button (a check box toggles).
  static DialogAction Click(int id);
  static DialogAction ClickOn(std::string caption);
  // Clicks a check box if it is not already in that state.
  static DialogAction Check(int id, bool checked);
  static DialogAction Focus(int id);
  static DialogAction Enter();
  static DialogAction Escape();
  // Presses F1 on the focused control.
  static DialogAction Help();
  // Asks for help on a control as the caption's question mark does: the
  // dialog gets WM_HELP about it.
  static DialogAction HelpOn(int id);
};

// The next modal dialog is answered with these actions, in order.
void QueueDialogAnswer(std::vector<DialogAction> actions);

// A control of a dialog as the user saw it.
struct DialogItemSnapshot {
  int id = 0;
  std::string className;  // upper case for the system classes
  std::string text;
  DWORD style = 0;
  bool enabled = false;
  bool visible = false;
  bool focused = false;
  UINT check = 0;  // BM_GETCHECK of buttons
  RECT rect{};     // in the dialog's client coordinates
};

// One modal dialog that ran.
struct DialogEvent {
  HWND owner = nullptr;
  std::string caption;
  bool scripted = false;       // an answer was queued for it
  std::size_t actionsRun = 0;  // of the answer's actions
  std::string failedAction;    // the first action whose item was missing, if any
  bool escapedByDefault = false;  // the user pressed Escape for lack of actions
  bool forced = false;            // Escape did not close it: ended with IDCANCEL
  INT_PTR result = 0;
  DWORD style = 0;    // its window styles as the user first saw it
  DWORD exStyle = 0;
  RECT rect{};  // its window rectangle when it ended
  std::vector<DialogItemSnapshot> opened;  // its controls when the user first saw it
  // And when the user was done with it: as it ended, or as the answer left
  // it before the Escape pressed for lack of one.
  std::vector<DialogItemSnapshot> closed;
};
std::vector<DialogEvent> DialogEvents();
// Drops the queued answers and the events.
void ResetDialogs();

}  // namespace standin
