// The process environment and the system version.
#include "win32/environment.h"

#include <cstring>
#include <string>
#include <string_view>

#include "win32/internal/guard.h"
#include "win32/last_error.h"

extern char** environ;

namespace standin::internal {
namespace {

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'a' && a[i] <= 'z') ? static_cast<char>(a[i] - 32) : a[i];
    const char y = (b[i] >= 'a' && b[i] <= 'z') ? static_cast<char>(b[i] - 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// Windows' variable names ignore case; an exact match wins over the others.
const char* find_variable(std::string_view name) {
  const char* folded = nullptr;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    if (equals == nullptr) continue;
    const std::string_view entryName(*entry, static_cast<size_t>(equals - *entry));
    if (entryName == name) return equals + 1;
    if (folded == nullptr && same_name_ignoring_case(entryName, name)) folded = equals + 1;
  }
  return folded;
}

std::string expand(std::string_view rest) {
  std::string result;
  while (!rest.empty()) {
    const size_t open = rest.find('%');
    if (open == std::string_view::npos) {
      result += rest;
      break;
    }
    result += rest.substr(0, open);
    rest.remove_prefix(open);
    const size_t close = rest.find('%', 1);
    if (close == std::string_view::npos) {
      result += rest;
      break;
    }
    const std::string_view name = rest.substr(1, close - 1);
    const char* value = name.empty() ? nullptr : find_variable(name);
    if (value != nullptr) {
      result += value;
      rest.remove_prefix(close + 1);
    } else {
      // The unknown reference is kept; its closing '%' may open the next one.
      result += rest.substr(0, close);
      rest.remove_prefix(close);
    }
  }
  return result;
}

}  // namespace
}  // namespace standin::internal

extern "C" {

DWORD ExpandEnvironmentStringsA(LPCSTR source, LPSTR destination, DWORD size) {
  if (source == nullptr || (destination == nullptr && size != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return standin::internal::guarded(DWORD{0}, [&]() -> DWORD {
    const std::string result = standin::internal::expand(source);
    const DWORD needed = static_cast<DWORD>(result.size() + 1);
    if (needed <= size) std::memcpy(destination, result.c_str(), needed);
    return needed;
  });
}

DWORD GetVersion() { return (2600u << 16) | (1u << 8) | 5u; }

}  // extern "C"
