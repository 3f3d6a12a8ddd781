// acrx_abort: the host's fatal error stop.
#include "cad/rx/abort.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// Reports a fatal message, empty for a null format, flushing stderr first because std::abort need
// not flush open streams.
void acrx_abort(const ACHAR* format, ...) {
  std::fputs("FATAL ERROR: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format != nullptr ? format : "", args);
  va_end(args);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::abort();
}
