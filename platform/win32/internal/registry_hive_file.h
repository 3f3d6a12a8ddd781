// One hive of the profile: its key tree in memory, kept in step with its
// file and journal, which every process using the profile changes.
//
// A change is made in the tree, then appended to the journal and synced
// (Record); now and then the tree is written into the hive file whole and the
// journal emptied (Compact). Before a change, and when the files changed on
// disk, the tree takes in what other processes wrote (CatchUp). Callers hold
// the profile's lock (ProfileLock) around every call but the accessors and
// ChangedOnDisk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win32/internal/registry_journal.h"
#include "win32/internal/registry_profile.h"
#include "win32/internal/registry_store.h"
#include "win32/registry.h"

namespace standin::internal {

class HiveFile {
 public:
  // `permanentKeys` are paths below the root, each a list of names, that the
  // hive always has.
  HiveFile(std::string rootName, std::vector<std::vector<std::u16string>> permanentKeys);

  // Starts over with the hive `file` (and its journal beside it): reads both
  // into a new tree. A hive or journal with an error leaves what came before
  // the error in the tree, and state() kCorrupt; a file that cannot be read
  // leaves the tree empty and state() kUnreadable.
  void Load(std::string file);
  // Whether the files look changed since the tree last matched them. Takes
  // no lock: a true answer is then checked by CatchUp under the lock.
  bool ChangedOnDisk() const;
  // Takes what other processes wrote into the tree; keys they removed are
  // marked deleted. Failure: the hive file cannot be read just now, the tree
  // is untouched and `error` says why.
  [[nodiscard]] bool CatchUp(std::string* error);
  // Appends `change` (already made in the tree, hive text from the
  // format_* functions) to the journal and syncs it. Failure: the journal
  // holds nothing of it and `error` says why.
  [[nodiscard]] bool Record(std::string_view change, std::string* error);

  enum class Compaction { kWhenLarge, kNow };
  // Writes the tree into the hive file and empties the journal, when the
  // journal holds changes (and, with kWhenLarge, has grown past the size of
  // the hive); with kNow a journal that follows another version of the hive
  // is emptied too. Failure: the files are as they were (every change still
  // in the journal) and `error` says why. Never writes a hive that is not
  // kLoaded, nor its journal.
  [[nodiscard]] bool Compact(Compaction when, std::string* error);

  const std::string& rootName() const { return m_rootName; }
  const std::string& file() const { return m_file; }
  const std::string& journalFile() const { return m_journalFile; }
  const std::shared_ptr<RegKey>& root() const { return m_root; }
  HiveState state() const { return m_disk.state; }
  const std::string& problem() const { return m_disk.problem; }

  // A journal holding this many bytes of changes is compacted however small
  // the hive.
  static constexpr std::uint64_t kMinJournalBytes = 64 * 1024;

 private:
  // What the tree matches on disk.
  struct DiskState {
    FileStamp hive;
    HiveIdentity identity;
    FileStamp journal;
    bool journalValid = false;  // Its header follows `identity`.
    std::uint64_t headerLength = 0;
    std::uint64_t journalEnd = 0;  // Bytes of the header and whole records read.
    int nextLine = 1;              // Line of the journal at journalEnd.
    std::uint64_t records = 0;
    HiveState state = HiveState::kLoaded;
    std::string problem;
  };

  // Reads the hive and its journal into `tree`. False (with `error`) only
  // when the hive file could not be read.
  bool ReadFiles(RegKey& tree, DiskState* disk, std::string* error) const;
  // Replays the records of `journal` (bytes from disk->journalEnd on) into
  // `tree`, checking the header first when it has not been.
  void ReplayJournal(std::string_view journal, RegKey& tree, DiskState* disk) const;
  void AddPermanentKeys(RegKey& tree) const;
  bool ResetJournal(std::string* error);

  std::string m_rootName;
  std::vector<std::vector<std::u16string>> m_permanentKeys;
  std::string m_file;
  std::string m_journalFile;
  std::shared_ptr<RegKey> m_root;
  DiskState m_disk;
};

}  // namespace standin::internal
