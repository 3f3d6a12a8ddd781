// The calling thread's error object, released when the thread leaves COM.
#pragma once

namespace standin::internal {

void release_thread_error_info() noexcept;

}  // namespace standin::internal
