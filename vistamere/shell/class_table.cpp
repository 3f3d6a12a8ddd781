// The custom class table: VistamerePX, the description protocol.
#include "shell/class_table.h"

#include <array>

#include "describe/vistamere_px.h"

namespace vistamere {

namespace {

std::array<ClassEntry, 1>& Entries() {
  static std::array<ClassEntry, 1> entries{{
      {"VistamerePX", &VistamerePX::desc, &VistamerePX::rxInit, &VistamerePX::gpDesc, false},
  }};
  return entries;
}

// Whether another marked entry's class derives directly from entry's.
bool IsParentOfMarked(const ClassEntry& entry) {
  AcRxClass* own = entry.desc();
  if (own == nullptr) return false;
  for (const ClassEntry& other : Entries()) {
    if (&other == &entry || !other.registered) continue;
    AcRxClass* child = other.desc();
    if (child != nullptr && child->myParent() == own) return true;
  }
  return false;
}

}  // namespace

std::span<const ClassEntry> ClassTable() { return Entries(); }

int CreateClasses() {
  int created = 0;
  for (ClassEntry& entry : Entries()) {
    if (entry.registered) continue;
    entry.create();
    entry.registered = true;
    ++created;
  }
  if (created > 0) acrxBuildClassHierarchy();
  return created;
}

void DeleteClasses() {
  // Each pass deletes the marked classes that no marked class derives from,
  // so children go before their parents.
  for (bool deleted = true; deleted;) {
    deleted = false;
    for (ClassEntry& entry : Entries()) {
      if (!entry.registered || IsParentOfMarked(entry)) continue;
      if (AcRxClass* own = entry.desc()) deleteAcRxClass(own);
      *entry.cached = nullptr;
      entry.registered = false;
      deleted = true;
    }
  }
}

}  // namespace vistamere
