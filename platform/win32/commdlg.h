// The common font dialog. No one sits at the stand-in's screen: the host's
// scripted user answers each dialog from answers queued before it opens.
//
//   standin::QueueFontDialogAnswer(chosen);        // the user will pick this
//   LOGFONTA lf = current;
//   CHOOSEFONTA cf{};
//   cf.lStructSize = sizeof cf;
//   cf.hwndOwner = mainWindow;
//   cf.lpLogFont = &lf;
//   cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
//   if (ChooseFontA(&cf)) { ... lf is the chosen font ... }
//
// While it is open the dialog is a real window that takes the activation
// from its owner and disables it, as a modal dialog does; it closes before
// ChooseFontA returns. A dialog with no queued answer is cancelled (and
// recorded), so nothing ever waits for a user.
#pragma once

#include "win32/gdi.h"
#include "win32/win32_types.h"

#include <vector>

using LPCFHOOKPROC = UINT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSEFONTA {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;
  LPLOGFONTA lpLogFont;
  INT iPointSize;
  DWORD Flags;
  COLORREF rgbColors;
  LPARAM lCustData;
  LPCFHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  HINSTANCE hInstance;
  LPSTR lpszStyle;
  WORD nFontType;
  WORD reserved;
  INT nSizeMin;
  INT nSizeMax;
};
using LPCHOOSEFONTA = CHOOSEFONTA*;

#define CF_SCREENFONTS 0x00000001
#define CF_PRINTERFONTS 0x00000002
#define CF_BOTH (CF_SCREENFONTS | CF_PRINTERFONTS)
#define CF_SHOWHELP 0x00000004
#define CF_ENABLEHOOK 0x00000008
#define CF_ENABLETEMPLATE 0x00000010
#define CF_ENABLETEMPLATEHANDLE 0x00000020
#define CF_INITTOLOGFONTSTRUCT 0x00000040
#define CF_USESTYLE 0x00000080
#define CF_EFFECTS 0x00000100
#define CF_APPLY 0x00000200
#define CF_ANSIONLY 0x00000400
#define CF_SCRIPTSONLY CF_ANSIONLY
#define CF_NOVECTORFONTS 0x00000800
#define CF_NOSIMULATIONS 0x00001000
#define CF_LIMITSIZE 0x00002000
#define CF_FIXEDPITCHONLY 0x00004000
#define CF_WYSIWYG 0x00008000
#define CF_FORCEFONTEXIST 0x00010000
#define CF_SCALABLEONLY 0x00020000
#define CF_TTONLY 0x00040000
#define CF_NOFACESEL 0x00080000
#define CF_NOSTYLESEL 0x00100000
#define CF_NOSIZESEL 0x00200000
#define CF_SELECTSCRIPT 0x00400000
#define CF_NOSCRIPTSEL 0x00800000
#define CF_NOVERTFONTS 0x01000000

#define BOLD_FONTTYPE 0x0100
#define ITALIC_FONTTYPE 0x0200
#define REGULAR_FONTTYPE 0x0400
#define SCREEN_FONTTYPE 0x2000
#define PRINTER_FONTTYPE 0x4000
#define SIMULATED_FONTTYPE 0x8000

#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_NOHOOK 0x000B
#define CFERR_MAXLESSTHANMIN 0x2002

extern "C" {

// Runs the font dialog. Success (the user chose a font): TRUE, *lpLogFont
// is the chosen font, iPointSize its size in tenths of a point, nFontType
// its kind, rgbColors its colour under CF_EFFECTS. Cancel: FALSE with
// CommDlgExtendedError 0 and the record untouched. Failure: FALSE with
// CDERR_STRUCTSIZE (lStructSize is not sizeof(CHOOSEFONTA)),
// CDERR_INITIALIZATION (no record or no LOGFONTA), CFERR_MAXLESSTHANMIN; hook
// procedures and templates are not implemented (CDERR_NOHOOK /
// CDERR_NOTEMPLATE, last error ERROR_CALL_NOT_IMPLEMENTED).
BOOL ChooseFontA(LPCHOOSEFONTA chooseFont);
// The error of the last common dialog call, 0 after success or cancel.
DWORD CommDlgExtendedError();

}  // extern "C"

namespace standin {

// The next font dialog will be confirmed with this font (and colour).
void QueueFontDialogAnswer(const LOGFONTA& font, COLORREF color = 0);
// The next font dialog will be cancelled.
void QueueFontDialogCancel();

// One font dialog that opened: how it was asked for and how it ended.
struct FontDialogEvent {
  HWND owner = nullptr;
  DWORD flags = 0;
  LOGFONTA initial{};   // the record the dialog started from
  bool scripted = false;  // an answer was queued (otherwise it was cancelled)
  bool confirmed = false;
  LOGFONTA chosen{};
};
// Every font dialog since the last reset, oldest first.
std::vector<FontDialogEvent> FontDialogEvents();
// Drops the queued answers and the events.
void ResetFontDialog();

}  // namespace standin
