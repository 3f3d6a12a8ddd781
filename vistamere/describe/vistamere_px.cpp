// VistamerePX: the protocol objects, their class and their chains.
#include "describe/vistamere_px.h"

#include "host/host_release.h"

namespace vistamere {

namespace {
constexpr const char* kClassName = "VistamerePX";

AcRxDictionary* ClassDictionary() { return AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_CLASS_DICTIONARY)); }

AcRxDynamicLinker* DynamicLinker() {
  return AcRxDynamicLinker::cast(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER));
}
}  // namespace

AcRxClass* VistamerePX::gpDesc = nullptr;

AcRxClass* VistamerePX::desc() {
  if (gpDesc == nullptr) {
    if (AcRxDictionary* classes = ClassDictionary())
      gpDesc = AcRxClass::cast(classes->at(kClassName));
  }
  return gpDesc;
}

AcRxClass* VistamerePX::isA() const { return desc(); }

void VistamerePX::rxInit() {
  if constexpr (kHostRelease >= 16) {
    if (gpDesc != nullptr) {
      AcRxDictionary* classes = ClassDictionary();
      AcRxObject* registered = classes != nullptr ? classes->at(kClassName) : nullptr;
      if (registered == gpDesc) return;
      if (registered != nullptr) acrx_abort("Class mismatch");
    }
  } else {
    if (gpDesc != nullptr) return;
  }
  gpDesc = newAcRxClass(kClassName, "AcRxDLinkerReactor", 0, nullptr, nullptr, nullptr);
}

VistamerePX::VistamerePX(const char* className, Describer describer)
    : m_className(className != nullptr ? className : ""), m_describer(describer) {
  if (AcRxDynamicLinker* linker = DynamicLinker()) linker->addReactor(this);
  acrxAddClassReactor(&m_classWatch);
  bind();
}

VistamerePX::VistamerePX(const char* className, ExtenderSink* sink)
    : m_className(className != nullptr ? className : ""), m_sink(sink) {
  if (AcRxDynamicLinker* linker = DynamicLinker()) linker->addReactor(this);
  acrxAddClassReactor(&m_classWatch);
  bind();
}

VistamerePX::~VistamerePX() {
  // A class object that has been deleted (its module unloaded) is never
  // touched: only the very class bound to, still registered, is unbound.
  if (AcRxDictionary* classes = ClassDictionary()) {
    if (m_boundClass != nullptr && classes->at(m_className.c_str()) == m_boundClass) unbind();
  }
  acrxRemoveClassReactor(&m_classWatch);
  if (AcRxDynamicLinker* linker = DynamicLinker()) linker->removeReactor(this);
}

void VistamerePX::bind() {
  if (m_retired) return;
  AcRxDictionary* classes = ClassDictionary();
  if (classes == nullptr) return;
  AcRxClass* found = AcRxClass::cast(classes->at(m_className.c_str()));
  if (found == nullptr) return;
  m_boundClass = found;
  AcRxObject* displaced = m_boundClass->addX(desc(), this);
  VistamerePX* previous = VistamerePX::cast(displaced);
  if (previous != nullptr && previous->m_boundClass == m_boundClass) {
    m_older = previous;
    previous->m_newer = this;
  }
}

void VistamerePX::unbind() {
  if (m_boundClass == nullptr) return;
  if (m_newer != nullptr) {
    m_newer->m_older = m_older;
    if (m_older != nullptr) m_older->m_newer = m_newer;
  } else if (m_boundClass->getX(desc()) != this) {
    // Not the registered object: its class object was deleted and another
    // class now lives at the same address, which this object must not touch.
  } else if (m_older != nullptr) {
    m_boundClass->addX(desc(), m_older);
    m_older->m_newer = nullptr;
  } else {
    m_boundClass->delX(desc());
  }
  m_older = nullptr;
  m_newer = nullptr;
  m_boundClass = nullptr;
}

void VistamerePX::retire() {
  unbind();
  m_retired = true;
}

void VistamerePX::ClassWatch::classAdded(AcRxClass* classObj) {
  if (m_owner.m_boundClass == nullptr && classObj != nullptr && m_owner.m_className == classObj->name()) m_owner.bind();
}

void VistamerePX::ClassWatch::classWillBeDeleted(AcRxClass* classObj) {
  // Before the class goes: afterwards nothing of it may be touched.
  if (classObj != nullptr && classObj == m_owner.m_boundClass) m_owner.unbind();
}

void VistamerePX::rxAppLoaded(const ACHAR*) {
  if (m_boundClass == nullptr) bind();
}

void VistamerePX::describe(ScopeText& text, AcDbEntity* object) {
  if (m_older != nullptr) m_older->describe(text, object);
  if (m_retired) return;
  if (m_describer != nullptr)
    m_describer(text, object);
  else if (m_sink != nullptr)
    m_sink->HandleScopeText(text, object);
}

}  // namespace vistamere
