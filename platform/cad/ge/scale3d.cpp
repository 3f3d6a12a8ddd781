// The identity scale (1, 1, 1).
#include "cad/ge/scale3d.h"

const AcGeScale3d AcGeScale3d::kIdentity(1.0, 1.0, 1.0);
