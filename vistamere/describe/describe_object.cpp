// The engine's entry into the protocol and the parent-first rule.
#include "describe/describe_object.h"

#include "describe/vistamere_px.h"
#include "host/host.h"

namespace vistamere {

namespace {

// The protocol object of cls or of its nearest ancestor that has one. A
// missing one (no describer attached at all) describes nothing rather than
// crashing the host.
void DescribeThrough(AcRxClass* cls, ScopeText& text, AcDbEntity* object) {
  if (cls == nullptr) return;
  VistamerePX* px = VistamerePX::cast(cls->getX(VistamerePX::desc()));
  if (px != nullptr) px->describe(text, object);
}

bool IsOfClass(AcDbEntity* object, AcRxClass* cls) {
  AcRxClass* own = object->isA();
  return own == nullptr || own->isDerivedFrom(cls);
}

}  // namespace

void DescribeObject(ScopeText& text, AcRxClass* startClass, AcDbEntity* object) {
  if (object == nullptr || startClass == nullptr) return;
  if (IsOfClass(object, startClass)) DescribeThrough(startClass, text, object);
}

void DescribeParent(ScopeText& text, AcDbEntity* object, AcRxClass* ownClass) {
  if (object == nullptr || ownClass == nullptr) return;
  AcRxClass* parent = ownClass->myParent();
  if (parent == nullptr) return;
  if (IsOfClass(object, parent)) DescribeThrough(parent, text, object);
}

AcRxClass* ClassNamed(const char* name) {
  AcRxDictionary* classes = AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_CLASS_DICTIONARY));
  return classes == nullptr ? nullptr : AcRxClass::cast(classes->at(name));
}

}  // namespace vistamere
