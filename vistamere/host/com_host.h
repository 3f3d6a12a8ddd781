// The COM and OLE Automation run-time as the automation side of the module
// sees it: activation, BSTR and VARIANT, IDispatch, connection points, error
// information, OLE fonts and type libraries.
#pragma once

#include "com/com.h"
#include "com/registrar.h"
// The host's automation objects of drawing objects and of the application.
#include "cad/ax/ax_object.h"
