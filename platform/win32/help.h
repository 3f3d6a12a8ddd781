// The help viewer. The stand-in shows no help: WinHelpA records each request
// so tests and the host can read what would have been shown.
#pragma once

#include "win32/win32_types.h"

#include <string>
#include <vector>

#define HELP_CONTEXT 0x0001L
#define HELP_QUIT 0x0002L
#define HELP_INDEX 0x0003L
#define HELP_CONTENTS 0x0003L
#define HELP_HELPONHELP 0x0004L
#define HELP_SETINDEX 0x0005L
#define HELP_SETCONTENTS 0x0005L
#define HELP_CONTEXTPOPUP 0x0008L
#define HELP_FORCEFILE 0x0009L
#define HELP_CONTEXTMENU 0x000aL
#define HELP_FINDER 0x000bL
#define HELP_WM_HELP 0x000cL
#define HELP_SETPOPUP_POS 0x000dL
#define HELP_KEY 0x0101L
#define HELP_COMMAND 0x0102L
#define HELP_PARTIALKEY 0x0105L
#define HELP_MULTIKEY 0x0201L
#define HELP_SETWINPOS 0x0203L

extern "C" {

// Asks the help viewer to show (or, HELP_QUIT, close) a help file. Success:
// TRUE, the request recorded. Failure: FALSE with ERROR_INVALID_PARAMETER
// when file is nullptr for a command other than HELP_QUIT (nothing recorded).
// For HELP_KEY, HELP_PARTIALKEY and HELP_COMMAND data points at a string,
// which is recorded as text.
BOOL WinHelpA(HWND owner, LPCSTR file, UINT command, ULONG_PTR data);

}  // extern "C"

namespace standin {

// One help request.
struct HelpRequest {
  HWND owner = nullptr;
  std::string file;
  UINT command = 0;
  ULONG_PTR data = 0;
  std::string keyword;  // the string data of HELP_KEY, HELP_PARTIALKEY, HELP_COMMAND
};
// Every help request since the last reset, oldest first.
std::vector<HelpRequest> HelpRequests();
// Forgets the requests.
void ResetHelpRequests();

}  // namespace standin
