// CDialog: template lookup through the module state, the dialog procedure
// that routes messages to the virtual handlers, the pre-translation hook of
// the modal loop, and the data exchange functions with their messages.
#include "framework/dialog.h"

#include "framework/module_state.h"
#include "win32/button.h"
#include "win32/codepage.h"
#include "win32/edit.h"
#include "win32/hook.h"
#include "win32/input.h"
#include "win32/locale.h"
#include "win32/resource.h"
#include "win32/thread.h"

#include <climits>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The dialogs whose windows exist, and the modal runs in progress (inner
// last), whose dialogs pre-translate the loop's messages.
std::unordered_map<HWND, CDialog*>& live_dialogs() {
  static auto* m = new std::unordered_map<HWND, CDialog*>();
  return *m;
}
std::vector<CDialog*>& modal_runs() {
  static auto* v = new std::vector<CDialog*>();
  return *v;
}

// The framework's own messages, in the user-interface language.
enum class Prompt { kInteger, kIntegerRange };

std::string prompt_text(Prompt prompt) {
  const bool chinese = standin::UiLanguage() == 2052;
  const char16_t* wide = nullptr;
  switch (prompt) {
    case Prompt::kInteger:
      wide = chinese ? u"\u8bf7\u8f93\u5165\u4e00\u4e2a\u6574\u6570\u3002" : u"Please enter an integer.";
      break;
    case Prompt::kIntegerRange:
      wide = chinese ? u"\u8bf7\u8f93\u5165\u4e00\u4e2a\u4ecb\u4e8e %1 \u548c %2 \u4e4b\u95f4\u7684\u6574\u6570\u3002"
                     : u"Please enter an integer between %1 and %2.";
      break;
  }
  const auto* text = reinterpret_cast<LPCWSTR>(wide);
  const int needed = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 1) return {};
  std::string out(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), needed, nullptr, nullptr);
  out.resize(static_cast<std::size_t>(needed - 1));
  return out;
}

std::string with_arguments(std::string text, const std::string& first, const std::string& second) {
  for (const auto& [marker, value] : {std::pair{"%1", first}, std::pair{"%2", second}}) {
    const std::size_t at = text.find(marker);
    if (at != std::string::npos) text.replace(at, 2, value);
  }
  return text;
}

std::string control_text(HWND control) {
  const int length = GetWindowTextLengthA(control);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
  const int got = GetWindowTextA(control, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

// A signed decimal with blanks around it; false for anything else,
// overflow included.
bool parse_integer(const std::string& text, long long minimum, long long maximum, long long& value) {
  std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string::npos) return false;
  bool negative = false;
  if (text[at] == '-' || text[at] == '+') negative = text[at++] == '-';
  const std::size_t digits = at;
  long long magnitude = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    magnitude = magnitude * 10 + (text[at] - '0');
    if (magnitude > maximum - minimum) return false;
  }
  if (at == digits || text.find_first_not_of(" \t", at) != std::string::npos) return false;
  value = negative ? -magnitude : magnitude;
  return value >= minimum && value <= maximum;
}

}  // namespace

int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
  HWND owner = ::GetActiveWindow();
  const char* caption = AfxGetModuleState()->m_lpszCurrentAppName;
  if (caption == nullptr) caption = AfxGetAppModuleState()->m_lpszCurrentAppName;
  return ::MessageBoxA(owner, text, caption != nullptr ? caption : "", type);
}

namespace {

void exchange_integer(CDataExchange* dx, int id, long long& value, long long minimum, long long maximum,
                      bool isSigned) {
  if (dx->HasFailed()) return;
  HWND control = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    ::SetWindowTextA(control, text);
    return;
  }
  long long parsed = 0;
  if (!parse_integer(control_text(control), isSigned ? minimum : 0, maximum, parsed)) {
    AfxMessageBox(prompt_text(Prompt::kInteger).c_str(), MB_OK | MB_ICONEXCLAMATION);
    dx->Fail();
    return;
  }
  value = parsed;
}

void check_range(CDataExchange* dx, long long value, long long minimum, long long maximum) {
  if (dx->HasFailed() || !dx->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
  const std::string text = with_arguments(prompt_text(Prompt::kIntegerRange), std::to_string(minimum),
                                          std::to_string(maximum));
  AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
  dx->Fail();
}

}  // namespace

