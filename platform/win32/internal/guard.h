// The one place where an exception inside the platform becomes a Win32
// failure: every exported function runs its body through guarded, so no
// exception reaches the module that called it.
#pragma once

#include <type_traits>

#include "win32/last_error.h"
#include "win32/win32_types.h"

namespace standin::internal {

// Runs body; an exception gives failure with ERROR_OUTOFMEMORY (the only
// one the bodies can raise is an allocation failure).
template <typename Body>
std::invoke_result_t<Body&> guarded(std::type_identity_t<std::invoke_result_t<Body&>> failure, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    SetLastError(ERROR_OUTOFMEMORY);
    return failure;
  }
}

}  // namespace standin::internal
