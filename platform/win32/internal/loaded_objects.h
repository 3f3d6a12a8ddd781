// The shared objects in the process as the dynamic loader lists them, and
// the handle value each one has as a Win32 module.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standin::internal {

struct LoadedSegment {
  std::uintptr_t start = 0;  // first byte of the mapped segment
  std::uintptr_t end = 0;    // one past its last byte
  std::uint32_t flags = 0;   // PF_R, PF_W, PF_X
};

struct LoadedObject {
  // The module handle: the start of the object's lowest mapping, which is
  // what dladdr reports as its base.
  std::uintptr_t base = 0;
  // The name the loader keeps (empty for the main program).
  std::string loaderName;
  bool isMainProgram = false;
  std::vector<LoadedSegment> segments;
};

// Every object in the process, the main program first.
std::vector<LoadedObject> loaded_objects();
// The object one of whose segments holds the address.
std::optional<LoadedObject> object_containing(const void* address);
// The object whose handle is base.
std::optional<LoadedObject> object_at_base(std::uintptr_t base);
// The absolute path of the object's file ("" when it has none, as the vdso).
std::string object_path(const LoadedObject& object);
// The absolute path of the main program.
std::string main_program_path();

}  // namespace standin::internal
