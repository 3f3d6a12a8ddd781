// The whole COM run-time in one include.
#pragma once

#include "com/activation.h"
#include "com/bstr.h"
#include "com/com_ptr.h"
#include "com/connection_point.h"
#include "com/disp_invoke.h"
#include "com/dispatch.h"
#include "com/error_info.h"
#include "com/event_source.h"
#include "com/guid.h"
#include "com/hresult.h"
#include "com/ole_font.h"
#include "com/registrar.h"
#include "com/type_info.h"
#include "com/type_library.h"
#include "com/unknown.h"
#include "com/variant.h"
