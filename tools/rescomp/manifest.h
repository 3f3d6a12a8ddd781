// Resource manifests: which resources a module carries, one a line.
//
//   # Resources of the module (paths are relative to this file).
//   STRINGTABLE 1033 strings.1033.txt
//   STRINGTABLE 2052 strings.2052.txt
//   BITMAP 214 0 button_off.bmp
//   DIALOG 500 1033 settings.1033.dlg      (source form in dialog_source.h)
//   RCDATA 7 0 data.bin
//   TYPELIB 1 vistamere.tlb
//   REGISTRY 216 application.rgs
//   "CUSTOM" 7 0 data.bin
//
// The form is `<kind> <name> <language> <file>`; STRINGTABLE has no name,
// as its entries carry their own ids. A name is a number (1..65535) or an
// identifier; a language is a number (0 = neutral). A quoted kind is a
// custom type whose resource is the file's bytes; TYPELIB and REGISTRY are
// such types written as keywords, with an optional language (see
// named_kinds.h). A file name with blanks is quoted. A relative file name is
// found beside the manifest, else in the search folders (rescomp -I).
// Blank lines and lines starting with "#" are ignored.
//
// Each kind is one row of the compiler table in manifest.cpp; dialog
// templates and version blocks get theirs when the module needs them.
#pragma once

#include <string>
#include <vector>

#include "resource_set.h"

namespace rescomp {

// Reads a file's bytes; false with a message when it cannot be read.
using FileReader = bool (*)(const std::string& path, std::string& contents, std::string& error);

bool ReadWholeFile(const std::string& path, std::string& contents, std::string& error);

struct CompiledManifest {
  std::vector<Resource> resources;
  std::vector<std::string> inputs;  // every file read, for the depfile
};

// Compiles a manifest's source (read from manifestPath, whose directory
// anchors relative file names, then searchDirs in order). Failure: false,
// and error names the file and line at fault (the manifest's, or a source
// file's) with its text.
[[nodiscard]] bool CompileManifest(const std::string& source, const std::string& manifestPath, FileReader reader,
                                   CompiledManifest& result, std::string& error,
                                   const std::vector<std::string>& searchDirs = {});

}  // namespace rescomp
