// The one place where an exception inside the COM run-time becomes an
// HRESULT: every exported function runs its body through com_guarded, so no
// exception reaches the caller across the COM boundary.
#pragma once

#include <new>
#include <type_traits>

#include "com/hresult.h"

namespace standin::internal {

// Runs body; an allocation failure gives E_OUTOFMEMORY, any other exception
// E_UNEXPECTED (from a callee that should not have thrown).
template <typename Body>
HRESULT com_guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// As com_guarded for a body without a result; an exception is swallowed, as
// the void functions of the platform have no way to report it.
template <typename Body>
void com_guarded_void(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace standin::internal
