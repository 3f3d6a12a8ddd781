// Describers of the architectural add-on's objects and of civil points,
// whose classes are found by name once their modules are loaded.
#include "describe/describers/describers.h"

#include "describe/describe_object.h"
#include "describe/scope_text.h"
#include "host/host.h"

namespace vistamere {

// FIXME: the architectural and civil lines come with their add-on modules.
void DescribeAecEntity(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, ClassNamed("AecDbEntity")); }
void DescribeAecWall(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, ClassNamed("AecDbWall")); }
void DescribeAecRoof(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, ClassNamed("AecDbRoof")); }
void DescribeAecDoor(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, ClassNamed("AecDbDoor")); }
void DescribeAecWindow(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, ClassNamed("AecDbWindow")); }
void DescribeCivilPoint(ScopeText& text, AcDbEntity* object) { DescribeParent(text, object, ClassNamed("AeccDbPoint")); }

// These four start from the entity header itself, skipping the lines of the
// classes in between.
void DescribeAecStair(ScopeText& text, AcDbEntity* object) { DescribeObject(text, AcDbEntity::desc(), object); }
void DescribeAecRailing(ScopeText& text, AcDbEntity* object) { DescribeObject(text, AcDbEntity::desc(), object); }
void DescribeAecOpening(ScopeText& text, AcDbEntity* object) { DescribeObject(text, AcDbEntity::desc(), object); }
void DescribeAecOpenFiller(ScopeText& text, AcDbEntity* object) { DescribeObject(text, AcDbEntity::desc(), object); }

}  // namespace vistamere
