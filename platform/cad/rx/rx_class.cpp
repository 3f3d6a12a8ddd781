// AcRxClass: class registration, the parent chain, protocol extension and
// the class reactors.
#include "cad/rx/rx_class.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "cad/rx/dynamic_linker.h"
#include "cad/rx/internal/system_registry.h"
#include "cad/rx/rx_dictionary.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcRxClass, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcRxClassReactor, AcRxObject)

AcRxClassReactor::~AcRxClassReactor() = default;
void AcRxClassReactor::classAdded(AcRxClass*) {}
void AcRxClassReactor::classWillBeDeleted(AcRxClass*) {}

AcRxClass::~AcRxClass() = default;

bool AcRxClass::isDerivedFrom(const AcRxClass* aClass) const {
  if (aClass == nullptr) return false;
  // A cycle can only come from a broken registration; the bound keeps a
  // corrupt hierarchy from hanging the host.
  int depth = 0;
  // The walk starts at this class, so a class counts as derived from itself.
  for (const AcRxClass* c = this; c != nullptr && depth < 1024; c = c->m_parent, ++depth) {
    if (c == aClass) return true;
  }
  return false;
}

AcRxObject* AcRxClass::create() { return m_constructor != nullptr ? m_constructor() : nullptr; }

AcRxObject* AcRxClass::addX(AcRxClass* protocolClass, AcRxObject* pObj) {
  // Null never gets into the map, so a stored entry always holds an object.
  if (pObj == nullptr) return delX(protocolClass);
  if (protocolClass == nullptr) return nullptr;
  // For a new key operator[] creates a null slot, which makes the displaced object nullptr on a
  // first registration.
  AcRxObject*& slot = m_extensions[protocolClass];
  AcRxObject* displaced = slot;
  slot = pObj;
  return displaced;
}

AcRxObject* AcRxClass::getX(const AcRxClass* protocolClass) {
  if (protocolClass == nullptr) return nullptr;
  int depth = 0;
  // Nearest class first: an object on a derived class hides the one its ancestor has for the same
  // protocol.
  for (AcRxClass* c = this; c != nullptr && depth < 1024; c = c->m_parent, ++depth) {
    auto it = c->m_extensions.find(protocolClass);
    if (it != c->m_extensions.end()) return it->second;
  }
  return nullptr;
}

// Only the map entry goes; the object is handed back undeleted.
AcRxObject* AcRxClass::delX(AcRxClass* protocolClass) {
  auto it = m_extensions.find(protocolClass);
  if (it == m_extensions.end()) return nullptr;
  AcRxObject* removed = it->second;
  m_extensions.erase(it);
  return removed;
}

AcRxObject* AcRxClass::queryX(const AcRxClass* protocolClass) {
  auto it = m_extensions.find(protocolClass);
  return it == m_extensions.end() ? nullptr : it->second;
}

AcRx::Ordering AcRxClass::comparedTo(const AcRxObject* other) const {
  const AcRxClass* otherClass = AcRxClass::cast(other);
  if (otherClass == nullptr) return AcRx::kNotOrderable;
  // Orders by class name, case-sensitively, and not by place in the hierarchy.
  const int order = m_name.compare(otherClass->m_name);
  return order < 0 ? AcRx::kLessThan : order > 0 ? AcRx::kGreaterThan : AcRx::kEqual;
}

namespace {

AcRxDictionary* class_dictionary() { return standin::internal::class_dictionary(); }

AcRxClass* registered_class(const std::string& name) {
  AcRxDictionary* classes = class_dictionary();
  // A C++ cast: the rx cast would ask for AcRxClass::desc(), which is what
  // may be being looked up here.
  return classes == nullptr ? nullptr : dynamic_cast<AcRxClass*>(classes->at(name.c_str()));
}

std::vector<AcRxClassReactor*>& class_reactors() {
  // Lives as long as the process, as the class dictionary does.
  static auto* s_reactors = new std::vector<AcRxClassReactor*>();
  return *s_reactors;
}

// A reactor may add or remove reactors (itself included) while it is
// called: a snapshot, skipping those removed in the meantime.
template <typename Callback>
void notify_class_reactors(Callback callback, AcRxClass* classObj) {
  const std::vector<AcRxClassReactor*> snapshot = class_reactors();
  for (AcRxClassReactor* reactor : snapshot) {
    const auto& live = class_reactors();
    if (std::find(live.begin(), live.end(), reactor) == live.end()) continue;
    (reactor->*callback)(classObj);
  }
}

// The file of the loaded object that holds the address: the registering
// module's, since the class name it passes is its own constant.
std::string module_file_of(const void* address) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) return std::string();
  return info.dli_fname;
}

}  // namespace

