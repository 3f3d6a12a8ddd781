// The host's optional object modules by name, for tests and benchmarks: the
// raster-image module and, on a release-16 host, the table module. Each is
// a loadable object beside the platform's libraries, loaded through the
// dynamic linker (so its classes register at kInitAppMsg and go at
// kUnloadAppMsg); drawings load them on demand through the DXF class
// service (cad/db/dxf_class_service.h), which names none of them.
#pragma once

namespace standin {

inline constexpr const char kRasterImageModuleName[] = "AcIsmObj.dbx";
inline constexpr const char kTableModuleName[] = "AcDbTable.dbx";

// The full path of an optional module (beside the platform's libraries).
const char* optionalModulePath(const char* moduleName);

// Loads the raster-image module if it is not loaded (a drawing with images
// calls this, and so may anything that asks). True when it is loaded.
bool loadRasterImageModule();
// Unloads it. False when it is not loaded, or refuses because objects of
// its classes still exist (their code would go with it).
bool unloadRasterImageModule();
bool isRasterImageModuleLoaded();

// Loads the table module when the host emulates release 16 (hostRelease()
// 16); on a release-15 host it is never loaded and this returns false.
bool loadTableModule();
bool unloadTableModule();
bool isTableModuleLoaded();

}  // namespace standin
