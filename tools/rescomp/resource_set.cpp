// Serialises resources into the stand-in's blob layout.
#include "resource_set.h"

#include "win32/internal/resource_blob.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>

namespace rescomp {
namespace {

namespace blob = standin::resource_blob;

void put32(std::vector<std::byte>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    out[at + i] = static_cast<std::byte>(value >> (8 * i) & 0xFF);
  }
}

void put16(std::vector<std::byte>& out, std::size_t at, std::uint16_t value) {
  out[at] = static_cast<std::byte>(value & 0xFF);
  out[at + 1] = static_cast<std::byte>(value >> 8);
}

std::size_t align(std::size_t value) { return (value + blob::kAlignment - 1) / blob::kAlignment * blob::kAlignment; }

auto sort_key(const ResourceName& name) { return std::make_tuple(name.isNamed(), name.id, name.name); }

}  // namespace

bool WriteBlob(std::vector<Resource> resources, std::vector<std::byte>& out, std::string& error) {
  std::stable_sort(resources.begin(), resources.end(), [](const Resource& a, const Resource& b) {
    return std::make_tuple(sort_key(a.type), sort_key(a.name), a.language) <
           std::make_tuple(sort_key(b.type), sort_key(b.name), b.language);
  });
  for (std::size_t i = 1; i < resources.size(); ++i) {
    const Resource& a = resources[i - 1];
    const Resource& b = resources[i];
    if (a.type == b.type && a.name == b.name && a.language == b.language) {
      error = b.origin + ": duplicate resource " + b.type.ToString() + " " + b.name.ToString() + " language " +
              std::to_string(b.language) + " (also at " + a.origin + ")";
      return false;
    }
  }

  // Name pool: each distinct name once.
  std::string pool;
  std::map<std::string, std::uint32_t> poolOffsets;
  auto encode = [&](const ResourceName& name) -> std::uint32_t {
    if (!name.isNamed()) {
      return name.id;
    }
    auto [found, inserted] = poolOffsets.try_emplace(name.name, static_cast<std::uint32_t>(pool.size()));
    if (inserted) {
      pool += name.name;
      pool += '\0';
    }
    return blob::kNamedFlag | found->second;
  };
  std::vector<std::pair<std::uint32_t, std::uint32_t>> encoded;
  for (const Resource& resource : resources) {
    encoded.emplace_back(encode(resource.type), encode(resource.name));
  }

  const std::size_t tableEnd = blob::kHeaderSize + resources.size() * blob::kEntrySize + pool.size();
  std::size_t dataAt = align(tableEnd);
  std::vector<std::size_t> offsets;
  for (const Resource& resource : resources) {
    offsets.push_back(dataAt);
    dataAt = align(dataAt + resource.data.size());
  }
  if (dataAt > std::numeric_limits<std::uint32_t>::max()) {
    error = "resources exceed 4 GiB";
    return false;
  }

  std::vector<std::byte> bytes(dataAt, std::byte{0});
  std::memcpy(bytes.data(), blob::kMagic, sizeof blob::kMagic);
  put32(bytes, 8, blob::kVersion);
  put32(bytes, 12, static_cast<std::uint32_t>(dataAt));
  put32(bytes, 16, static_cast<std::uint32_t>(resources.size()));
  put32(bytes, 20, static_cast<std::uint32_t>(pool.size()));
  for (std::size_t i = 0; i < resources.size(); ++i) {
    const std::size_t at = blob::kHeaderSize + i * blob::kEntrySize;
    put32(bytes, at, encoded[i].first);
    put32(bytes, at + 4, encoded[i].second);
    put16(bytes, at + 8, resources[i].language);
    put16(bytes, at + 10, 0);
    put32(bytes, at + 12, static_cast<std::uint32_t>(offsets[i]));
    put32(bytes, at + 16, static_cast<std::uint32_t>(resources[i].data.size()));
    if (!resources[i].data.empty()) {
      std::memcpy(bytes.data() + offsets[i], resources[i].data.data(), resources[i].data.size());
    }
  }
  std::memcpy(bytes.data() + blob::kHeaderSize + resources.size() * blob::kEntrySize, pool.data(), pool.size());
  out = std::move(bytes);
  return true;
}

}  // namespace rescomp