namespace standin::internal {

namespace {

// Deletes the classes a module leaves registered when its code goes: their
// pseudo-constructors would point into unmapped code. The reactors are
// told, as for any deletion.
class LeftoverClassSweeper final : public AcRxDLinkerReactor {
 public:
  void rxAppUnloaded(const ACHAR* moduleName) override {
    if (moduleName == nullptr || *moduleName == '\0') return;
    AcRxDictionary* classes = class_dictionary();
    if (classes == nullptr) return;
    std::vector<AcRxClass*> leftovers;
    std::unique_ptr<AcRxDictionaryIterator> it(classes->newIterator());
    for (; !it->done(); it->next()) {
      auto* c = dynamic_cast<AcRxClass*>(it->object());
      if (c != nullptr && c->standinModuleFile() == moduleName) leftovers.push_back(c);
    }
    // Children before their parents, so that none is left with a parent
    // being deleted.
    for (bool progress = true; progress && !leftovers.empty();) {
      progress = false;
      for (auto c = leftovers.begin(); c != leftovers.end();) {
        const bool hasChild = std::any_of(leftovers.begin(), leftovers.end(),
                                          [&](AcRxClass* other) { return other != *c && other->myParent() == *c; });
        if (hasChild) {
          ++c;
          continue;
        }
        std::fprintf(stderr, "Class %s outlived its module %s: deleted\n", (*c)->name(), moduleName);
        deleteAcRxClass(*c);
        c = leftovers.erase(c);
        progress = true;
      }
    }
  }
};

}  // namespace

AcRxDLinkerReactor* leftover_class_sweeper() {
  static auto* s_sweeper = new LeftoverClassSweeper();
  return s_sweeper;
}

}  // namespace standin::internal

void acrxAddClassReactor(AcRxClassReactor* reactor) {
  if (reactor == nullptr) return;
  auto& reactors = class_reactors();
  if (std::find(reactors.begin(), reactors.end(), reactor) == reactors.end()) reactors.push_back(reactor);
}

void acrxRemoveClassReactor(AcRxClassReactor* reactor) {
  auto& reactors = class_reactors();
  reactors.erase(std::remove(reactors.begin(), reactors.end(), reactor), reactors.end());
}

AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int proxyFlags,
                        AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName,
                        const ACHAR* appName) {
  if (className == nullptr || *className == '\0') return nullptr;
  if (AcRxClass* existing = registered_class(className)) {
    const std::string holder = existing->m_moduleFile.empty() ? "the host" : existing->m_moduleFile;
    std::fprintf(stderr, "Class %s is registered already (by %s): the second registration is refused\n",
                 className, holder.c_str());
    return nullptr;
  }
  auto* created = new AcRxClass();
  created->m_moduleFile = module_file_of(className);
  created->m_name = className;
  created->m_parentName = parentClassName != nullptr ? parentClassName : "";
  created->m_dxfName = dxfName != nullptr ? dxfName : "";
  created->m_appName = appName != nullptr ? appName : "";
  created->m_proxyFlags = proxyFlags;
  created->m_constructor = pseudoConstructor;
  if (!created->m_parentName.empty() && created->m_parentName != created->m_name)
    created->m_parent = registered_class(created->m_parentName);
  if (AcRxDictionary* classes = class_dictionary()) classes->atPut(className, created);
  // Classes registered earlier whose parent is this one find it now.
  acrxBuildClassHierarchy();
  notify_class_reactors(&AcRxClassReactor::classAdded, created);
  return created;
}

void deleteAcRxClass(AcRxClass* classObj) {
  if (classObj == nullptr) return;
  notify_class_reactors(&AcRxClassReactor::classWillBeDeleted, classObj);
  if (AcRxDictionary* classes = class_dictionary()) {
    if (classes->at(classObj->name()) == classObj) classes->remove(classObj->name());
    AcRxDictionaryIterator* it = classes->newIterator();
    for (; !it->done(); it->next()) {
      auto* c = dynamic_cast<AcRxClass*>(it->object());
      if (c != nullptr && c->m_parent == classObj) c->m_parent = nullptr;
    }
    delete it;
  }
  delete classObj;
}

void acrxBuildClassHierarchy() {
  AcRxDictionary* classes = class_dictionary();
  if (classes == nullptr) return;
  AcRxDictionaryIterator* it = classes->newIterator();
  for (; !it->done(); it->next()) {
    auto* c = dynamic_cast<AcRxClass*>(it->object());
    if (c == nullptr || c->m_parentName.empty() || c->m_parentName == c->m_name) continue;
    // If A and B name each other and neither is linked yet, the first one visited gets its parent;
    // for the second, the parent already descends from it, so it gets nullptr. A parent that is
    // not registered also resets the link to nullptr.
    AcRxClass* parent = registered_class(c->m_parentName);
    // Never link a class below one of its own descendants.
    if (parent != nullptr && parent->isDerivedFrom(c)) parent = nullptr;
    c->m_parent = parent;
  }
  delete it;
}

namespace standin::internal {

AcRxClass* lookupClassByName(const ACHAR* name) {
  AcRxClass* found = registered_class(name);
  // A class of that name registered by another module is not the caller's:
  // the caller's own registration was refused, and its objects must not
  // pass for that module's.
  if (found != nullptr && !found->standinModuleFile().empty() && found->standinModuleFile() != module_file_of(name))
    return nullptr;
  return found;
}

AcRxClass* registerClass(const ACHAR* name, const ACHAR* parent, AcRxObject* (*cons)(),
                         const ACHAR* dxfName, const ACHAR* appName) {
  const bool isRoot = parent == nullptr || std::string(parent) == name;
  return newAcRxClass(name, isRoot ? nullptr : parent, 0, cons, dxfName, appName);
}

}  // namespace standin::internal
