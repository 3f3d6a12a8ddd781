// Values as result-buffer chains and back: the arguments an external
// function reads with acedGetArgs and the values it returns.
#pragma once

#include <string>

#include "cad/base/ads_types.h"
#include "cad/ed/lisp/internal/interpreter.h"

namespace standin::internal::lisp {

// The chain of the arguments as the host hands them to an external
// function: integers within -32768..32767 as RTSHORT, beyond as RTLONG;
// reals RTREAL; strings RTSTR; T RTT; nil RTNIL; names RTENAME and
// RTPICKS; a list of two or three reals RTPOINT or RT3DPOINT; any other
// list RTLB ... RTLE, a dotted tail after RTDOTE. nullptr for no arguments.
// Failure: an argument with no result-buffer form (a symbol other than T, a
// function); chain untouched.
Result arguments_to_chain(Arguments args, UniqueResbuf& chain);

enum class ChainShape {
  kList,   // the chain's items are the elements of a list (acedRetList)
  kValue,  // the chain is one value (acedRetVal)
};

// The value of a chain: numbers, strings, names, points (lists of reals),
// T, nil, the blank symbol for RTVOID, lists between RTLB and RTLE with a
// dotted tail after RTDOTE.
// Failure: unbalanced RTLB and RTLE, a misplaced RTDOTE, a type code with no
// value of its own, or (kValue) more or less than one value.
Result chain_to_value(Interpreter& lisp, const resbuf* chain, ChainShape shape);

// A system variable's value (acedGetVar's result) as a value: nil for a
// type with no value of its own.
Value variable_to_value(const resbuf& rb);

}  // namespace standin::internal::lisp
