// The engine's entry into the protocol, and the parent-first rule every
// built-in describer starts with.
#pragma once

class AcDbEntity;
class AcRxClass;

namespace vistamere {

class ScopeText;

// Describes object through the protocol object registered for startClass
// (or its nearest described ancestor), when object is of that class. The
// hover engine passes object->isA().
void DescribeObject(ScopeText& text, AcRxClass* startClass, AcDbEntity* object);

// The parent-first rule: runs the describers of ownClass's parent class
// (through its protocol object) when object is of that parent class.
void DescribeParent(ScopeText& text, AcDbEntity* object, AcRxClass* ownClass);
// The class registered under name, or nullptr (classes of other modules).
AcRxClass* ClassNamed(const char* name);

}  // namespace vistamere
