// The common object header that every description starts with.
#include "describe/describers/describers.h"

#include "describe/scope_text.h"
#include "host/host.h"

namespace vistamere {

// FIXME: the header lines come with the database's entity properties.
void DescribeEntityHeader(ScopeText&, AcDbEntity*) {}

}  // namespace vistamere
