// Every database alive in the process, so that an entity name can be
// checked before it is trusted.
#pragma once

#include <vector>

class AcDbDatabase;

namespace standin::internal {
const std::vector<AcDbDatabase*>& all_databases();
}
