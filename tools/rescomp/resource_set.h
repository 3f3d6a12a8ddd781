// The resources one manifest compiles to, and their layout as a blob (the
// format is described in win32/internal/resource_blob.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

// An integer id, or an upper-case name.
struct ResourceName {
  std::uint16_t id = 0;
  std::string name;

  bool isNamed() const { return !name.empty(); }
  std::string ToString() const { return isNamed() ? name : std::to_string(id); }
  bool operator==(const ResourceName&) const = default;
};

struct Resource {
  ResourceName type;
  ResourceName name;
  std::uint16_t language = 0;
  std::vector<std::byte> data;
  std::string origin;  // "file:line" of the manifest line, for messages
};

// Lays the resources out as one blob, sorted by type, name and language.
// Failure (two resources with the same type, name and language, or a blob
// beyond 4 GiB): false, with a message naming both origins.
[[nodiscard]] bool WriteBlob(std::vector<Resource> resources, std::vector<std::byte>& blob, std::string& error);

}  // namespace rescomp
