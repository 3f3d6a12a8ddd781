// Reads the blobs of a resource section, checking every size and offset
// against the bytes that are really there: the section comes from a file.
#include "win32/internal/resource_blob.h"

#include <algorithm>
#include <cstring>

namespace standin::internal {
namespace {

namespace blob = standin::resource_blob;

std::uint32_t read32(const std::byte* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t read16(const std::byte* p) {
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(p[0]) | static_cast<std::uint16_t>(p[1]) << 8);
}

bool decode_id(std::uint32_t raw, const std::byte* pool, std::uint32_t poolSize, ResourceId& id) {
  if ((raw & blob::kNamedFlag) == 0) {
    if (raw > 0xFFFF) {
      return false;
    }
    id = ResourceId{static_cast<WORD>(raw), {}};
    return true;
  }
  const std::uint32_t offset = raw & ~blob::kNamedFlag;
  if (offset >= poolSize) {
    return false;
  }
  const auto* start = reinterpret_cast<const char*>(pool + offset);
  const void* end = std::memchr(start, '\0', poolSize - offset);
  if (!end || end == start) {
    return false;
  }
  id = ResourceId{0, std::string(start, static_cast<const char*>(end))};
  return true;
}

}  // namespace

ResourceId resource_id_from(LPCSTR value) {
  if (IS_INTRESOURCE(value)) {
    return ResourceId{static_cast<WORD>(reinterpret_cast<ULONG_PTR>(value)), {}};
  }
  std::string text(value);
  if (text.size() > 1 && text[0] == '#' &&
      std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; }) && text.size() <= 6) {
    const unsigned long number = std::stoul(text.substr(1));
    if (number <= 0xFFFF) {
      return ResourceId{static_cast<WORD>(number), {}};
    }
  }
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return ResourceId{0, std::move(text)};
}

bool ResourceDirectory::Parse(std::vector<std::byte> section, ResourceDirectory& directory, std::string& error) {
  ResourceDirectory result;
  result.m_bytes = std::move(section);
  const std::byte* bytes = result.m_bytes.data();
  const std::size_t size = result.m_bytes.size();
  std::size_t at = 0;
  while (at < size) {
    // Blobs are separated by zero bytes and start on a boundary.
    if (bytes[at] == std::byte{0}) {
      ++at;
      continue;
    }
    if (at % blob::kAlignment != 0 || size - at < blob::kHeaderSize ||
        std::memcmp(bytes + at, blob::kMagic, sizeof blob::kMagic) != 0) {
      error = "bad resource blob header at offset " + std::to_string(at);
      return false;
    }
    const std::byte* header = bytes + at;
    const std::uint32_t version = read32(header + 8);
    const std::uint32_t total = read32(header + 12);
    const std::uint32_t count = read32(header + 16);
    const std::uint32_t poolSize = read32(header + 20);
    if (version != blob::kVersion) {
      error = "unsupported resource blob version " + std::to_string(version);
      return false;
    }
    const std::uint64_t tableEnd = blob::kHeaderSize + static_cast<std::uint64_t>(count) * blob::kEntrySize + poolSize;
    if (total < blob::kHeaderSize || total > size - at || tableEnd > total) {
      error = "resource blob sizes out of range at offset " + std::to_string(at);
      return false;
    }
    const std::byte* pool = header + blob::kHeaderSize + static_cast<std::size_t>(count) * blob::kEntrySize;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::byte* raw = header + blob::kHeaderSize + static_cast<std::size_t>(i) * blob::kEntrySize;
      ResourceEntry entry;
      const std::uint32_t offset = read32(raw + 12);
      const std::uint32_t length = read32(raw + 16);
      if (!decode_id(read32(raw), pool, poolSize, entry.type) ||
          !decode_id(read32(raw + 4), pool, poolSize, entry.name) || offset < tableEnd || offset > total ||
          length > total - offset) {
        error = "bad resource entry " + std::to_string(i) + " in blob at offset " + std::to_string(at);
        return false;
      }
      entry.language = read16(raw + 8);
      entry.data = header + offset;
      entry.size = length;
      // A resource already given by an earlier blob keeps that one.
      if (!result.find(entry.type, entry.name, entry.language)) {
        result.m_entries.push_back(std::move(entry));
      }
    }
    at += total;
  }
  directory = std::move(result);
  return true;
}

const ResourceEntry* ResourceDirectory::find(const ResourceId& type, const ResourceId& name, LANGID language) const {
  for (const ResourceEntry& entry : m_entries) {
    if (entry.language == language && entry.type == type && entry.name == name) {
      return &entry;
    }
  }
  return nullptr;
}

bool ResourceDirectory::owns(const ResourceEntry* entry) const {
  return !m_entries.empty() && entry >= m_entries.data() && entry < m_entries.data() + m_entries.size();
}

std::u16string_view string_in_block(std::span<const std::byte> block, std::size_t index) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < blob::kStringsPerBlock; ++i) {
    if (block.size() - at < 2) {
      return {};
    }
    const std::size_t length = read16(block.data() + at);
    at += 2;
    if ((block.size() - at) / 2 < length) {
      return {};
    }
    if (i == index) {
      return std::u16string_view(reinterpret_cast<const char16_t*>(block.data() + at), length);
    }
    at += length * 2;
  }
  return {};
}

}  // namespace standin::internal
