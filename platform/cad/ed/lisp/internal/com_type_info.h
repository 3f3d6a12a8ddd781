// What an automation object's type information says of it: the name of its
// interface and the kind of each member, read as the host's bridge reads it.
#pragma once

#include <string>

#include "com/dispatch.h"

namespace standin::internal::lisp {

struct MemberKinds {
  bool readable = false;  // a property get
  bool writable = false;  // a property put or put-by-reference
  bool method = false;
  // Whether the get or the method is declared to answer a VARIANT, which the
  // host hands to LISP as a variant, not as the value inside it.
  bool getAnswersVariant = false;
  bool methodAnswersVariant = false;
};

// The name of the object's interface ("IApplication"), in the ANSI code
// page; empty when the object gives no type information.
std::string interface_name(IDispatch* dispatch);

// Success: true, and the kinds member `id` has in the object's interface
// or its bases (all false when it has none of that id). False when the
// object gives no type information; `kinds` is then untouched.
bool member_kinds(IDispatch* dispatch, DISPID id, MemberKinds& kinds);

}  // namespace standin::internal::lisp
