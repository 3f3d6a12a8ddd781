// The profile folder: its lock, file stamps and leftovers of dead writers.
#include "win32/internal/registry_profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace standin::internal {

ProfileLock::ProfileLock(ProfileLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

ProfileLock& ProfileLock::operator=(ProfileLock&& other) noexcept {
  if (this != &other) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = other.m_fd;
    other.m_fd = -1;
  }
  return *this;
}

ProfileLock::~ProfileLock() {
  if (m_fd >= 0) ::close(m_fd);  // Closing lets go of the lock.
}

ProfileLock ProfileLock::Acquire(const std::string& directory, Mode mode, Folder folder,
                                 std::string* error) {
  ProfileLock lock;
  if (folder == Folder::kCreate) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
      *error = "cannot create " + directory + ": " + ec.message();
      return lock;
    }
  }
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot open " + directory + ": " + std::strerror(errno);
    return lock;
  }
  const int operation = mode == Mode::kExclusive ? LOCK_EX : LOCK_SH;
  while (::flock(fd, operation) != 0) {
    if (errno == EINTR) continue;
    *error = "cannot lock " + directory + ": " + std::strerror(errno);
    ::close(fd);
    return lock;
  }
  lock.m_fd = fd;
  return lock;
}

FileDescriptor::~FileDescriptor() {
  if (m_fd >= 0) ::close(m_fd);
}

bool FileDescriptor::Close() {
  const int fd = m_fd;
  m_fd = -1;
  return ::close(fd) == 0;
}

void remove_stale_temporaries(const std::string& directory) {
  // replace_file_atomically names them `<file>.tmp-` and six characters.
  constexpr std::string_view kMarker = ".reg.tmp-";
  constexpr size_t kUniquePart = 6;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const size_t marker = name.rfind(kMarker);
    if (marker == std::string::npos || marker == 0 ||
        name.size() != marker + kMarker.size() + kUniquePart) {
      continue;
    }
    std::error_code ignored;
    std::filesystem::remove(it->path(), ignored);
  }
}

bool FileStamp::operator==(const FileStamp& other) const {
  if (exists != other.exists) return false;
  if (!exists) return true;
  return device == other.device && inode == other.inode && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

namespace {
FileStamp from_stat(const struct stat& info) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modified = info.st_mtim;
  return stamp;
}
}  // namespace

FileStamp stamp_of(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return FileStamp{};
  return from_stat(info);
}

FileStamp stamp_of_descriptor(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return FileStamp{};
  return from_stat(info);
}

void sync_folder(const std::string& directory) {
  const int fd = ::open(directory.empty() ? "." : directory.c_str(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace standin::internal
