// The geometry library's global tolerance, 1e-10 for points and vectors.
#include "cad/ge/ge_context.h"

AcGeTol AcGeContext::gTol;
