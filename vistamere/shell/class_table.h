// The module's own run-time classes: created on the initialisation message,
// deleted on unload once no object of theirs is left.
#pragma once

#include <span>

#include "host/host.h"

namespace vistamere {

struct ClassEntry {
  const char* name;
  // The class's descriptor, its creation (registers it in the host's class
  // dictionary) and where the class object is cached.
  AcRxClass* (*desc)();
  void (*create)();
  AcRxClass** cached;
  bool registered;
};

std::span<const ClassEntry> ClassTable();

// Creates every class of the table that is not registered yet and marks it;
// when any was created, links the host's class hierarchy. Returns how many
// were created.
int CreateClasses();
// Deletes every class the table has marked, a class before the table's
// class that is its parent, and clears the marks.
void DeleteClasses();

}  // namespace vistamere
