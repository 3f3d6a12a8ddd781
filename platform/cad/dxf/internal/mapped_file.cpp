// Read-only memory mapping of a drawing file.
#include "cad/dxf/internal/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace standin::internal {

MappedFile::~MappedFile() { reset(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}

// The self-check matters: without it, reset() would unmap the very bytes this object is about to
// take over from itself.
MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    reset();
    m_data = std::exchange(other.m_data, nullptr);
    m_size = std::exchange(other.m_size, 0);
  }
  return *this;
}

void MappedFile::reset() {
  // Default-built, moved-from and empty-file objects hold null and 0, so they skip munmap, and a
  // second reset() does nothing.
  if (m_data != nullptr && m_size != 0) munmap(m_data, m_size);
  m_data = nullptr;
  m_size = 0;
}

bool MappedFile::open(const char* path, std::string& error, int& errorNumber) {
  // The old mapping goes first, so a failed open leaves the object empty, and views taken earlier
  // from bytes() are no longer valid.
  reset();
  errorNumber = 0;
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    errorNumber = errno;
    error = std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    errorNumber = errno;
    error = std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    errorNumber = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    error = S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    ::close(fd);
    return false;
  }
  if (info.st_size == 0) {
    ::close(fd);
    return true;  // An empty file maps to no bytes; the reader refuses it.
  }
  void* data = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  // errno is saved before close(), which may overwrite it. The mapping itself stays valid once the
  // descriptor is closed.
  const int mapErrno = errno;
  ::close(fd);
  if (data == MAP_FAILED) {
    errorNumber = mapErrno;
    error = std::strerror(mapErrno);
    return false;
  }
  // Only a hint that pages will be read front to back, so its result is not checked.
  madvise(data, static_cast<std::size_t>(info.st_size), MADV_SEQUENTIAL);
  m_data = data;
  m_size = static_cast<std::size_t>(info.st_size);
  return true;
}

}  // namespace standin::internal
