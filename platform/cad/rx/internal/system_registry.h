// The objects behind acrxSysRegistry(), reachable without casts so that the
// run-time can use them while its own classes are still being registered.
#pragma once

class AcRxDictionary;
class AcRxDLinkerReactor;
class AcRxDynamicLinker;

namespace standin::internal {

struct SystemRegistry {
  AcRxDictionary* registry;
  AcRxDictionary* classes;
  AcRxDictionary* services;
  AcRxDynamicLinker* linker;
};

// Created on first use with the run-time's own classes registered; lives as
// long as the process.
SystemRegistry& system_registry();
AcRxDictionary* class_dictionary();
// The dynamic-linker reactor that deletes the classes a module leaves
// registered once its code is unmapped (added when the linker is made).
AcRxDLinkerReactor* leftover_class_sweeper();

}  // namespace standin::internal
