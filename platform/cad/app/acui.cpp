// The host's user-interface library entry.
#include "cad/app/acui.h"

void InitAcUiDLL() {}
