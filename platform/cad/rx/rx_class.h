// AcRxClass: a run-time class with its name, DXF name, parent and the
// protocol-extension objects registered on it.
#pragma once

#include <map>
#include <string>

#include "cad/rx/rx_object.h"

using AcRxPseudoConstructor = AcRxObject* (*)();

class AcRxClass : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcRxClass);

  ~AcRxClass() override;

  const ACHAR* name() const { return m_name.c_str(); }
  const ACHAR* dxfName() const { return m_dxfName.c_str(); }
  const ACHAR* appName() const { return m_appName.c_str(); }
  int proxyFlags() const { return m_proxyFlags; }
  AcRxClass* myParent() const { return m_parent; }
  // True when aClass is this class or one of its ancestors.
  bool isDerivedFrom(const AcRxClass* aClass) const;
  // A new object from the pseudo-constructor; nullptr for abstract classes.
  AcRxObject* create();

  // Registers pObj for protocolClass on this class and returns the object it
  // displaces (the caller owns it), or nullptr. A null pObj is delX.
  AcRxObject* addX(AcRxClass* protocolClass, AcRxObject* pObj);
  // The object registered for protocolClass on this class or, when there is
  // none, on its nearest ancestor; nullptr when no class in the chain has one.
  AcRxObject* getX(const AcRxClass* protocolClass);
  // Removes and returns the object registered on this class itself.
  AcRxObject* delX(AcRxClass* protocolClass);
  // The object registered on this class itself, without the ancestors.
  AcRxObject* queryX(const AcRxClass* protocolClass);

  AcRx::Ordering comparedTo(const AcRxObject* other) const override;

  const std::string& parentName() const { return m_parentName; }

 private:
  friend AcRxClass* newAcRxClass(const ACHAR*, const ACHAR*, int, AcRxPseudoConstructor,
                                 const ACHAR*, const ACHAR*);
  friend void deleteAcRxClass(AcRxClass*);
  friend void acrxBuildClassHierarchy();
  AcRxClass() = default;

  std::string m_name;
  std::string m_parentName;
  std::string m_dxfName;
  std::string m_appName;
  int m_proxyFlags = 0;
  AcRxPseudoConstructor m_constructor = nullptr;
  AcRxClass* m_parent = nullptr;
  std::map<const AcRxClass*, AcRxObject*> m_extensions;
};

// Creates a class and registers it in the class dictionary under its name.
// The parent is looked up by name now and again by acrxBuildClassHierarchy,
// so a class may be created before its parent. A second class under a name
// already registered replaces the entry (the caller is expected to check).
AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int proxyFlags = 0,
                        AcRxPseudoConstructor pseudoConstructor = nullptr,
                        const ACHAR* dxfName = nullptr, const ACHAR* appName = nullptr);
// Removes the class from the class dictionary (if it is the entry under its
// name) and deletes it. Classes derived from it lose their parent until it is
// registered again and acrxBuildClassHierarchy runs. The protocol objects
// registered on it are not deleted: their owners keep them.
void deleteAcRxClass(AcRxClass* classObj);
// Links every registered class to the registered class of its parent's name.
void acrxBuildClassHierarchy();
