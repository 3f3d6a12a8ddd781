// Marks code that reaches the classes of the host's optional modules (raster
// images, tables), which the module finds by name and never links against.
#pragma once

// Their declarations, for the few files that describe their objects; the
// rest of the module sees none of them.
#include "cad/modules/raster_image/raster_image.h"
#include "cad/modules/table/table.h"

// Their type information lives in those modules, so the undefined-behaviour
// sanitizer's dynamic type check cannot run on casts to them or calls
// through them; the code checks the class by name (isKindOf) instead.
#define VISTAMERE_OPTIONAL_CLASS_ACCESS __attribute__((no_sanitize("vptr")))
