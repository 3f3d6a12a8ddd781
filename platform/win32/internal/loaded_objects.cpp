// Walks the loader's object list with dl_iterate_phdr. It also lists an
// object whose static initialisation is still running, which lets a module
// find its own handle before LoadLibraryA has returned.
#include "win32/internal/loaded_objects.h"

#include <climits>
#include <cstdlib>
#include <functional>
#include <link.h>
#include <unistd.h>

namespace standin::internal {
namespace {

std::uintptr_t page_size() {
  static const auto size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  return size;
}

LoadedObject describe(const dl_phdr_info& info, bool isFirst) {
  LoadedObject object;
  object.loaderName = info.dlpi_name ? info.dlpi_name : "";
  object.isMainProgram = isFirst;
  std::uintptr_t lowest = UINTPTR_MAX;
  for (int i = 0; i < info.dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info.dlpi_phdr[i];
    if (header.p_type != PT_LOAD) {
      continue;
    }
    const std::uintptr_t start = info.dlpi_addr + header.p_vaddr;
    object.segments.push_back({start, start + header.p_memsz, header.p_flags});
    if (start < lowest) {
      lowest = start;
    }
  }
  object.base = lowest == UINTPTR_MAX ? info.dlpi_addr : lowest & ~(page_size() - 1);
  return object;
}

// Calls visit for each object until it returns true.
void for_each_object(const std::function<bool(const LoadedObject&)>& visit) {
  struct State {
    const std::function<bool(const LoadedObject&)>* visit;
    bool first = true;
  } state{&visit};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        auto* s = static_cast<State*>(data);
        const bool first = s->first;
        s->first = false;
        return (*s->visit)(describe(*info, first)) ? 1 : 0;
      },
      &state);
}

}  // namespace

std::vector<LoadedObject> loaded_objects() {
  std::vector<LoadedObject> objects;
  for_each_object([&](const LoadedObject& object) {
    objects.push_back(object);
    return false;
  });
  return objects;
}

std::optional<LoadedObject> object_containing(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::optional<LoadedObject> found;
  for_each_object([&](const LoadedObject& object) {
    for (const LoadedSegment& segment : object.segments) {
      if (at >= segment.start && at < segment.end) {
        found = object;
        return true;
      }
    }
    return false;
  });
  return found;
}

std::optional<LoadedObject> object_at_base(std::uintptr_t base) {
  std::optional<LoadedObject> found;
  if (base == 0) {
    return found;
  }
  for_each_object([&](const LoadedObject& object) {
    if (object.base == base && !object.segments.empty()) {
      found = object;
      return true;
    }
    return false;
  });
  return found;
}

std::string main_program_path() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}

std::string object_path(const LoadedObject& object) {
  if (object.isMainProgram) {
    return main_program_path();
  }
  if (object.loaderName.empty() || object.loaderName.front() == '/') {
    return object.loaderName;
  }
  // A name the loader kept relative: resolve it; names without a file (the
  // vdso) have no path.
  if (object.loaderName.find('/') == std::string::npos) {
    return {};
  }
  char resolved[PATH_MAX];
  return realpath(object.loaderName.c_str(), resolved) ? std::string(resolved) : std::string();
}

}  // namespace standin::internal
