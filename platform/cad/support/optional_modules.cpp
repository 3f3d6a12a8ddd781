// The host's optional object modules by name, for tests and benchmarks that
// load and unload them on purpose; drawings load them on demand through
// the DXF class service.
#include "cad/support/optional_modules.h"

#include "cad/db/dxf_class_service.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/rx_dictionary.h"

namespace standin {

namespace {

bool is_loaded(const char* moduleName) {
  AcRxDynamicLinker* linker = acrxDynamicLinker;
  return linker != nullptr && linker->isModuleLoaded(optionalModulePath(moduleName));
}

bool unload(const char* moduleName) {
  AcRxDynamicLinker* linker = acrxDynamicLinker;
  return linker != nullptr && is_loaded(moduleName) && linker->unloadModule(optionalModulePath(moduleName), false);
}

}  // namespace

const char* optionalModulePath(const char* moduleName) { return demandLoadModulePath(moduleName); }

// Each is loaded as a drawing would load it: for a record type it provides,
// from the release the host's installation names for it.
bool loadRasterImageModule() { return demandLoadDxfClass("IMAGE"); }
bool unloadRasterImageModule() { return unload(kRasterImageModuleName); }
bool isRasterImageModuleLoaded() { return is_loaded(kRasterImageModuleName); }

bool loadTableModule() { return demandLoadDxfClass("ACAD_TABLE"); }
bool unloadTableModule() { return unload(kTableModuleName); }
bool isTableModuleLoaded() { return is_loaded(kTableModuleName); }

}  // namespace standin
