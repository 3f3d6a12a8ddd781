// The parsed resources of every module that has been asked for them, and
// the data-file modules of LoadLibraryExA(LOAD_LIBRARY_AS_DATAFILE).
#pragma once

#include <string>

#include "win32/internal/resource_blob.h"
#include "win32/win32_types.h"

namespace standin::internal {

// The resources of a module: the base of a loaded object (nullptr: the main
// program), or a data-file handle. A module is parsed on first use, which
// also works while its static initialisation runs. Failure: nullptr, and
// error ERROR_RESOURCE_DATA_NOT_FOUND for a module without resources (or
// whose file cannot be read), ERROR_INVALID_HANDLE for a handle that is
// neither.
const ResourceDirectory* module_resources(HMODULE module, DWORD& error);
// Drops what is cached for a module that has been unloaded.
void forget_module_resources(HMODULE module);

// Opens a file's resources without loading it. The handle has its low bit
// set, as Win32 marks data-file modules. Failure: nullptr, error
// ERROR_MOD_NOT_FOUND (no such file) or ERROR_BAD_EXE_FORMAT.
HMODULE open_data_file(const std::string& path, DWORD& error);
bool is_data_file(HMODULE module);
// Success: true, the handle is invalid afterwards. false for any other handle.
bool close_data_file(HMODULE module);
// The path a data-file handle was opened with, or "".
std::string data_file_path(HMODULE module);

}  // namespace standin::internal
