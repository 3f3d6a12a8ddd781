// The stand-in's resource format: how rescomp lays resources out in a
// module file and how the platform reads them back.
//
// A module file carries its resources in the ELF section kSectionName (not
// loaded into memory; the platform reads it from the file). The section
// holds one or more blobs one after another, each starting on an 8-byte
// boundary. All numbers are little-endian.
//
//   blob header (24 bytes)   magic "STRSRC01", u32 version (1),
//                            u32 total size of the blob, u32 entry count,
//                            u32 size of the name pool
//   entries (20 bytes each)  u32 type, u32 name, u16 language,
//                            u16 reserved (0), u32 data offset, u32 data size
//   name pool                zero-terminated upper-case ASCII names
//   data                     each item 8-aligned; offsets count from the
//                            start of the blob header
//
// A type or name is an integer id (< 0x10000) or kNamedFlag | the offset of
// its name in the pool. Entries are sorted by type, name and language.
// The data of each kind is what Win32 stores: RT_STRING blocks of 16
// length-prefixed UTF-16 strings (block id = string id / 16 + 1), RT_BITMAP
// a BMP file without its 14-byte file header, and custom types ("TYPELIB",
// "REGISTRY") the bytes of their file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "win32/win32_types.h"

namespace standin::resource_blob {

inline constexpr char kSectionName[] = ".standin.rsrc";
inline constexpr char kMagic[8] = {'S', 'T', 'R', 'S', 'R', 'C', '0', '1'};
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::uint32_t kNamedFlag = 0x80000000u;
inline constexpr std::size_t kHeaderSize = 24;
inline constexpr std::size_t kEntrySize = 20;
inline constexpr std::size_t kAlignment = 8;

inline constexpr WORD kTypeBitmap = 2;
inline constexpr WORD kTypeDialog = 5;
inline constexpr WORD kTypeString = 6;
inline constexpr WORD kTypeRcData = 10;
inline constexpr WORD kTypeVersion = 16;

inline constexpr std::size_t kStringsPerBlock = 16;

}  // namespace standin::resource_blob

namespace standin::internal {

// A resource type or name: an integer id, or an upper-case name.
struct ResourceId {
  WORD id = 0;
  std::string name;  // empty for an integer id

  bool isNamed() const { return !name.empty(); }
  bool operator==(const ResourceId&) const = default;
};

// Parses the LPCSTR form: an integer resource (MAKEINTRESOURCEA), "#123",
// or a name, compared without regard to case.
ResourceId resource_id_from(LPCSTR value);

struct ResourceEntry {
  ResourceId type;
  ResourceId name;
  LANGID language = 0;
  const std::byte* data = nullptr;
  DWORD size = 0;
};

// The resources of one module file, parsed from its resource section.
class ResourceDirectory {
 public:
  // Parses a section of concatenated blobs. Failure (a bad magic, version,
  // size or offset anywhere): false, with a message in error.
  static bool Parse(std::vector<std::byte> section, ResourceDirectory& directory, std::string& error);

  const std::vector<ResourceEntry>& entries() const { return m_entries; }
  // The entry of that type, name and language, or nullptr.
  const ResourceEntry* find(const ResourceId& type, const ResourceId& name, LANGID language) const;
  bool owns(const ResourceEntry* entry) const;

 private:
  std::vector<std::byte> m_bytes;
  std::vector<ResourceEntry> m_entries;
};

// String i (0..15) of an RT_STRING block; an empty view when the block
// ends early or the string is missing.
std::u16string_view string_in_block(std::span<const std::byte> block, std::size_t index);

}  // namespace standin::internal
