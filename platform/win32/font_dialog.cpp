// The font dialog: a modal window for the time it is open, answered at once
// by the scripted user's queued answers.
#include "win32/commdlg.h"

#include "win32/internal/font_engine.h"
#include "win32/internal/guard.h"
#include "win32/last_error.h"
#include "win32/message.h"
#include "win32/system_metrics.h"
#include "win32/window.h"
#include "win32/window_class.h"

#include <deque>

namespace standin {
namespace {

struct Answer {
  bool confirm = false;
  LOGFONTA font{};
  COLORREF color = 0;
};

struct DialogScript {
  std::deque<Answer> answers;
  std::vector<FontDialogEvent> events;
  DWORD lastError = 0;
};

DialogScript& script() {
  static DialogScript* s = new DialogScript();
  return *s;
}

constexpr char kDialogClass[] = "Standin.FontDialog";

// The window the dialog shows while it is open; nullptr if it cannot be made.
HWND open_dialog_window(HWND owner) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = kDialogClass;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  // The class may be there already, or have gone with a window system reset.
  RegisterClassA(&wc);
  HWND dialog = CreateWindowExA(WS_EX_DLGMODALFRAME, kDialogClass, "Font", WS_POPUP | WS_CAPTION | WS_SYSMENU, 100,
                                100, 420, 300, owner, nullptr, nullptr, nullptr);
  if (dialog == nullptr) return nullptr;
  ShowWindow(dialog, SW_SHOW);
  return dialog;
}

int point_size_tenths(const LOGFONTA& font) {
  if (font.lfHeight < 0) return MulDiv(-font.lfHeight, 720, 96);
  if (font.lfHeight == 0) return 0;
  // A cell height: the em is the cell without its internal leading.
  const TEXTMETRICA tm = internal::RealizedFont::Realize(font)->Metrics();
  return MulDiv(tm.tmHeight - tm.tmInternalLeading, 720, 96);
}

BOOL choose_font(LPCHOOSEFONTA cf) {
  DialogScript& s = script();
  s.lastError = 0;
  if (cf == nullptr || cf->lpLogFont == nullptr) {
    s.lastError = CDERR_INITIALIZATION;
    return FALSE;
  }
  if (cf->lStructSize != sizeof(CHOOSEFONTA)) {
    s.lastError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if ((cf->Flags & CF_ENABLEHOOK) != 0 || (cf->Flags & (CF_ENABLETEMPLATE | CF_ENABLETEMPLATEHANDLE)) != 0) {
    s.lastError = (cf->Flags & CF_ENABLEHOOK) != 0 ? CDERR_NOHOOK : CDERR_NOTEMPLATE;
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
  }
  if ((cf->Flags & CF_LIMITSIZE) != 0 && cf->nSizeMax < cf->nSizeMin) {
    s.lastError = CFERR_MAXLESSTHANMIN;
    return FALSE;
  }

  FontDialogEvent event;
  event.owner = cf->hwndOwner;
  event.flags = cf->Flags;
  if ((cf->Flags & CF_INITTOLOGFONTSTRUCT) != 0) event.initial = *cf->lpLogFont;

  // The owner is disabled and loses the activation while the dialog is up.
  HWND owner = cf->hwndOwner != nullptr && IsWindow(cf->hwndOwner) ? cf->hwndOwner : nullptr;
  const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  HWND dialog = open_dialog_window(owner);

  Answer answer;
  if (!s.answers.empty()) {
    answer = s.answers.front();
    s.answers.pop_front();
    event.scripted = true;
  }
  event.confirmed = answer.confirm;
  if (answer.confirm) event.chosen = answer.font;

  if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (dialog != nullptr) DestroyWindow(dialog);
  s.events.push_back(event);
  if (!answer.confirm) return FALSE;

  *cf->lpLogFont = answer.font;
  cf->iPointSize = point_size_tenths(answer.font);
  cf->nFontType = static_cast<WORD>(SCREEN_FONTTYPE | (answer.font.lfWeight >= FW_SEMIBOLD ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                                    (answer.font.lfItalic != 0 ? ITALIC_FONTTYPE : 0));
  if ((cf->Flags & CF_EFFECTS) != 0) cf->rgbColors = answer.color;
  return TRUE;
}

}  // namespace

void QueueFontDialogAnswer(const LOGFONTA& font, COLORREF color) {
  script().answers.push_back(Answer{true, font, color});
}

void QueueFontDialogCancel() { script().answers.push_back(Answer{}); }

std::vector<FontDialogEvent> FontDialogEvents() { return script().events; }

void ResetFontDialog() {
  script().answers.clear();
  script().events.clear();
  script().lastError = 0;
}

}  // namespace standin

extern "C" BOOL ChooseFontA(LPCHOOSEFONTA chooseFont) {
  return standin::internal::guarded(FALSE, [&] { return standin::choose_font(chooseFont); });
}

extern "C" DWORD CommDlgExtendedError() { return standin::script().lastError; }
