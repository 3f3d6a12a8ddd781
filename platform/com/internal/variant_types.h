// Which VARTYPEs a VARIANT may carry, shared by copying, clearing and
// conversion.
#pragma once

#include "com/variant.h"

namespace standin::internal {

// A type a VARIANT may hold by value (VT_EMPTY ... VT_UINT, not VT_VARIANT).
bool is_value_type(VARTYPE type);
// A VARIANT's vt as the run-time accepts it: a value type, or VT_BYREF of a
// value type or of VT_VARIANT. Arrays, records and decimals are not provided.
bool is_supported_variant_type(VARTYPE vt);

}  // namespace standin::internal

namespace standin::internal {

// The by-value form of `source`, following one VT_BYREF level; the result
// does not own what it holds. DISP_E_BADVARTYPE for an unsupported type.
HRESULT variant_value(const VARIANT& source, VARIANT* value);

}  // namespace standin::internal
