// AcRxClass: a run-time class with its name, DXF name, parent, the module
// that registered it and the protocol-extension objects registered on it;
// and the reactors told when classes come and go.
//
//   class Watch : public AcRxClassReactor {
//     void classWillBeDeleted(AcRxClass* c) override { if (c == m_bound) unbind(); }
//     void classAdded(AcRxClass* c) override { if (isMine(c)) bind(c); }
//   };
//   acrxAddClassReactor(&watch);   // ... acrxRemoveClassReactor(&watch);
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
  // Platform internal: the file of the module (or platform library) whose
  // code registered the class; "" when that cannot be told.
  const std::string& standinModuleFile() const { return m_moduleFile; }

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
  std::string m_moduleFile;
  int m_proxyFlags = 0;
  AcRxPseudoConstructor m_constructor = nullptr;
  AcRxClass* m_parent = nullptr;
  std::map<const AcRxClass*, AcRxObject*> m_extensions;
};

// Told when a run-time class is registered and before one is deleted (a
// module unloading takes its classes away), so that what refers to a class
// (protocol objects bound to it, caches of class pointers) lets go of it in
// time and finds it again when it returns. Callbacks run on the host's one
// thread; a reactor may add or remove reactors while it is called.
class AcRxClassReactor : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcRxClassReactor);
  ~AcRxClassReactor() override;

  // The class is in the class dictionary, linked to its parent.
  virtual void classAdded(AcRxClass* classObj);
  // The class is still whole and registered; right after the callbacks it
  // leaves the dictionary and is deleted.
  virtual void classWillBeDeleted(AcRxClass* classObj);

 protected:
  AcRxClassReactor() = default;
};

// Adds a reactor (once) / removes it; nullptr is ignored.
void acrxAddClassReactor(AcRxClassReactor* reactor);
void acrxRemoveClassReactor(AcRxClassReactor* reactor);

// Creates a class and registers it in the class dictionary under its name,
// recording the module whose code registered it (found from where
// className lives), then tells the class reactors. The parent is looked up
// by name now and again by acrxBuildClassHierarchy, so a class may be
// created before its parent. Failure: nullptr, and nothing registered, for
// a null or empty name or a name a live class has already (a second
// registration is an error, reported on standard error with the module
// that holds the name).
AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int proxyFlags = 0,
                        AcRxPseudoConstructor pseudoConstructor = nullptr,
                        const ACHAR* dxfName = nullptr, const ACHAR* appName = nullptr);
// Tells the class reactors, removes the class from the class dictionary (if
// it is the entry under its name) and deletes it. (Classes a module leaves
// registered are deleted so when the dynamic linker has unmapped it.) Classes derived from it lose their parent until it is
// registered again and acrxBuildClassHierarchy runs. The protocol objects
// registered on it are not deleted: their owners keep them.
void deleteAcRxClass(AcRxClass* classObj);
// Links every registered class to the registered class of its parent's name.
void acrxBuildClassHierarchy();
