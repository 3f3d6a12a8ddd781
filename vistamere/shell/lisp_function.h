// The module's LISP function "vistamere": reads the seven settings as a
// list and changes any of them by position.
//
//   (vistamere)              ; (500 1 0 1 1 0 -1), nothing changed
//   (vistamere nil 1)        ; the popup switched on; the list as it was before
//   (vistamere 250.9)        ; a timer interval of 250
#pragma once

#include <span>

#include "host/host.h"

namespace vistamere {

struct LispEntry {
  const char* name;
  int (*function)();
  // Registered with acedRegFunc too, so that the host calls it directly.
  bool registerDirect;
};

// The table; an entry's index is its function code.
std::span<const LispEntry> LispTable();

// Defines every function of the table in the current document (the host's
// kLoadDwgMsg), by name and function code.
void DefineLispFunctions();
// Undefines them there (kUnloadDwgMsg).
void UndefineLispFunctions();
// Calls the function whose code the host gives (acedGetFunCode) for
// kInvkSubrMsg. A code that names no entry calls nothing: RSERR.
int InvokeLispFunction();

// "vistamere": returns the settings as they were, then applies the
// arguments (see the table in the source). RSRSLT; RSERR only when
// something failed beyond the arguments (they never make it fail).
int VistamereLispFunction() noexcept;

}  // namespace vistamere
