// How a document's view is first placed and fitted to boxes of the drawing.
#pragma once

#include "cad/app/host_document.h"

namespace standin::internal {

// The view a drawing opens with: its saved plan view (an "*Active"
// viewport the host made, with a new record's values, is none); else its
// extents from EXTMIN/EXTMAX, or computed from its entities; else its
// limits.
ViewGeometry initial_view(const HostDocument& document);
// The height of the view that shows the drawing's limits whole.
double limits_view_height(const HostDocument& document);

}  // namespace standin::internal
