// ELF64 little-endian section lookup with pread: the header, the section
// headers, the section-name table and the one section asked for, each
// checked against the file size before it is read.
#include "win32/internal/elf_section.h"

#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace standin::internal {
namespace {

// Finds a section by name using positioned reads, without mapping or loading the file.
// read_elf_section takes the file size once from fstat and passes it to fits and read_at, which
// test ranges against it. The header leads to the section table, that to the name table, and a
// name match to the data, so the order of reads is fixed. FileDescriptor closes the file on every
// return path.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) {
      close(m_fd);
    }
  }
  // Copying is deleted because two owners would close the same descriptor twice.
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return m_fd; }

 private:
  int m_fd;
};

bool fits(std::uint64_t fileSize, std::uint64_t offset, std::uint64_t length) {
  // Subtracting avoids offset + length, which could wrap. For a 100-byte file, offset 90 and
  // length 20 fail because 20 > 10; the first test keeps the subtraction from wrapping.
  return offset <= fileSize && length <= fileSize - offset;
}

bool read_at(int fd, std::uint64_t fileSize, std::uint64_t offset, void* buffer, std::uint64_t length) {
  if (!fits(fileSize, offset, length)) {
    return false;
  }
  auto* out = static_cast<char*>(buffer);
  // pread may return fewer bytes than asked, so the loop continues from where it stopped. Zero
  // bytes, as when the file has shrunk since fstat, counts as failure; a zero length succeeds
  // without reading.
  while (length > 0) {
    const ssize_t got = pread(fd, out, length, static_cast<off_t>(offset));
    if (got <= 0) {
      return false;
    }
    out += got;
    offset += static_cast<std::uint64_t>(got);
    length -= static_cast<std::uint64_t>(got);
  }
  return true;
}

}  // namespace

SectionRead read_elf_section(const std::string& path, std::string_view sectionName, std::vector<std::byte>& bytes,
                             std::string& error) {
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status {};
  if (file.get() < 0 || fstat(file.get(), &status) != 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return SectionRead::kUnreadable;
  }
  const auto fileSize = static_cast<std::uint64_t>(status.st_size);
  Elf64_Ehdr header{};
  // Requiring this entry size lets the section table be read straight into an array of Elf64_Shdr.
  if (!read_at(file.get(), fileSize, 0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
      header.e_shentsize != sizeof(Elf64_Shdr)) {
    error = path + " is not a 64-bit little-endian ELF file";
    return SectionRead::kUnreadable;
  }
  // A zero offset means there is no section table, which is valid ELF and therefore not an error.
  if (header.e_shoff == 0) {
    return SectionRead::kNoSection;
  }
  // Section 0 holds the real count and name-table index when they do not
  // fit the header fields.
  Elf64_Shdr first{};
  if (!read_at(file.get(), fileSize, header.e_shoff, &first, sizeof first)) {
    error = path + ": section headers out of range";
    return SectionRead::kUnreadable;
  }
  const std::uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
  const std::uint64_t namesIndex = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
  // Bounding count by the file size limits the allocation below and keeps count *
  // sizeof(Elf64_Shdr) from overflowing. namesIndex is checked here because it indexes the vector
  // directly.
  if (count == 0 || count > fileSize / sizeof(Elf64_Shdr) || namesIndex >= count) {
    error = path + ": bad section count";
    return SectionRead::kUnreadable;
  }
  std::vector<Elf64_Shdr> sections(count);
  if (!read_at(file.get(), fileSize, header.e_shoff, sections.data(), count * sizeof(Elf64_Shdr))) {
    error = path + ": section headers out of range";
    return SectionRead::kUnreadable;
  }
  const Elf64_Shdr& namesSection = sections[namesIndex];
  // A SHT_NOBITS section occupies no file bytes, so it cannot supply names. The range is tested
  // before sh_size is used to allocate.
  if (namesSection.sh_type == SHT_NOBITS || !fits(fileSize, namesSection.sh_offset, namesSection.sh_size)) {
    error = path + ": section name table out of range";
    return SectionRead::kUnreadable;
  }
  std::string names(namesSection.sh_size, '\0');
  if (!read_at(file.get(), fileSize, namesSection.sh_offset, names.data(), names.size())) {
    error = path + ": section name table out of range";
    return SectionRead::kUnreadable;
  }
  for (const Elf64_Shdr& section : sections) {
    if (section.sh_name >= names.size()) {
      continue;
    }
    // The string's own terminator ends the last name even if the table lacks one. Comparing from
    // sh_name also handles shared tails, such as ".text" inside ".rela.text".
    if (std::string_view(names.c_str() + section.sh_name) != sectionName) {
      continue;
    }
    // The first section with the name decides the result; one without file contents counts as
    // absent.
    if (section.sh_type == SHT_NOBITS) {
      return SectionRead::kNoSection;
    }
    if (!fits(fileSize, section.sh_offset, section.sh_size)) {
      error = path + ": section " + std::string(sectionName) + " out of range";
      return SectionRead::kUnreadable;
    }
    std::vector<std::byte> data(section.sh_size);
    if (!read_at(file.get(), fileSize, section.sh_offset, data.data(), data.size())) {
      error = path + ": section " + std::string(sectionName) + " out of range";
      return SectionRead::kUnreadable;
    }
    // The caller's vector is replaced only after the whole section was read, so a failed read
    // leaves it unchanged.
    bytes = std::move(data);
    return SectionRead::kFound;
  }
  return SectionRead::kNoSection;
}

}  // namespace standin::internal
