// rescomp: compiles a resource manifest into one resource blob for
// embedding in a module file.
//
//   rescomp -o vistamere.res [--depfile vistamere.res.d] [-I DIR]... vistamere.rsrc
//
// -I adds a folder where relative file names not beside the manifest are
// looked for (files the build makes, such as type libraries).
//
// The output is written to a temporary file and renamed into place, so a
// failed run leaves no half-written blob behind. Exit status 0 on success,
// 1 on a compile error (printed as file:line: message: text), 2 on bad use.
#include "manifest.h"
#include "resource_set.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

int usage() {
  std::fprintf(stderr, "usage: rescomp -o OUTPUT [--depfile FILE] [-I DIR]... MANIFEST\n");
  return 2;
}

std::string escape_for_depfile(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '\\' || c == '#') {
      out += '\\';
    } else if (c == '$') {
      out += '$';
    }
    out += c;
  }
  return out;
}

bool write_atomically(const std::string& path, const void* data, std::size_t size) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string output;
  std::string depfile;
  std::string manifest;
  std::vector<std::string> searchDirs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (arg == "--depfile" && i + 1 < argc) {
      depfile = argv[++i];
    } else if (arg == "-I" && i + 1 < argc) {
      searchDirs.push_back(argv[++i]);
    } else if (!arg.empty() && arg[0] != '-' && manifest.empty()) {
      manifest = arg;
    } else {
      return usage();
    }
  }
  if (output.empty() || manifest.empty()) {
    return usage();
  }

  std::string source;
  std::string error;
  if (!rescomp::ReadWholeFile(manifest, source, error)) {
    std::fprintf(stderr, "rescomp: %s\n", error.c_str());
    return 1;
  }
  rescomp::CompiledManifest compiled;
  std::vector<std::byte> blob;
  if (!rescomp::CompileManifest(source, manifest, rescomp::ReadWholeFile, compiled, error, searchDirs) ||
      !rescomp::WriteBlob(std::move(compiled.resources), blob, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (!write_atomically(output, blob.data(), blob.size())) {
    std::fprintf(stderr, "rescomp: cannot write %s\n", output.c_str());
    return 1;
  }
  if (!depfile.empty()) {
    std::string rule = escape_for_depfile(output) + ":";
    rule += " " + escape_for_depfile(manifest);
    for (const std::string& input : compiled.inputs) {
      rule += " " + escape_for_depfile(input);
    }
    rule += "\n";
    if (!write_atomically(depfile, rule.data(), rule.size())) {
      std::fprintf(stderr, "rescomp: cannot write %s\n", depfile.c_str());
      return 1;
    }
  }
  return 0;
}
