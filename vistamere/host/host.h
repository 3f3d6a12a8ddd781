// The one include through which the module reaches its platform: the host's
// run-time, database, geometry and editor interfaces, and Win32.
#pragma once

#include "cad/base/ads_types.h"
#include "cad/base/error_status.h"
#include "cad/rx/abort.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/rx_class.h"
#include "cad/rx/rx_dictionary.h"
#include "cad/rx/rx_object.h"
#include "win32/module.h"
#include "win32/win32_types.h"
