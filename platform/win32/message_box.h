// The message box. No one sits at the stand-in's screen: the scripted user
// answers each box from the answers queued before it opens.
//
//   standin::QueueMessageBoxAnswer(IDYES);            // the user will press Yes
//   if (MessageBoxA(owner, "Save?", "App", MB_YESNO | MB_ICONQUESTION) == IDYES) ...
//   standin::LastMessageBox()->text;                  // "Save?"
//
// While it is open the box is a real window owned by the given window, which
// it disables as a modal box does; it closes before MessageBoxA returns. A
// box with no queued answer (or with an answer it has no button for) ends
// the way Escape or the close box ends it: Cancel, No or OK by its type.
#pragma once

#include "win32/win32_types.h"

#include <optional>
#include <string>
#include <vector>

// Buttons.
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
#define MB_TYPEMASK 0x0000000FL
// Icons.
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_USERICON 0x00000080L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONMASK 0x000000F0L
// Default button.
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
#define MB_DEFMASK 0x00000F00L
// Modality and the rest.
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_MODEMASK 0x00003000L
#define MB_HELP 0x00004000L
#define MB_NOFOCUS 0x00008000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_DEFAULT_DESKTOP_ONLY 0x00020000L
#define MB_TOPMOST 0x00040000L
#define MB_RIGHT 0x00080000L
#define MB_RTLREADING 0x00100000L

// Dialog and message box results (the ids of their standard buttons).
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11

#define ERROR_INVALID_MSGBOX_STYLE 1581L

extern "C" {

// Shows a message box and returns the id of the button the user pressed.
// text nullptr shows an empty text; caption nullptr shows "Error". Failure:
// 0 with ERROR_INVALID_MSGBOX_STYLE (a button set past MB_CANCELTRYCONTINUE)
// or ERROR_INVALID_WINDOW_HANDLE (an owner that is not a window); no box is
// shown or recorded then.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

}  // extern "C"

namespace standin {

// The next message box will be answered with this button id (IDOK, IDYES...).
void QueueMessageBoxAnswer(int id);

// One message box that opened: what it asked and how it ended.
struct MessageBoxEvent {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
  bool scripted = false;  // a queued answer was one of its buttons
  int result = 0;         // the id MessageBoxA returned
};
// The last message box since the last reset, if any.
std::optional<MessageBoxEvent> LastMessageBox();
// Every message box since the last reset, oldest first.
std::vector<MessageBoxEvent> MessageBoxEvents();
// Drops the queued answers and the events.
void ResetMessageBoxes();

}  // namespace standin
