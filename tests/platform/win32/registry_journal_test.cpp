// The journal beside each hive: records read back only whole, a record a
// crash cut short is dropped, a damaged change refuses the hive, a journal
// that follows another version of the hive is ignored, and the journal is
// written into the hive once it outgrows it.
#include "win32/internal/registry_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "registry_test_support.h"
#include "win32/internal/registry_hive.h"
#include "win32/internal/registry_hive_file.h"
#include "win32/internal/registry_store.h"
#include "win32/registry.h"

namespace {

using registry_test::create;
using registry_test::Key;
using registry_test::query;
using registry_test::read_text;
using registry_test::set_dword;
using registry_test::TempProfile;
using registry_test::write_text;
using namespace standin::internal;

constexpr std::string_view kChange =
    "[HKEY_CURRENT_USER\\Software\\Vendor]\n\"Interval\"=dword:000001f4\n";

TEST(RegistryJournalText, RecordsAndHeadersReadBackOnlyWhole) {
  const std::string record = format_journal_record(kChange);
  std::string_view change;
  size_t length = 0;
  const std::string followed = record + "; change 3";  // The next record cut short.
  ASSERT_TRUE(parse_journal_record(followed, &change, &length));
  EXPECT_EQ(change, kChange);
  EXPECT_EQ(length, record.size());
  for (size_t cut = 0; cut < record.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(parse_journal_record(std::string_view(record).substr(0, cut), &change, &length));
  }
  for (size_t i = record.find('\n') + 1; i < record.size() - 1; ++i) {
    SCOPED_TRACE(i);
    std::string damaged = record;
    damaged[i] ^= 0x20;
    EXPECT_FALSE(parse_journal_record(damaged, &change, &length));
  }

  const HiveIdentity hive{1234, 0x0a1b2c3d};
  const std::string header = format_journal_header("HKEY_CURRENT_USER.reg", hive);
  EXPECT_EQ(header,
            "Windows Registry Editor Version 5.00\n"
            "; Journal of HKEY_CURRENT_USER.reg: changes after its 1234 bytes with CRC-32 "
            "0a1b2c3d.\n\n");
  HiveIdentity read;
  ASSERT_TRUE(parse_journal_header(header + record, &read, &length));
  EXPECT_EQ(read, hive);
  EXPECT_EQ(length, header.size());
  for (size_t cut = 0; cut < header.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(parse_journal_header(std::string_view(header).substr(0, cut), &read, &length));
  }
  EXPECT_EQ(identify_hive(""), (HiveIdentity{0, 0}));  // A missing hive is an empty one.
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
}

class RegistryJournalTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Reopen(), ERROR_SUCCESS); }
  LSTATUS Reopen() {
    return standin::SetRegistryProfile(m_profile.directory(), standin::RegistryUser::kStandard);
  }
  std::string Hive() const { return m_profile.file("HKEY_CURRENT_USER"); }
  std::string Journal() const { return Hive() + ".log"; }
  static LSTATUS Open(const char* path, Key& key) {
    return RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, key.out());
  }

  TempProfile m_profile;
};

struct TailCase {
  const char* name;
  std::string tail;
};

