// What the interpreter asks of the external-function tables: whether the
// current document has a function of a name, and calling it.
#pragma once

#include <string>

#include "cad/ed/lisp/internal/interpreter.h"

namespace standin::internal::lisp {

// Whether the current document has an external function of that name
// (capitals).
bool is_external_function(const std::string& name);

// Calls the current document's external function `name` with the
// arguments as a result-buffer chain: its module's direct function for the
// code when it registered one, else kInvkSubrMsg to its module. The value
// is what the function last handed to an acedRet* call, nil when none.
Result call_external_function(Interpreter& lisp, const std::string& name, Arguments args);

}  // namespace standin::internal::lisp
