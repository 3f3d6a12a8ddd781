// acrx_abort: the host's fatal stop.
#pragma once

#include "cad/base/ac_char.h"

// Prints "FATAL ERROR: " and the formatted message to the standard error
// stream and ends the process. Never returns.
[[noreturn]] void acrx_abort(const ACHAR* format, ...);
