// AcRxObject: identity, casting and protocol lookup of every run-time object.
#include "cad/rx/rx_object.h"

#include "cad/rx/abort.h"
#include "cad/rx/rx_class.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcRxObject, AcRxObject)

AcRxObject::~AcRxObject() = default;

// The host's defaults: objects cannot be cloned or copied unless their class
// says how, and compare by identity.
AcRxObject* AcRxObject::clone() const { return nullptr; }

Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject*) { return Acad::eNotApplicable; }

bool AcRxObject::isEqualTo(const AcRxObject* other) const { return other == this; }

AcRx::Ordering AcRxObject::comparedTo(const AcRxObject*) const { return AcRx::kNotOrderable; }

bool AcRxObject::isKindOf(const AcRxClass* aClass) const {
  const AcRxClass* own = isA();
  return own != nullptr && aClass != nullptr && own->isDerivedFrom(aClass);
}

AcRxObject* AcRxObject::queryX(const AcRxClass* protocolClass) const {
  AcRxClass* own = isA();
  return own == nullptr ? nullptr : own->getX(protocolClass);
}

AcRxObject* AcRxObject::x(const AcRxClass* protocolClass) const {
  AcRxObject* found = queryX(protocolClass);
  if (found == nullptr) {
    const AcRxClass* own = isA();
    acrx_abort("No protocol extension %s on class %s",
               protocolClass != nullptr ? protocolClass->name() : "(null)",
               own != nullptr ? own->name() : "(null)");
  }
  return found;
}
