// Processes sharing one profile: what one writes the others see at their
// next call, no change a call acknowledged is lost when a writer is killed,
// what a process writes while it exits lasts, and which profile a process
// gets by default.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "registry_test_support.h"
#include "registry_writer_process.h"
#include "win32/registry.h"

namespace {

using registry_test::create;
using registry_test::Key;
using registry_test::query;
using registry_test::set_dword;
using registry_test::TempProfile;
using registry_test::WriterProcess;

class RegistryProfileTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Reopen(), ERROR_SUCCESS); }
  LSTATUS Reopen() {
    return standin::SetRegistryProfile(m_profile.directory(), standin::RegistryUser::kStandard);
  }
  const std::string& directory() const { return m_profile.directory(); }

  TempProfile m_profile;
};

// The DWORD value `name` of `key`, or -1 when it cannot be read.
long dword_of(HKEY key, const std::string& name) {
  DWORD type = 0;
  std::string data;
  if (query(key, name.c_str(), &type, &data) != ERROR_SUCCESS || data.size() != 4) return -1;
  DWORD value = 0;
  std::memcpy(&value, data.data(), 4);
  return static_cast<long>(value);
}

bool exited_cleanly(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

TEST_F(RegistryProfileTest, TwoWritersAtOnceLoseNothing) {
  constexpr long kCount = 40;
  WriterProcess first({directory(), "distinct", "a", std::to_string(kCount)});
  WriterProcess second({directory(), "distinct", "b", std::to_string(kCount)});
  ASSERT_TRUE(first.started() && second.started());
  first.Send("go");
  second.Send("go");
  for (WriterProcess* writer : {&first, &second}) {
    long last = -1;
    for (long ack = writer->ReadAck(); ack >= 0; ack = writer->ReadAck()) last = ack;
    EXPECT_EQ(last, kCount - 1);
    EXPECT_TRUE(exited_cleanly(writer->Wait()));
  }

  // This process loaded the profile before either wrote, and sees all of it
  // at once; so does a process that loads it afterwards.
  for (const char* when : {"without loading again", "loaded again"}) {
    SCOPED_TRACE(when);
    Key shared;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_READ, shared.out()),
              ERROR_SUCCESS);
    DWORD subkeys = 0;
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyA(shared.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                               &values, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, static_cast<DWORD>(2 * kCount));
    EXPECT_EQ(values, static_cast<DWORD>(2 * kCount + 1));
    for (const std::string prefix : {"a", "b"}) {
      for (long i = 0; i < kCount; ++i) {
        const std::string name = prefix + std::to_string(i);
        EXPECT_EQ(dword_of(shared.get(), name), i) << name;
        Key own;
        ASSERT_EQ(RegOpenKeyExA(shared.get(), name.c_str(), 0, KEY_READ, own.out()), ERROR_SUCCESS)
            << name;
        EXPECT_EQ(dword_of(own.get(), "owner"), i) << name;
      }
    }
    // Both wrote the same value last; the later of the two stays.
    EXPECT_EQ(dword_of(shared.get(), "last"), kCount - 1);
    ASSERT_EQ(Reopen(), ERROR_SUCCESS);
  }
}

struct OtherProcessCase {
  const char* name;
  bool rewritesHive;  // The other process writes the hive whole, not only its journal.
};

constexpr OtherProcessCase kOtherProcessCases[] = {
    {"changes in the journal", false},
    {"hive written whole", true},
};

TEST_F(RegistryProfileTest, OpenHandlesFollowWhatAnotherProcessChanged) {
  for (const OtherProcessCase& row : kOtherProcessCases) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(Reopen(), ERROR_SUCCESS);
    Key kept;
    Key removed;
    ASSERT_EQ(create(HKEY_CURRENT_USER, "Software\\Kept", kept), ERROR_SUCCESS);
    ASSERT_EQ(create(HKEY_CURRENT_USER, "Software\\Removed", removed), ERROR_SUCCESS);
    ASSERT_EQ(set_dword(kept.get(), "value", 1), ERROR_SUCCESS);

    // A forked child is another process with the same handles.
    EXPECT_EXIT(
        {
          if (set_dword(kept.get(), "value", 2) != ERROR_SUCCESS) _exit(1);
          if (RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Removed") != ERROR_SUCCESS) _exit(2);
          if (row.rewritesHive && RegFlushKey(kept.get()) != ERROR_SUCCESS) _exit(3);
          if (set_dword(kept.get(), "after", 3) != ERROR_SUCCESS) _exit(4);
          _exit(0);
        },
        testing::ExitedWithCode(0), "");

    EXPECT_EQ(dword_of(kept.get(), "value"), 2);
    EXPECT_EQ(dword_of(kept.get(), "after"), 3);
    EXPECT_EQ(set_dword(removed.get(), "value", 1), ERROR_KEY_DELETED);
    Key reopened;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Removed", 0, KEY_READ, reopened.out()),
              ERROR_FILE_NOT_FOUND);
    // This process's own change goes on top of the other's.
    EXPECT_EQ(set_dword(kept.get(), "mine", 4), ERROR_SUCCESS);
    ASSERT_EQ(Reopen(), ERROR_SUCCESS);
    Key again;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Kept", 0, KEY_ALL_ACCESS, again.out()),
              ERROR_SUCCESS);
    EXPECT_EQ(dword_of(again.get(), "value"), 2);
    EXPECT_EQ(dword_of(again.get(), "after"), 3);
    EXPECT_EQ(dword_of(again.get(), "mine"), 4);
    ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Kept"), ERROR_SUCCESS);
  }
}