TEST_F(RegistryJournalTest, RecordCutShortByACrashIsDroppedAndWrittenOver) {
  std::string wrongChecksum = format_journal_record("[HKEY_CURRENT_USER\\Software\\Torn]\n");
  wrongChecksum[wrongChecksum.find('\n') - 1] ^= 1;
  const TailCase kTails[] = {
      {"mark cut short", "; change 4"},
      {"change cut short", "; change 60 0123abcd\n[HKEY_CURRENT_USER\\Software\\Torn]\n"},
      {"wrong checksum", wrongChecksum},
      {"zeros", std::string(64, '\0')},
  };
  for (const TailCase& row : kTails) {
    SCOPED_TRACE(row.name);
    Key key;
    ASSERT_EQ(create(HKEY_CURRENT_USER, "Software\\Vendor", key), ERROR_SUCCESS);
    ASSERT_EQ(set_dword(key.get(), "before", 1), ERROR_SUCCESS);
    // Another process died while appending its record.
    const std::string whole = read_text(Journal());
    write_text(Journal(), whole + row.tail);
    Key torn;
    EXPECT_EQ(Open("Software\\Torn", torn), ERROR_FILE_NOT_FOUND);
    // This process's next change goes where the cut record began.
    ASSERT_EQ(set_dword(key.get(), "after", 2), ERROR_SUCCESS);
    const std::string journal = read_text(Journal());
    EXPECT_EQ(journal.rfind(whole, 0), 0u);
    EXPECT_EQ(journal.find(row.tail), std::string::npos);

    // A process that loads the profile drops a cut record as well.
    write_text(Journal(), journal + row.tail);
    ASSERT_EQ(Reopen(), ERROR_SUCCESS);
    EXPECT_EQ(Open("Software\\Torn", torn), ERROR_FILE_NOT_FOUND);
    Key reopened;
    ASSERT_EQ(Open("Software\\Vendor", reopened), ERROR_SUCCESS);
    DWORD type = 0;
    std::string data;
    EXPECT_EQ(query(reopened.get(), "before", &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(query(reopened.get(), "after", &type, &data), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValueA(reopened.get(), "after"), ERROR_SUCCESS);
  }
}

TEST_F(RegistryJournalTest, DamagedChangeRefusesTheHiveWithItsLine) {
  Key key;
  ASSERT_EQ(create(HKEY_CURRENT_USER, "Software\\Vendor", key), ERROR_SUCCESS);
  ASSERT_EQ(set_dword(key.get(), "kept", 1), ERROR_SUCCESS);
  const std::string journal =
      read_text(Journal()) +
      format_journal_record("[HKEY_CURRENT_USER\\Software\\Vendor]\n\"bad\"=dword:xyz\n");
  write_text(Journal(), journal);
  const int badLine = count_lines(journal) - 1;  // The record ends with an empty line.

  testing::internal::CaptureStderr();
  EXPECT_EQ(Reopen(), ERROR_REGISTRY_CORRUPT);
  const std::string printed = testing::internal::GetCapturedStderr();
  const std::string where = Journal() + ":" + std::to_string(badLine) + ": bad dword data";
  EXPECT_NE(printed.find(where), std::string::npos) << printed;
  const auto status = standin::RegistryHiveStatus();
  EXPECT_EQ(status[0].state, standin::HiveState::kCorrupt);
  EXPECT_NE(status[0].problem.find(where), std::string::npos) << status[0].problem;

  Key reopened;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Vendor", 0, KEY_READ, reopened.out()),
            ERROR_SUCCESS);
  DWORD type = 0;
  std::string data;
  EXPECT_EQ(query(reopened.get(), "kept", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(set_dword(HKEY_CURRENT_USER, "new", 1), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(read_text(Journal()), journal);
  EXPECT_FALSE(std::filesystem::exists(Hive()));
}

TEST_F(RegistryJournalTest, HiveEditedByHandWinsOverTheJournalOfTheOldOne) {
  Key key;
  ASSERT_EQ(create(HKEY_CURRENT_USER, "Software\\Vendor", key), ERROR_SUCCESS);
  ASSERT_EQ(set_dword(key.get(), "written", 1), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(key.get()), ERROR_SUCCESS);
  ASSERT_EQ(set_dword(key.get(), "pending", 2), ERROR_SUCCESS);  // Only in the journal.
  const std::string journal = read_text(Journal());
  ASSERT_NE(journal.find("pending"), std::string::npos);

  write_text(Hive(),
             "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\ByHand]\n");
  ASSERT_EQ(Reopen(), ERROR_SUCCESS);
  Key byHand;
  EXPECT_EQ(Open("Software\\ByHand", byHand), ERROR_SUCCESS);
  Key vendor;
  EXPECT_EQ(Open("Software\\Vendor", vendor), ERROR_FILE_NOT_FOUND);
  // The stale journal makes way for one that follows the edited hive.
  EXPECT_EQ(read_text(Journal()).find("pending"), std::string::npos);
  ASSERT_EQ(set_dword(byHand.get(), "next", 3), ERROR_SUCCESS);
  ASSERT_EQ(Reopen(), ERROR_SUCCESS);
  EXPECT_EQ(Open("Software\\Vendor", vendor), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(Open("Software\\ByHand", byHand), ERROR_SUCCESS);
  DWORD type = 0;
  std::string data;
  EXPECT_EQ(query(byHand.get(), "next", &type, &data), ERROR_SUCCESS);
}

TEST_F(RegistryJournalTest, JournalIsWrittenIntoTheHiveOnceItOutgrowsIt) {
  Key key;
  ASSERT_EQ(create(HKEY_CURRENT_USER, "Software\\Vendor", key), ERROR_SUCCESS);
  const std::vector<BYTE> data(1000, 0xab);
  size_t largestJournal = 0;
  constexpr int kValues = 80;  // About 240 KB of journal in all.
  for (int i = 0; i < kValues; ++i) {
    ASSERT_EQ(RegSetValueExA(key.get(), ("v" + std::to_string(i)).c_str(), 0, REG_BINARY,
                             data.data(), static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    largestJournal = std::max<size_t>(largestJournal, std::filesystem::file_size(Journal()));
  }
  const std::string hive = read_text(Hive());
  EXPECT_NE(hive.find("\"v0\"=hex:ab,ab"), std::string::npos);
  // Never much more than the hive (or the least size worth writing a hive for).
  constexpr size_t kOneRecord = 3200;
  EXPECT_LE(largestJournal,
            std::max<size_t>(HiveFile::kMinJournalBytes, hive.size()) + 2 * kOneRecord);
  // The journal is hive text a user can read, as the hive is.
  RegKey root;
  HiveError error;
  EXPECT_TRUE(parse_hive(read_text(Journal()), "HKEY_CURRENT_USER", root, &error))
      << error.line << ": " << error.problem;

  ASSERT_EQ(Reopen(), ERROR_SUCCESS);
  ASSERT_EQ(Open("Software\\Vendor", key), ERROR_SUCCESS);
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             &values, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(values, static_cast<DWORD>(kValues));
}

}  // namespace
