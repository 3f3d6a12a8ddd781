// The interactive "Select objects: " prompt behind acedSSGet with neither a
// mode nor a point. The command processor defines it; without one the
// platform's fallback answers RTCAN.
#pragma once

#include "cad/base/ads_types.h"

namespace standin::internal {

// Prompts "Select objects: " in the current drawing until the user ends the
// selection, using the pickfirst set instead when one is present and the
// active command allows it. Success: RTNORM, ss names a new selection set
// (made with acedSSAdd) that the caller frees. Failure: RTCAN on ESC,
// RTERROR when nothing was selected; ss untouched and no set left open.
int interactive_selection(ads_name ss);

}  // namespace standin::internal
