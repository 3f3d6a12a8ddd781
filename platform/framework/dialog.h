// The framework's modal dialog with data exchange and validation.
//
//   class NameDialog : public CDialog {
//    public:
//     NameDialog() : CDialog(500) {}
//     CString m_name;
//     int m_count = 0;
//    protected:
//     void DoDataExchange(CDataExchange* dx) override {
//       DDX_Text(dx, 1002, m_name);
//       DDX_Text(dx, 1003, m_count);
//       DDV_MinMaxInt(dx, m_count, 0, 99);
//     }
//   };
//   NameDialog dialog;
//   if (dialog.DoModal() == IDOK) ... dialog.m_name ...
//
// Handlers are virtual functions instead of message maps. A failed
// exchange shows the framework's message, puts the focus on the control at
// fault and makes UpdateData return FALSE; no exception is involved, and
// none leaves the dialog procedure.
#pragma once

#include "framework/afx_types.h"
#include "framework/cstring.h"
#include "framework/cwnd.h"
#include "win32/dialog.h"

class CDialog;

// One data exchange run: its direction and the control last prepared (the
// one validation blames).
class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

  // The control id's window for an exchange; remembered as the last.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Marks the exchange failed; when saving, the last control gets the
  // focus (an edit control with its text selected). Later exchanges of the
  // same run do nothing.
  void Fail();
  bool HasFailed() const { return m_failed; }

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
  HWND m_hWndLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;

 private:
  bool m_failed = false;
};

// Integers: read as a signed decimal with blanks around it, anything else
// (overflow included) is refused with "Please enter an integer.".
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, CString& value);
// A check box's state (0, 1, 2).
void DDX_Check(CDataExchange* dx, int id, int& value);
// When saving, refuses a value outside [minimum, maximum] with "Please
// enter an integer between <min> and <max>.".
void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minimum, UINT maximum);
// The framework's message box: owned by the active window, captioned with
// the application name. Returns MessageBoxA's answer.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);

class CDialog : public CWnd {
 public:
  // The template is the resource templateId (RT_DIALOG) of the module the
  // framework's resource handle finds it in (AfxFindResourceHandle).
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  explicit CDialog(LPCTSTR templateName, CWnd* parent = nullptr);
  ~CDialog() override;

  // Runs the dialog modally, owned by the parent given or else the active
  // window's top-level window. Returns what EndDialog was given, -1 when
  // the template cannot be found or read.
  virtual INT_PTR DoModal();
  void EndDialog(int result);
  // Exchanges all members with the controls (saveAndValidate: from them);
  // FALSE when a value was refused.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  // Gets every message of the modal loop before the dialog manager; TRUE
  // when it took the message.
  virtual BOOL PreTranslateMessage(MSG* msg);

 protected:
  // Exchanges the data (UpdateData(FALSE)); TRUE gives the focus to the
  // first tab stop.
  virtual BOOL OnInitDialog();
  // UpdateData(TRUE), then EndDialog(IDOK) when it succeeded.
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* dx);
  // WM_COMMAND: IDOK and IDCANCEL go to OnOK and OnCancel. TRUE when handled.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // Any other message; TRUE when handled (the dialog manager does the rest
  // otherwise). result is what the message returns when handled.
  virtual BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  LPCTSTR m_lpszTemplateName = nullptr;
  UINT m_nIDHelp = 0;  // the help context: the template id
  CWnd* m_pParentWnd = nullptr;

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  static LRESULT CALLBACK MessageFilter(int code, WPARAM wParam, LPARAM lParam) noexcept;
};
