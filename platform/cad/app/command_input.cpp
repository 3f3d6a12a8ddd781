// The main window's WM_COPYDATA block check.
#include "cad/app/command_input.h"

#include <cstring>
#include <string_view>

#include "win32/message.h"

namespace standin {

LRESULT acceptCopyData(const COPYDATASTRUCT* data) {
  if (data == nullptr || data->dwData != kCopyDataCommandInput) return 0;
  if (data->cbData == 0 || data->lpData == nullptr) return 0;
  // The terminator must lie inside the block the sender vouched for: the
  // text is never read past cbData.
  const auto* bytes = static_cast<const char*>(data->lpData);
  const void* zero = std::memchr(bytes, '\0', data->cbData);
  if (zero == nullptr) return 0;
  queueCommandInput(std::string_view(bytes, static_cast<const char*>(zero) - bytes));
  return 1;
}

}  // namespace standin
