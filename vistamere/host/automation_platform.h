// The host's automation calls beyond host.h: the automation object of a
// database object (AcAxGetIUnknownOfObject), the host application's
// automation object (acedGetIDispatch), and COM's IUnknown and BSTR.
#pragma once

#include "cad/ax/ax_object.h"
#include "com/bstr.h"
#include "com/unknown.h"
#include "com/variant.h"
#include "host/host.h"
