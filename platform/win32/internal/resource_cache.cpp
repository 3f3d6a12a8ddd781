// Caches each module's parsed resource section by its handle. The loader's
// name of the object is kept with it, so that an object loaded later at
// the same address is never answered from a stale entry even if the unload
// did not pass through FreeLibrary.
#include "win32/internal/resource_cache.h"

#include "win32/internal/elf_section.h"
#include "win32/internal/loaded_objects.h"
#include "win32/last_error.h"

#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace standin::internal {
namespace {

struct CachedResources {
  std::string loaderName;
  std::unique_ptr<ResourceDirectory> directory;  // null: the file has none
};

struct DataFile {
  std::string path;
  std::unique_ptr<ResourceDirectory> directory;
};

// Never destroyed: modules may still ask during the process's exit.
std::map<std::uintptr_t, CachedResources>& cache() {
  static auto* s_cache = new std::map<std::uintptr_t, CachedResources>;
  return *s_cache;
}

std::set<const DataFile*>& data_files() {
  static auto* s_files = new std::set<const DataFile*>;
  return *s_files;
}

const DataFile* as_data_file(HMODULE module) {
  const auto raw = reinterpret_cast<std::uintptr_t>(module);
  if ((raw & 1) == 0) {
    return nullptr;
  }
  const auto* file = reinterpret_cast<const DataFile*>(raw & ~std::uintptr_t{1});
  return data_files().count(file) ? file : nullptr;
}

// Reads and parses a file's resources; null when it has none or is unreadable.
std::unique_ptr<ResourceDirectory> load_directory(const std::string& path) {
  std::vector<std::byte> section;
  std::string error;
  if (path.empty() || read_elf_section(path, resource_blob::kSectionName, section, error) != SectionRead::kFound) {
    return nullptr;
  }
  auto directory = std::make_unique<ResourceDirectory>();
  if (!ResourceDirectory::Parse(std::move(section), *directory, error)) {
    return nullptr;
  }
  return directory;
}

}  // namespace

const ResourceDirectory* module_resources(HMODULE module, DWORD& error) {
  if (const DataFile* file = as_data_file(module)) {
    if (!file->directory) {
      error = ERROR_RESOURCE_DATA_NOT_FOUND;
    }
    return file->directory.get();
  }
  std::optional<LoadedObject> object;
  if (!module) {
    const std::vector<LoadedObject> objects = loaded_objects();
    if (!objects.empty()) {
      object = objects.front();
    }
  } else {
    object = object_at_base(reinterpret_cast<std::uintptr_t>(module));
  }
  if (!object) {
    error = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  auto found = cache().find(object->base);
  if (found == cache().end() || found->second.loaderName != object->loaderName) {
    CachedResources entry{object->loaderName, load_directory(object_path(*object))};
    found = cache().insert_or_assign(object->base, std::move(entry)).first;
  }
  if (!found->second.directory) {
    error = ERROR_RESOURCE_DATA_NOT_FOUND;
  }
  return found->second.directory.get();
}

void forget_module_resources(HMODULE module) { cache().erase(reinterpret_cast<std::uintptr_t>(module)); }

HMODULE open_data_file(const std::string& path, DWORD& error) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    error = ERROR_MOD_NOT_FOUND;
    return nullptr;
  }
  auto file = std::make_unique<DataFile>();
  file->path = path;
  std::vector<std::byte> section;
  std::string message;
  switch (read_elf_section(path, resource_blob::kSectionName, section, message)) {
    case SectionRead::kUnreadable:
      error = ERROR_BAD_EXE_FORMAT;
      return nullptr;
    case SectionRead::kNoSection:
      break;
    case SectionRead::kFound: {
      auto directory = std::make_unique<ResourceDirectory>();
      if (!ResourceDirectory::Parse(std::move(section), *directory, message)) {
        error = ERROR_BAD_EXE_FORMAT;
        return nullptr;
      }
      file->directory = std::move(directory);
      break;
    }
  }
  const DataFile* raw = file.release();
  data_files().insert(raw);
  return reinterpret_cast<HMODULE>(reinterpret_cast<std::uintptr_t>(raw) | 1);
}

bool is_data_file(HMODULE module) { return as_data_file(module) != nullptr; }

bool close_data_file(HMODULE module) {
  const DataFile* file = as_data_file(module);
  if (!file) {
    return false;
  }
  data_files().erase(file);
  delete file;
  return true;
}

std::string data_file_path(HMODULE module) {
  const DataFile* file = as_data_file(module);
  return file ? file->path : std::string();
}

}  // namespace standin::internal
