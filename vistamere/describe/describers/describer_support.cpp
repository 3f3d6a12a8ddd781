// What the built-in describers share.
#include "describe/describers/describer_support.h"

#include "describe/display_texts.h"
#include "host/sysvar.h"

namespace vistamere {

const double kPi = std::atan2(0.0, -1.0);

int Luprec() { return GetIntSysvar(Text(kTextLuprec)); }
int Aunits() { return GetIntSysvar(Text(kTextAunits)); }

}  // namespace vistamere
