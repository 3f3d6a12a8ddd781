// AcGeContext: the geometry library's global settings. gTol is the
// tolerance every comparison uses when the caller passes none (and that the
// operators == and != of points and vectors use).
#pragma once

#include "cad/ge/ge_tol.h"

struct AcGeContext {
  static AcGeTol gTol;
};
