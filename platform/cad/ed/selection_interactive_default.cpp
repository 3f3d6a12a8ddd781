// The fallback of the interactive selection prompt while no command
// processor defines it: the user is taken to have cancelled. A weak
// definition in a file of its own, so that the processor's definition
// replaces it at link time and no call is bound to this one early.
#include "cad/ed/internal/interactive_selection.h"

namespace standin::internal {

__attribute__((weak)) int interactive_selection(ads_name) { return RTCAN; }

}  // namespace standin::internal
