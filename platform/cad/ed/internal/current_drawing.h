// The editor's way to the current drawing's header variables.
#pragma once

class DrawingVariables;

namespace standin::internal {

// The variables of the current drawing (acdbCurDwg), or nullptr when no
// drawing is current. Valid until the current drawing changes or closes.
DrawingVariables* current_drawing_variables();

}  // namespace standin::internal