HWND CDataExchange::PrepareCtrl(int id) {
  HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
  m_hWndLastControl = control;
  m_bEditLastControl = FALSE;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND control = PrepareCtrl(id);
  m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::Fail() {
  m_failed = true;
  if (!m_bSaveAndValidate || m_hWndLastControl == nullptr) return;
  ::SetFocus(m_hWndLastControl);
  if (m_bEditLastControl) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
  long long wide = value;
  exchange_integer(dx, id, wide, INT_MIN, INT_MAX, true);
  value = static_cast<int>(wide);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  long long wide = value;
  exchange_integer(dx, id, wide, 0, UINT_MAX, false);
  value = static_cast<UINT>(wide);
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  if (dx->HasFailed()) return;
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = control_text(control).c_str();
  } else {
    ::SetWindowTextA(control, value);
  }
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  if (dx->HasFailed()) return;
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
  } else {
    ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum) {
  check_range(dx, value, minimum, maximum);
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum) {
  check_range(dx, value, minimum, maximum);
}

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEA(templateId)), m_nIDHelp(templateId), m_pParentWnd(parent) {}

CDialog::CDialog(LPCTSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

CDialog::~CDialog() {
  if (m_hWnd != nullptr) {
    live_dialogs().erase(m_hWnd);
    ::DestroyWindow(m_hWnd);
  }
}

INT_PTR CDialog::DoModal() {
  HINSTANCE resources = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
  HRSRC found = ::FindResourceA(resources, m_lpszTemplateName, RT_DIALOG);
  if (found == nullptr) return -1;
  const auto* dialogTemplate = static_cast<LPCDLGTEMPLATEA>(::LockResource(::LoadResource(resources, found)));
  if (dialogTemplate == nullptr) return -1;
  HWND owner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
  if (owner == nullptr && ::GetActiveWindow() != nullptr) owner = ::GetAncestor(::GetActiveWindow(), GA_ROOT);

  // The modal loop offers each message to the dialog first.
  HHOOK filter = ::SetWindowsHookExA(WH_MSGFILTER, &CDialog::MessageFilter, nullptr, ::GetCurrentThreadId());
  modal_runs().push_back(this);
  const INT_PTR result = ::DialogBoxIndirectParamA(resources, dialogTemplate, owner, &CDialog::DialogProc,
                                                   reinterpret_cast<LPARAM>(this));
  modal_runs().pop_back();
  if (filter != nullptr) ::UnhookWindowsHookEx(filter);
  if (m_hWnd != nullptr) live_dialogs().erase(m_hWnd);
  m_hWnd = nullptr;
  return result;
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return dx.HasFailed() ? FALSE : TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM) {
  if (HIWORD(wParam) != BN_CLICKED) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
  }
}

BOOL CDialog::OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return FALSE; }

INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  try {
    CDialog* self = nullptr;
    if (message == WM_INITDIALOG) {
      self = reinterpret_cast<CDialog*>(lParam);
      if (self == nullptr) return FALSE;
      self->m_hWnd = hwnd;
      live_dialogs()[hwnd] = self;
      return self->OnInitDialog();
    }
    auto it = live_dialogs().find(hwnd);
    if (it == live_dialogs().end()) return FALSE;
    self = it->second;
    if (message == WM_COMMAND) return self->OnCommand(wParam, lParam);
    LRESULT result = 0;
    if (self->OnMessage(message, wParam, lParam, result)) {
      ::SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result);
      return TRUE;
    }
    if (message == WM_NCDESTROY) {
      live_dialogs().erase(hwnd);
      self->m_hWnd = nullptr;
    }
    return FALSE;
  } catch (...) {
    // The dialog stays as it was; the message counts as not handled.
    return FALSE;
  }
}

LRESULT CALLBACK CDialog::MessageFilter(int code, WPARAM wParam, LPARAM lParam) noexcept {
  try {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && msg != nullptr && !modal_runs().empty()) {
      CDialog* dialog = modal_runs().back();
      if (dialog->m_hWnd != nullptr && (msg->hwnd == dialog->m_hWnd || ::IsChild(dialog->m_hWnd, msg->hwnd)) &&
          dialog->PreTranslateMessage(msg)) {
        return 1;
      }
    }
  } catch (...) {
    // Not taken: the dialog manager handles the message.
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
