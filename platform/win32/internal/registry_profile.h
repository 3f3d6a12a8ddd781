// The profile folder shared by every process that uses it: the lock around
// each change, what a file looked like when last read, and the leftovers of
// processes that died while writing.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>

namespace standin::internal {

// An flock on the profile folder. Every process takes it exclusively around
// a change (reading what others changed, appending to a journal, writing a
// hive) and shared while it reads files others may be changing, so a reader
// never sees a hive and a journal half way through a change. A process that
// dies lets go of it.
class ProfileLock {
 public:
  enum class Mode { kShared, kExclusive };
  enum class Folder { kMustExist, kCreate };

  ProfileLock() = default;
  ProfileLock(ProfileLock&& other) noexcept;
  ProfileLock& operator=(ProfileLock&& other) noexcept;
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;
  ~ProfileLock();

  // Waits for the lock on `directory`, creating the folder first with
  // kCreate. Failure (no folder, or it cannot be opened or locked): the lock
  // is not held and `error` says why.
  static ProfileLock Acquire(const std::string& directory, Mode mode, Folder folder,
                             std::string* error);
  bool isHeld() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

// Owns a file descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();
  int get() const { return m_fd; }
  // Closes now, reporting whether the close succeeded (a write may fail
  // only there).
  bool Close();

 private:
  int m_fd;
};

// Removes the temporary files (`<hive>.reg.tmp-XXXXXX`) that processes
// killed while writing a hive left in `directory`. Only processes holding
// the lock exclusively write them, so the caller must hold it so.
void remove_stale_temporaries(const std::string& directory);

// What identifies one version of a file: a file replaced by a rename, or
// changed in place, has another stamp.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  bool operator==(const FileStamp& other) const;
};
FileStamp stamp_of(const std::string& path);
FileStamp stamp_of_descriptor(int fd);

// Syncs the folder's entries (a created or renamed file lasts only then).
void sync_folder(const std::string& directory);

}  // namespace standin::internal
