// One hive kept in step with its file and journal.
#include "win32/internal/registry_hive_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "win32/internal/registry_hive.h"

namespace standin::internal {

namespace {

std::string system_error(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

FILETIME file_time_of(const FileStamp& stamp) {
  if (!stamp.exists) return current_file_time();
  constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;
  const std::uint64_t value = static_cast<std::uint64_t>(stamp.modified.tv_sec) * 10000000ULL +
                              static_cast<std::uint64_t>(stamp.modified.tv_nsec) / 100 +
                              kUnixEpochAsFileTime;
  return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

void set_write_times(RegKey& root, FILETIME time) {
  std::vector<RegKey*> pending = {&root};
  while (!pending.empty()) {
    RegKey* key = pending.back();
    pending.pop_back();
    key->lastWrite = time;
    key->subkeys.ForEach([&](const std::shared_ptr<RegKey>& child) { pending.push_back(child.get()); });
  }
}

enum class TailResult { kRead, kMissing, kFailed };

// The bytes of `path` from `offset` on, with the stamp of what was read.
TailResult read_tail(const std::string& path, std::uint64_t offset, std::string* bytes,
                     FileStamp* stamp, std::string* error) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) {
      *stamp = FileStamp{};
      return TailResult::kMissing;
    }
    *error = system_error("cannot open", path);
    return TailResult::kFailed;
  }
  *stamp = stamp_of_descriptor(fd.get());
  bytes->clear();
  if (static_cast<std::uint64_t>(stamp->size) <= offset) return TailResult::kRead;
  bytes->resize(static_cast<size_t>(static_cast<std::uint64_t>(stamp->size) - offset));
  size_t got = 0;
  while (got < bytes->size()) {
    const ssize_t n = ::pread(fd.get(), bytes->data() + got, bytes->size() - got,
                              static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = system_error("cannot read", path);
      return TailResult::kFailed;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes->resize(got);
  return TailResult::kRead;
}

bool write_all_at(int fd, std::string_view data, std::uint64_t offset) {
  size_t put = 0;
  while (put < data.size()) {
    const ssize_t n =
        ::pwrite(fd, data.data() + put, data.size() - put, static_cast<off_t>(offset + put));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    put += static_cast<size_t>(n);
  }
  return true;
}

std::string file_name_of(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

std::string folder_of(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

}  // namespace

HiveFile::HiveFile(std::string rootName, std::vector<std::vector<std::u16string>> permanentKeys)
    : m_rootName(std::move(rootName)),
      m_permanentKeys(std::move(permanentKeys)),
      m_root(std::make_shared<RegKey>()) {}

void HiveFile::AddPermanentKeys(RegKey& tree) const {
  tree.isPermanent = true;
  for (const auto& path : m_permanentKeys) {
    RegKey* key = &tree;
    for (const std::u16string& name : path) {
      RegKey* next = key->FindSubkey(name);
      key = next != nullptr ? next : key->AddSubkey(name);
    }
    key->isPermanent = true;
  }
}

void HiveFile::Load(std::string file) {
  m_file = std::move(file);
  m_journalFile = m_file + ".log";
  m_root = std::make_shared<RegKey>();
  m_disk = DiskState{};
  std::string error;
  if (!ReadFiles(*m_root, &m_disk, &error)) {
    m_root = std::make_shared<RegKey>();
    m_disk = DiskState{};
    m_disk.hive = stamp_of(m_file);
    m_disk.journal = stamp_of(m_journalFile);
    m_disk.state = HiveState::kUnreadable;
    m_disk.problem = error;
  }
  AddPermanentKeys(*m_root);
}

bool HiveFile::ReadFiles(RegKey& tree, DiskState* disk, std::string* error) const {
  std::string contents;
  if (read_tail(m_file, 0, &contents, &disk->hive, error) == TailResult::kFailed) return false;
  disk->identity = identify_hive(contents);
  HiveError parseError;
  if (!parse_hive(contents, m_rootName, tree, &parseError)) {
    disk->state = HiveState::kCorrupt;
    disk->problem = m_file + ":" + std::to_string(parseError.line) + ": " + parseError.problem;
  }
  set_write_times(tree, file_time_of(disk->hive));
  // A damaged hive is never written, so its journal waits, unread, for the
  // hive to be mended.
  if (disk->state != HiveState::kLoaded) {
    disk->journal = stamp_of(m_journalFile);
    return true;
  }
  std::string journal;
  std::string journalError;
  switch (read_tail(m_journalFile, 0, &journal, &disk->journal, &journalError)) {
    case TailResult::kMissing:
      return true;
    case TailResult::kFailed:
      disk->state = HiveState::kUnreadable;
      disk->problem = journalError;
      return true;
    case TailResult::kRead:
      ReplayJournal(journal, tree, disk);
      return true;
  }
  return true;
}

void HiveFile::ReplayJournal(std::string_view journal, RegKey& tree, DiskState* disk) const {
  if (!disk->journalValid) {
    HiveIdentity follows;
    size_t length = 0;
    // A journal that follows another version of the hive holds changes that
    // are in the hive already (a crash came between writing the hive and
    // emptying the journal) or that a hand edit of the hive overrides.
    if (!parse_journal_header(journal, &follows, &length) || follows != disk->identity) return;
    disk->journalValid = true;
    disk->headerLength = length;
    disk->journalEnd = length;
    disk->nextLine = 1 + count_lines(journal.substr(0, length));
    journal.remove_prefix(length);
  }
  std::string_view change;
  size_t length = 0;
  while (parse_journal_record(journal, &change, &length)) {
    HiveError error;
    // The change starts on the line after its record's mark.
    if (!parse_hive_changes(change, m_rootName, tree, disk->nextLine + 1, &error)) {
      disk->state = HiveState::kCorrupt;
      disk->problem = m_journalFile + ":" + std::to_string(error.line) + ": " + error.problem;
      return;
    }
    disk->journalEnd += length;
    disk->nextLine += count_lines(journal.substr(0, length));
    disk->records += 1;
    journal.remove_prefix(length);
  }
}

bool HiveFile::ChangedOnDisk() const {
  return !(stamp_of(m_file) == m_disk.hive) || !(stamp_of(m_journalFile) == m_disk.journal);
}

bool HiveFile::CatchUp(std::string* error) {
  const FileStamp hive = stamp_of(m_file);
  const FileStamp journal = stamp_of(m_journalFile);
  if (hive == m_disk.hive && journal == m_disk.journal) return true;

  // The same hive and a journal that only grew: read the new records.
  const bool sameJournal = m_disk.journal.exists && journal.exists &&
                           journal.device == m_disk.journal.device &&
                           journal.inode == m_disk.journal.inode &&
                           static_cast<std::uint64_t>(journal.size) >= m_disk.journalEnd;
  if (hive == m_disk.hive && m_disk.state == HiveState::kLoaded &&
      (!m_disk.journalValid || sameJournal)) {
    const std::uint64_t from = m_disk.journalValid ? m_disk.journalEnd : 0;
    std::string tail;
    FileStamp read;
    switch (read_tail(m_journalFile, from, &tail, &read, error)) {
      case TailResult::kFailed:
        return false;
      case TailResult::kMissing:
        m_disk.journal = FileStamp{};
        return true;
      case TailResult::kRead:
        break;
    }
    if (!m_disk.journalValid) m_disk.journalEnd = 0;
    ReplayJournal(tail, *m_root, &m_disk);
    m_disk.journal = read;
    return true;
  }

  // Anything else (the hive rewritten by another process or by hand, the
  // journal replaced): read both afresh and carry the difference over, so
  // that handles open on keys that are still there stay good.
  RegKey fresh;
  DiskState disk;
  if (!ReadFiles(fresh, &disk, error)) return false;
  AddPermanentKeys(fresh);
  merge_tree(*m_root, fresh);
  m_disk = std::move(disk);
  return true;
}

bool HiveFile::Record(std::string_view change, std::string* error) {
  FileDescriptor fd(::open(m_journalFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    *error = system_error("cannot open", m_journalFile);
    return false;
  }
  const FileStamp before = stamp_of_descriptor(fd.get());
  bool created = false;
  if (!m_disk.journalValid || !(before.device == m_disk.journal.device &&
                                before.inode == m_disk.journal.inode)) {
    // No journal for this version of the hive yet: start one.
    const std::string header =
        format_journal_header(file_name_of(m_file), m_disk.identity);
    if (::ftruncate(fd.get(), 0) != 0 || !write_all_at(fd.get(), header, 0)) {
      *error = system_error("cannot write", m_journalFile);
      m_disk.journalValid = false;
      return false;
    }
    m_disk.journalValid = true;
    m_disk.headerLength = header.size();
    m_disk.journalEnd = header.size();
    m_disk.nextLine = 1 + count_lines(header);
    m_disk.records = 0;
    created = !m_disk.journal.exists;
  } else if (static_cast<std::uint64_t>(before.size) != m_disk.journalEnd) {
    // A record a process was writing when it died: never acknowledged.
    if (::ftruncate(fd.get(), static_cast<off_t>(m_disk.journalEnd)) != 0) {
      *error = system_error("cannot truncate", m_journalFile);
      return false;
    }
  }
  const std::string record = format_journal_record(change);
  if (!write_all_at(fd.get(), record, m_disk.journalEnd) || ::fdatasync(fd.get()) != 0) {
    *error = system_error("cannot write", m_journalFile);
    (void)::ftruncate(fd.get(), static_cast<off_t>(m_disk.journalEnd));
    m_disk.journal = stamp_of_descriptor(fd.get());
    return false;
  }
  if (created) sync_folder(folder_of(m_journalFile));
  m_disk.journalEnd += record.size();
  m_disk.nextLine += count_lines(record);
  m_disk.records += 1;
  m_disk.journal = stamp_of_descriptor(fd.get());
  return true;
}

bool HiveFile::Compact(Compaction when, std::string* error) {
  if (m_disk.state != HiveState::kLoaded) return true;
  if (!m_disk.journalValid) {
    // What a stale journal holds is in the hive already, or was overridden
    // by a hand edit of it: it goes, so that nobody reads it as pending.
    return when == Compaction::kWhenLarge || !m_disk.journal.exists || ResetJournal(error);
  }
  if (m_disk.records == 0) return true;
  const std::uint64_t journalBytes = m_disk.journalEnd - m_disk.headerLength;
  if (when == Compaction::kWhenLarge &&
      journalBytes <= std::max<std::uint64_t>(kMinJournalBytes, m_disk.identity.size)) {
    return true;
  }
  const std::string text = format_hive(*m_root, m_rootName);
  if (!replace_file_atomically(m_file, text, error)) return false;
  m_disk.hive = stamp_of(m_file);
  m_disk.identity = identify_hive(text);
  // Until the journal is emptied its header names the old hive, so no
  // process replays its records (all in the new hive) a second time.
  m_disk.journalValid = false;
  return ResetJournal(error);
}

bool HiveFile::ResetJournal(std::string* error) {
  FileDescriptor fd(::open(m_journalFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  const std::string header = format_journal_header(file_name_of(m_file), m_disk.identity);
  if (fd.get() < 0 || ::ftruncate(fd.get(), 0) != 0 || !write_all_at(fd.get(), header, 0) ||
      ::fdatasync(fd.get()) != 0) {
    *error = system_error("cannot empty", m_journalFile);
    if (fd.get() >= 0) m_disk.journal = stamp_of_descriptor(fd.get());
    return false;
  }
  m_disk.journalValid = true;
  m_disk.headerLength = header.size();
  m_disk.journalEnd = header.size();
  m_disk.nextLine = 1 + count_lines(header);
  m_disk.records = 0;
  m_disk.journal = stamp_of_descriptor(fd.get());
  return true;
}

}  // namespace standin::internal
