// The automation values of the LISP COM bridge: VLA-objects, variants and
// caught errors, the conversions between LISP values and VARIANTs, and the
// host's texts for failed automation calls.
#pragma once

#include <string>

#include "cad/ed/lisp/internal/interpreter.h"
#include "com/com.h"

namespace standin::internal::lisp {

// What a VLA-object value holds: one reference on the object's IDispatch,
// dropped by vlax-release-object (every copy of the value then sees it
// released) or when the last copy goes.
struct AutomationObject {
  ComPtr<IDispatch> dispatch;
  // The interface's name and address, printed also once the object is
  // released.
  std::string interfaceName;
  const void* address = nullptr;
};

struct VariantBox {
  UniqueVariant value;
};

struct CaughtError {
  std::string message;  // as the host prints it after "; error: "
};

// A VLA-object for `dispatch`, named by its type information; nil for a
// null one.
Value make_object(ComPtr<IDispatch> dispatch);
// The VLA-object of a value, or nullptr when it is none.
AutomationObject* as_object(const Value& value);

// A variant value owning `variant`.
Value make_variant(UniqueVariant variant);
// The VARIANT of a variant value, or nullptr when it is none.
const VARIANT* as_variant(const Value& value);

Value make_caught_error(std::string message);
const CaughtError* as_caught_error(const Value& value);

// LISP to VARIANT, as the host passes arguments: integers VT_I4, reals
// VT_R8, strings VT_BSTR (from the ANSI code page), T and :vlax-true
// VARIANT_TRUE, nil and :vlax-false VARIANT_FALSE, :vlax-null VT_NULL,
// VLA-objects VT_DISPATCH (retained), variants a copy of theirs.
// Failure: "lisp value has no coercion to VARIANT with this type: ..." for
// anything else (a list, a function, another symbol), "Automation Error.
// Object was released" for a released object; `out` is then VT_EMPTY.
Result value_to_variant(Interpreter& lisp, const Value& value, UniqueVariant& out);

// VARIANT to LISP (through VT_BYREF): VT_EMPTY and VT_NULL nil, integer
// types integers (beyond 32 bits reals), VT_R4, VT_R8, VT_CY and VT_DATE
// reals, VT_BSTR strings (in the ANSI code page), VT_BOOL :vlax-true or
// :vlax-false, VT_DISPATCH (and VT_UNKNOWN answering IDispatch) VLA-objects,
// null ones nil; what has no LISP form (VT_ERROR, arrays) stays a variant.
Result variant_to_value(Interpreter& lisp, const VARIANT& variant);

// A variant's value as it prints inside "#<variant 3 5>": numbers and
// strings as princ shows them, :vlax-true, an object's printed form,
// nothing for an empty or null one or a value with no LISP form.
std::string variant_text(const VARIANT& variant);
// "#<VLA-OBJECT IApplication 0a1b2c3d>", without the name when the object
// gives no type information.
std::string object_text(const std::string& interfaceName, const void* address);

// The host's error text for a failed automation call: "Automation Error. "
// with the server's description (DISP_E_EXCEPTION), "ActiveX Server
// returned an error: " with the system's text for the argument and member
// errors of IDispatch, "Automation Error. " with it for the rest.
std::string automation_error(HRESULT hr, const EXCEPINFO* exception);

// Text in the ANSI code page as UTF-16 and back.
std::u16string wide_from_ansi(const std::string& text);
std::string ansi_from_wide(std::u16string_view text);

}  // namespace standin::internal::lisp
