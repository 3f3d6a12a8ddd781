// The table of built-in describers.
#include "describe/describer_table.h"

#include <new>

#include "describe/describers/describers.h"

namespace vistamere {

namespace {

struct Row {
  const char* className;
  Describer describer;
};

// The position of a row is the index that At takes. A row beyond kSize does not compile, but one
// too few leaves a row of null pointers that Create would still use, so change kSize together with
// the rows.
constexpr Row kRows[DescriberTable::kSize] = {
    {"AcDbEntity", &DescribeEntityHeader},
    {"AcDbCurve", &DescribeCurve},
    {"AcDbPoint", &DescribePoint},
    {"AcDbLine", &DescribeLine},
    {"AcDbCircle", &DescribeCircle},
    {"AcDbArc", &DescribeArc},
    {"AcDbPolyline", &DescribePolyline},
    {"AcDb2dPolyline", &Describe2dPolyline},
    {"AecDbEntity", &DescribeAecEntity},
    {"AecDbWall", &DescribeAecWall},
    {"AecDbRoof", &DescribeAecRoof},
    {"AecDbStair", &DescribeAecStair},
    {"AecDbRailing", &DescribeAecRailing},
    {"AecDbOpeningBase", &DescribeAecOpening},
    {"AecDbOpenFiller", &DescribeAecOpenFiller},
    {"AecDbDoor", &DescribeAecDoor},
    {"AecDbWindow", &DescribeAecWindow},
    {"AeccDbPoint", &DescribeCivilPoint},
    {"AcDb3dSolid", &Describe3dSolid},
    {"AcDbRegion", &DescribeRegion},
    {"AcDbHatch", &DescribeHatch},
    {"AcDbBlockReference", &DescribeBlockReference},
    {"AcDbRasterImage", &DescribeRasterImage},
    {"AcDbText", &DescribeText},
    {"AcDbAttributeDefinition", &DescribeAttributeDefinition},
    {"AcDbAttribute", &DescribeAttribute},
    {"AcDbViewport", &DescribeViewport},
    {"AcDbDimension", &DescribeDimension},
    {"AcDbTable", &DescribeTable},
};

}  // namespace

DescriberTable::~DescriberTable() { Destroy(); }

bool DescriberTable::Create() {
  bool complete = true;
  for (std::size_t i = 0; i < kSize; ++i) {
    // Slots already filled are kept, so calling Create again after a failure builds only the
    // missing objects.
    if (m_objects[i] != nullptr) continue;
    // The nothrow form gives null instead of an exception when memory runs out, so the loop goes
    // on with the remaining rows.
    m_objects[i].reset(new (std::nothrow) VistamerePX(kRows[i].className, kRows[i].describer));
    if (m_objects[i] == nullptr) complete = false;
  }
  return complete;
}

void DescriberTable::Destroy() {
  // The index is unsigned, so it is tested before it is decremented: the loop runs from 28 down to
  // 0. Emptied slots are null, so a repeated call does nothing and Create can fill them again.
  for (std::size_t i = kSize; i-- > 0;) m_objects[i].reset();
}

}  // namespace vistamere
