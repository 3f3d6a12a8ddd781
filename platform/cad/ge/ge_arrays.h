// The geometry library's arrays of scalars and of untyped pointers (the
// last carries curve lists, as for AcGeCompositeCurve2d).
#pragma once

#include "cad/base/ac_array.h"

using AcGeDoubleArray = AcArray<double>;
using AcGeIntArray = AcArray<int>;
using AcGeVoidPointerArray = AcArray<void*>;