TEST_F(RegistryProfileTest, KilledWritersLoseNoAcknowledgedChange) {
  // Each writer is killed at a moment of its own: while making a change,
  // syncing the journal or writing the hive whole.
  std::mt19937 random(20260101);
  std::uniform_int_distribution<int> acknowledgements(0, 12);
  long next = 0;
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const long first = next;
    long last = first - 1;
    {
      WriterProcess writer({directory(), "endless", std::to_string(first)});
      ASSERT_TRUE(writer.started());
      for (int wanted = acknowledgements(random); wanted > 0; --wanted) {
        const long ack = writer.ReadAck();
        ASSERT_EQ(ack, last + 1);
        last = ack;
      }
      writer.Kill();
      EXPECT_FALSE(exited_cleanly(writer.Wait()));
      // What it acknowledged before the kill reached it counts too.
      for (long ack = writer.ReadAck(); ack >= 0; ack = writer.ReadAck()) {
        ASSERT_EQ(ack, last + 1);
        last = ack;
      }
    }
    ASSERT_EQ(Reopen(), ERROR_SUCCESS);  // Neither the hive nor its journal is damaged.
    for (const auto& entry : std::filesystem::directory_iterator(directory())) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
          << entry.path();
    }
    if (last < 0) continue;
    Key kill;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Kill", 0, KEY_READ, kill.out()),
              ERROR_SUCCESS);
    for (long i = 0; i <= last; ++i) EXPECT_EQ(dword_of(kill.get(), "v" + std::to_string(i)), i);
    // K<i> is removed two steps after it is made; the step after the last
    // acknowledged one may have removed K<last - 1> already.
    for (long i = first; i <= last; ++i) {
      if (i == last - 1) continue;
      Key k;
      const LSTATUS expected = i + 2 <= last ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
      EXPECT_EQ(RegOpenKeyExA(kill.get(), ("K" + std::to_string(i)).c_str(), 0, KEY_READ, k.out()),
                expected)
          << i;
    }
    next = last + 1;
  }
}

TEST_F(RegistryProfileTest, ChangesMadeWhileTheProcessExitsLast) {
  WriterProcess writer({directory(), "write-at-exit"});
  ASSERT_TRUE(writer.started());
  EXPECT_TRUE(exited_cleanly(writer.Wait()));
  Key key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Exit", 0, KEY_READ, key.out()),
            ERROR_SUCCESS);
  EXPECT_EQ(dword_of(key.get(), "early"), 1);
  EXPECT_EQ(dword_of(key.get(), "late"), 1);  // From a destructor run after the registry's statics.
}

struct LeftoverCase {
  const char* name;
  bool removed;
};

constexpr LeftoverCase kLeftovers[] = {
    {"HKEY_CURRENT_USER.reg.tmp-a1B2c3", true},
    {"HKEY_LOCAL_MACHINE.reg.tmp-zz_z9Q", true},
    {"HKEY_CURRENT_USER.reg.tmp-short", false},     // Not what a writer names its file.
    {"HKEY_CURRENT_USER.reg.tmp-abcdefg", false},   // Seven characters after the mark.
    {"HKEY_CURRENT_USER.reg.log", false},           // The journal.
    {"notes.txt", false},
};

TEST_F(RegistryProfileTest, OpeningTheProfileRemovesTemporaryFilesOfDeadWriters) {
  for (const LeftoverCase& row : kLeftovers) {
    registry_test::write_text(directory() + "/" + row.name, "Windows Registry Editor Version 5.00\n");
  }
  ASSERT_EQ(Reopen(), ERROR_SUCCESS);
  for (const LeftoverCase& row : kLeftovers) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(std::filesystem::exists(directory() + "/" + row.name), !row.removed);
  }
}

TEST(RegistryDefaultProfile, IsPrivateToEachProcessWhenAskedAndGoesWithIt) {
  // The test programs run with VISTAMERE_PRIVATE_PROFILE set.
  std::vector<std::string> folders;
  for (int i = 0; i < 2; ++i) {
    WriterProcess writer({"print-profile"}, {"VISTAMERE_PRIVATE_PROFILE=1", "XDG_DATA_HOME=/nowhere"});
    ASSERT_TRUE(writer.started());
    const std::optional<std::string> folder = writer.ReadLine();
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(exited_cleanly(writer.Wait()));
    EXPECT_EQ(folder->rfind("/nowhere", 0), std::string::npos) << *folder;
    EXPECT_FALSE(std::filesystem::exists(*folder)) << *folder;
    folders.push_back(*folder);
  }
  EXPECT_NE(folders[0], folders[1]);

  WriterProcess shared({"print-profile"}, {"VISTAMERE_PRIVATE_PROFILE=", "XDG_DATA_HOME=/nowhere"});
  ASSERT_TRUE(shared.started());
  EXPECT_EQ(shared.ReadLine(), std::optional<std::string>("/nowhere/vistamere-cadhost/profile"));
  EXPECT_TRUE(exited_cleanly(shared.Wait()));
}

}  // namespace
