// The application-framework pieces in one include.
#pragma once

#include "framework/afx_types.h"
#include "framework/cpoint.h"
#include "framework/crect.h"
#include "framework/cstring.h"
#include "framework/cwnd.h"
#include "framework/dialog.h"
#include "framework/extension_module.h"
#include "framework/module_state.h"
