// The help viewer's requests, recorded in order.
#include "win32/help.h"

#include "win32/internal/guard.h"
#include "win32/last_error.h"

namespace standin {
namespace {

std::vector<HelpRequest>& requests() {
  static auto* r = new std::vector<HelpRequest>();
  return *r;
}

BOOL win_help(HWND owner, LPCSTR file, UINT command, ULONG_PTR data) {
  if (file == nullptr && command != HELP_QUIT) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HelpRequest request;
  request.owner = owner;
  request.file = file != nullptr ? file : "";
  request.command = command;
  request.data = data;
  const bool stringData = command == HELP_KEY || command == HELP_PARTIALKEY || command == HELP_COMMAND;
  if (stringData && data != 0) request.keyword = reinterpret_cast<const char*>(data);
  requests().push_back(std::move(request));
  return TRUE;
}

}  // namespace

std::vector<HelpRequest> HelpRequests() { return requests(); }

void ResetHelpRequests() { requests().clear(); }

}  // namespace standin

extern "C" BOOL WinHelpA(HWND owner, LPCSTR file, UINT command, ULONG_PTR data) {
  return standin::internal::guarded(FALSE, [&] { return standin::win_help(owner, file, command, data); });
}
