// Reads one named section of an ELF file from disk, so that data a module
// carries outside its loaded segments (its resources) can be found without
// running it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace standin::internal {

enum class SectionRead { kFound, kNoSection, kUnreadable };

// kFound and the section's bytes; kNoSection for a valid ELF file without
// it; kUnreadable (with a message) for a file that cannot be opened or is
// not a well-formed 64-bit little-endian ELF file.
SectionRead read_elf_section(const std::string& path, std::string_view sectionName, std::vector<std::byte>& bytes,
                             std::string& error);

}  // namespace standin::internal
