// The module file: its path, folder and name, and a record that keeps a
// loaded module in memory and finds its file headers in the loaded image.
//
//   const char* loader = ModuleFullPath(instance);   // null when unknown
//   ModuleRecord record(instance);                   // pins the module
//   if (record.Headers() != nullptr) { ... }
//
// The path functions fill module-wide buffers that the next call of the same
// function overwrites. User-interface thread only.
#pragma once

#include "host/host.h"

namespace vistamere {

inline constexpr DWORD kModulePathSize = 260;

// The full path of module's file, or null when GetModuleFileNameA fails or
// the path does not fit in kModulePathSize characters (a cut path would
// name another file).
const char* ModuleFullPath(HMODULE module);
// The full path up to and including its last "\" or "/", or null when the
// path is unknown or has neither.
const char* ModuleDirectory(HMODULE module);
// The part of the full path after its last "\" or "/", or null when the
// path is unknown or has neither.
const char* ModuleFileName(HMODULE module);

// A loaded module held in memory for the life of the record, with the
// headers of its image. The module file is an ELF shared object here: the
// headers are accepted when the image's first 64 bytes are readable and
// hold a 64-bit ELF header, and its program header table is readable.
class ModuleRecord {
 public:
  // Takes one more reference on the module (LoadLibraryA by its own path)
  // that the destructor gives back.
  explicit ModuleRecord(HMODULE module);
  ModuleRecord(const ModuleRecord&) = delete;
  ModuleRecord& operator=(const ModuleRecord&) = delete;
  ~ModuleRecord();

  HMODULE Module() const { return m_module; }
  // The handle with its low two bits (the data-file marks) cleared.
  const BYTE* LoadAddress() const { return m_loadAddress; }
  // The image's program header table, or null when the headers were not accepted.
  const BYTE* Headers() const { return m_headers; }
  // Whether the record holds a reference on the module.
  bool IsPinned() const { return m_pin != nullptr; }

 private:
  HMODULE m_module;
  const BYTE* m_loadAddress = nullptr;
  const BYTE* m_headers = nullptr;
  HMODULE m_pin = nullptr;
};

}  // namespace vistamere
