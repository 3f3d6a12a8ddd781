// The command-line input queue and the WM_COPYDATA block check.
#include "cad/app/command_input.h"

#include <cstring>

#include "win32/message.h"

namespace standin {

namespace {

std::string& queue() {
  static auto* s = new std::string();
  return *s;
}

}  // namespace

void queueCommandInput(std::string_view text) { queue().append(text); }

const std::string& pendingCommandInput() { return queue(); }

std::string takeCommandInput() {
  std::string taken;
  taken.swap(queue());
  return taken;
}

void clearCommandInput() { queue().clear(); }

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
