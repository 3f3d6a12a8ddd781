// Values as text: prin1's readable form and princ's plain form, as the
// host's command line shows them.
#pragma once

#include <string>

#include "cad/ed/lisp/internal/value.h"

namespace standin::internal::lisp {

// prin1: strings quoted with their control characters escaped, reals with
// six significant digits ("3.14159", "1.0", "2.14748e+009"), symbols in
// capitals, "nil", lists with dotted tails.
std::string print_readable(const Value& value);
// princ: as print_readable, but strings as they are.
std::string print_plain(const Value& value);
// The names the host prints for objects with no readable form carry an
// address; ours is the object's, cut to the host's 32 bits ("0a1b2c3d").
std::string address_of(const void* p);
// A real as the host prints it.
std::string format_real(double value);

}  // namespace standin::internal::lisp
