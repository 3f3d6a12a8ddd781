// The DXF class service: the run-time class each DXF record type of the
// host's optional object modules makes, registered by a module when it
// loads and withdrawn when it unloads, and demand loading of the module
// that provides a type, from the manifest installed beside the platform's
// libraries (the stand-in's counterpart of the host's demand-load entries).
// The database knows no module by name: everything comes from the modules
// and the manifest.
//
//   // In a module, at kInitAppMsg / kUnloadAppMsg:
//   standin::registerDxfClass("IMAGE", "AcDbRasterImage", standin::DxfRecordKind::kEntity);
//   standin::unregisterDxfClass("IMAGE");
//   // In a reader of drawings:
//   if (standin::demandLoadDxfClass("IMAGE"))
//     make(standin::dxfClassName("IMAGE"));
//
// The manifest, "optional_modules.txt" in the folder of the platform's
// libraries: one line per module, "FILE FIRST-RELEASE DXF-NAME...", '#'
// starting a comment.
#pragma once

namespace standin {

enum class DxfRecordKind : unsigned char { kEntity, kObject };

// Registers the class a DXF name makes. Failure: false (nothing changed)
// for a null or empty name or class, or a name another class has.
bool registerDxfClass(const char* dxfName, const char* className, DxfRecordKind kind);
// Withdraws the name (nothing when it is not registered).
void unregisterDxfClass(const char* dxfName);
// The class registered for the DXF name (valid until it is withdrawn),
// nullptr when none; its kind in `kind` when given.
const char* dxfClassName(const char* dxfName, DxfRecordKind* kind = nullptr);
// True when a class is registered for the name, after loading the module
// the manifest names for it when none is (and the host's release is at
// least the module's first). False when no module provides the name, the
// host's release has none, or the module does not load.
bool demandLoadDxfClass(const char* dxfName);
// The full path of a module file of the manifest's folder.
const char* demandLoadModulePath(const char* moduleFile);

}  // namespace standin
