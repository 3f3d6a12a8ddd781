// RegistryKey, FallbackRegistryKey and the recursive deletion, against the
// stand-in registry in a fresh profile.
#include "core/registry_key.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/registry_test_support.h"

namespace vistamere {
namespace {

using registry_test::TempProfile;

// Exercises the registry classes on real keys: store and key_exists prepare and inspect the
// registry with raw calls, while RegistryKey, FallbackRegistryKey and DeleteKeyRecursive are the
// code under test. Each fixture first points the registry at a temporary profile of its own, so
// tests do not share values. The profile is selected together with a user role, and selecting the
// same directory again with another role keeps the data but changes what may be written. Sizes are
// preset to 0xdeadbeef before a call, so an output that was not written is noticed.
constexpr const char* kTestPath = "Software\\Quorvane\\Vistamere\\3.0\\Settings";

// A failed open of any kind counts as absent, denied access included, so the answer is also tied
// to the role in force.
bool key_exists(HKEY root, const char* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Creates the key with its missing parents, or opens it if it is there, and replaces a value of
// the same name. The data is stored at its exact size: std::string("Arial", 6) includes the
// terminator, while a plain "Arial" would store five bytes without one. An ASSERT that fails here
// leaves this helper but not the test that called it.
void store(HKEY root, const char* path, const char* name, DWORD type, const std::string& data) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                           static_cast<DWORD>(data.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// Takes the bytes in memory order, so on a little-endian machine 14 becomes 0e 00 00 00. That is
// why the same value read as a string gives the single character "\x0e".
std::string dword_bytes(DWORD value) { return std::string(reinterpret_cast<char*>(&value), 4); }

class RegistryKeyTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(
        standin::SetRegistryProfile(m_profile.directory(), standin::RegistryUser::kAdministrator),
        ERROR_SUCCESS);
    ::setenv("VISTAMERE_TEST_FOLDER", "/opt/cad", 1);
    ::setenv("VISTAMERE_TEST_LONG", std::string(kLongSize, 'L').c_str(), 1);
  }
  // The variables belong to the process and not to the profile, so without this later tests would
  // still see them.
  void TearDown() override {
    ::unsetenv("VISTAMERE_TEST_FOLDER");
    ::unsetenv("VISTAMERE_TEST_LONG");
  }

  // Has to stay below kStringBufferSize: the expansion rows pad with kStringBufferSize - kLongSize
  // - 1 characters, and that unsigned difference would wrap if it went below zero.
  static constexpr size_t kLongSize = 600;

  TempProfile m_profile;
};

// One stored value goes through all three readers, whatever its type. The last three fields say
// what each reader makes of it, so a row also covers the readers that do not match the type.
struct ReadCase {
  const char* name;
  DWORD type;
  std::string data;
  std::string text;  // ReadString
  DWORD dword;       // ReadDword
  DWORD binarySize;  // ReadBinary's size; 0 with a null result
};

TEST_F(RegistryKeyTest, ReadsGiveTheValueOrTheirEmptyForm) {
  // Exactly as many characters as the limit and no terminator. It must come back whole, while one
  // more character must give the empty string and not a shortened one.
  const std::string full(kStringBufferSize, 'x');
  // Oversized data is refused, not cut. For expandable strings the limit applies to the expanded
  // text with its terminator: 600 L's, kStringBufferSize - 601 z's and the terminator make exactly
  // kStringBufferSize and pass, and one more z gives "". ReadDword wants a REG_DWORD of four
  // bytes, so the two-byte one reads as missing. The binary of kBinaryBufferSize + 1 bytes fails
  // in ReadBinary yet passes in ReadString, whose limit is larger.
  const std::vector<ReadCase> cases = {
      {"dword", REG_DWORD, dword_bytes(14), "\x0e", 14, 0},
      {"dword of -1 reads like a missing one", REG_DWORD, dword_bytes(kMissingDword),
       "\xff\xff\xff\xff", kMissingDword, 0},
      {"dword of two bytes", REG_DWORD, std::string("\x01\x02", 2), "\x01\x02", kMissingDword, 0},
      {"string", REG_SZ, std::string("Arial", 6), "Arial", kMissingDword, 0},
      {"string filling the buffer without terminator", REG_SZ, full, full, kMissingDword, 0},
      {"string longer than the buffer", REG_SZ, full + "x", "", kMissingDword, 0},
      {"expandable string", REG_EXPAND_SZ, std::string("%VISTAMERE_TEST_FOLDER%\\Vistam.hlp", 35),
       "/opt/cad\\Vistam.hlp", kMissingDword, 0},
      {"expandable string without terminator", REG_EXPAND_SZ, "%VISTAMERE_TEST_FOLDER%", "/opt/cad",
       kMissingDword, 0},
      // The expansion with its terminator: kStringBufferSize + 1, then exactly kStringBufferSize.
      {"expansion one longer than the buffer", REG_EXPAND_SZ,
       "%VISTAMERE_TEST_LONG%" + std::string(kStringBufferSize - kLongSize, 'z') + '\0', "",
       kMissingDword, 0},
      {"expansion filling the buffer", REG_EXPAND_SZ,
       "%VISTAMERE_TEST_LONG%" + std::string(kStringBufferSize - kLongSize - 1, 'z') + '\0',
       std::string(kLongSize, 'L') + std::string(kStringBufferSize - kLongSize - 1, 'z'),
       kMissingDword, 0},
      {"binary filling the buffer", REG_BINARY, std::string(kBinaryBufferSize, '\x7f'),
       std::string(kBinaryBufferSize, '\x7f'), kMissingDword, kBinaryBufferSize},
      {"binary longer than the buffer", REG_BINARY, std::string(kBinaryBufferSize + 1, '\x7f'),
       std::string(kBinaryBufferSize + 1, '\x7f'), kMissingDword, 0},
  };
  for (const ReadCase& row : cases) {
    SCOPED_TRACE(row.name);
    // Overwrites the value left by the row before, so the key never needs clearing and the rows do
    // not depend on their order.
    store(HKEY_CURRENT_USER, kTestPath, "value", row.type, row.data);
    RegistryKey key(kTestPath, HKEY_CURRENT_USER, KeyCreation::kOpenExisting,
                    KeyAccess::kReadWrite);
    ASSERT_NE(key.Handle(), nullptr);

    const char* text = key.ReadString("value");
    EXPECT_EQ(std::strlen(text), row.text.size());
    EXPECT_EQ(std::string(text), row.text);
    EXPECT_EQ(key.ReadDword("value"), row.dword);
    DWORD size = 0xdeadbeef;
    const BYTE* binary = key.ReadBinary("value", &size);
    EXPECT_EQ(size, row.binarySize);
    // A size of 0 in the table stands for a refused read, which must also return null.
    if (row.binarySize == 0) {
      EXPECT_EQ(binary, nullptr);
    } else {
      ASSERT_NE(binary, nullptr);
      EXPECT_EQ(std::memcmp(binary, row.data.data(), size), 0);
      // A zero follows the data even when the data fills kBinaryBufferSize, so the storage behind
      // the pointer has at least one byte more than that limit.
      EXPECT_EQ(binary[size], 0);
    }

    // Asked of the same object right after successful reads: a missing name must give the empty
    // form and not what an earlier read left behind.
    EXPECT_STREQ(key.ReadString("missing"), "");
    EXPECT_EQ(key.ReadDword("missing"), kMissingDword);
    size = 0xdeadbeef;
    EXPECT_EQ(key.ReadBinary("missing", &size), nullptr);
    EXPECT_EQ(size, 0u);
  }
}

TEST_F(RegistryKeyTest, WritesStoreTheirTypes) {
  RegistryKey key(kTestPath, HKEY_CURRENT_USER, KeyCreation::kCreateIfMissing,
                  KeyAccess::kReadWrite);
  ASSERT_TRUE(key.CanWrite());
  const BYTE position[] = {1, 2, 3};
  EXPECT_TRUE(key.WriteString("FontTypeface", "Courier New"));
  EXPECT_TRUE(key.WriteDword("TimerInterval", 750));
  EXPECT_TRUE(key.WriteBinary("Position", position, sizeof position));

  struct Expected {
    const char* name;
    DWORD type;
    DWORD size;
  };
  // The string's size counts its terminator: "Courier New" has 11 characters and is stored as 12
  // bytes.
  constexpr Expected kExpected[] = {
      {"FontTypeface", REG_SZ, 12}, {"TimerInterval", REG_DWORD, 4}, {"Position", REG_BINARY, 3}};
  for (const Expected& row : kExpected) {
    SCOPED_TRACE(row.name);
    DWORD size = 0xdeadbeef;
    EXPECT_EQ(key.QueryValueSize(row.name, &size), row.type);
    EXPECT_EQ(size, row.size);
    EXPECT_EQ(key.ValueType(row.name), row.type);
  }
  EXPECT_STREQ(key.ReadString("FontTypeface"), "Courier New");
  EXPECT_EQ(key.ReadDword("TimerInterval"), 750u);

  EXPECT_TRUE(key.DeleteValue("TimerInterval"));
  // The first call removed the value, so a second one has nothing to delete and reports failure.
  // From here on both type queries answer 0, which is how they report a missing value.
  EXPECT_FALSE(key.DeleteValue("TimerInterval"));
  EXPECT_EQ(key.ValueType("TimerInterval"), 0u);
  DWORD size = 0xdeadbeef;
  EXPECT_EQ(key.QueryValueSize("TimerInterval", &size), 0u);
  EXPECT_EQ(size, 0u);
}

TEST_F(RegistryKeyTest, ReadOnlyKeyReadsButReportsNoTypeAndRefusesWrites) {
  store(HKEY_CURRENT_USER, kTestPath, "Enabled", REG_DWORD, dword_bytes(1));
  RegistryKey key(kTestPath, HKEY_CURRENT_USER, KeyCreation::kOpenExisting, KeyAccess::kReadOnly);
  ASSERT_NE(key.Handle(), nullptr);
  EXPECT_FALSE(key.CanWrite());
  EXPECT_EQ(key.ReadDword("Enabled"), 1u);
  // The value exists and was just read, yet its type is reported as 0. A caller therefore cannot
  // use ValueType on a read-only key to find out whether a value is there.
  EXPECT_EQ(key.ValueType("Enabled"), 0u);
  DWORD size = 0xdeadbeef;
  EXPECT_EQ(key.QueryValueSize("Enabled", &size), 0u);
  EXPECT_EQ(size, 0u);
  const BYTE data[] = {1};
  EXPECT_FALSE(key.WriteDword("Enabled", 0));
  EXPECT_FALSE(key.WriteString("Name", "x"));
  EXPECT_FALSE(key.WriteBinary("Data", data, 1));
  EXPECT_FALSE(key.DeleteValue("Enabled"));
  // Reads the old value again to show that the refused write and the refused deletion left it
  // untouched.
  EXPECT_EQ(key.ReadDword("Enabled"), 1u);
}

TEST_F(RegistryKeyTest, KeyThatDidNotOpenReadsEmptyAndRefusesWrites) {
  RegistryKey key("Software\\Missing", HKEY_CURRENT_USER, KeyCreation::kOpenExisting,
                  KeyAccess::kReadWrite);
  EXPECT_EQ(key.Handle(), nullptr);
  EXPECT_STREQ(key.ReadString("x"), "");
  EXPECT_EQ(key.ReadDword("x"), kMissingDword);
  DWORD size = 0xdeadbeef;
  EXPECT_EQ(key.ReadBinary("x", &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(key.WriteDword("x", 1));
  EXPECT_EQ(key.ValueType("x"), 0u);
  // Neither the failed open nor the refused write may create the key as a side effect.
  EXPECT_FALSE(key_exists(HKEY_CURRENT_USER, "Software\\Missing"));

  // Opening it again after the key appeared finds it.
  store(HKEY_CURRENT_USER, "Software\\Missing", "x", REG_DWORD, dword_bytes(5));
  // A failed open keeps the root and the path, so Open can try again without being given them.
  // Close, in contrast, forgets both.
  EXPECT_NE(key.Open(), nullptr);
  EXPECT_EQ(key.ReadDword("x"), 5u);
}

TEST_F(RegistryKeyTest, CloseForgetsHandleRootAndPath) {
  RegistryKey key(kTestPath, HKEY_CURRENT_USER, KeyCreation::kCreateIfMissing,
                  KeyAccess::kReadWrite);
  ASSERT_TRUE(key.CanWrite());
  EXPECT_EQ(key.Path(), kTestPath);
  key.Close();
  EXPECT_EQ(key.Handle(), nullptr);
  EXPECT_EQ(key.Root(), nullptr);
  EXPECT_EQ(key.Path(), "");
  EXPECT_FALSE(key.CanWrite());
  EXPECT_FALSE(key.WriteDword("x", 1));
  // A second Close on an already closed key has to be harmless; the destructor follows it as well.
  key.Close();
}

// The primary root is the current user, the fallback the machine; the
// profile's user is a standard user, as most are.
class FallbackRegistryKeyTest : public testing::Test {
 protected:
  static constexpr const char* kPath =
      "Software\\CadHost\\R16.2\\ACAD-4001:409\\Applications\\Vistamere";

  // The machine's values can be stored only while the administrator role is in force, so the
  // switch to the standard user comes last, on the same directory. "Both" is 2 under the machine
  // and 3 under the user, so the number read tells which root answered.
  void SetUp() override {
    ASSERT_EQ(
        standin::SetRegistryProfile(m_profile.directory(), standin::RegistryUser::kAdministrator),
        ERROR_SUCCESS);
    store(HKEY_LOCAL_MACHINE, kPath, "MachineOnly", REG_DWORD, dword_bytes(1));
    store(HKEY_LOCAL_MACHINE, kPath, "Both", REG_DWORD, dword_bytes(2));
    store(HKEY_LOCAL_MACHINE, kPath, "Loader", REG_SZ, std::string("machine.arx", 12));
    store(HKEY_CURRENT_USER, kPath, "Both", REG_DWORD, dword_bytes(3));
    store(HKEY_CURRENT_USER, kPath, "UserOnly", REG_DWORD, dword_bytes(4));
    ASSERT_EQ(standin::SetRegistryProfile(m_profile.directory(), standin::RegistryUser::kStandard),
              ERROR_SUCCESS);
  }

  TempProfile m_profile;
};

TEST_F(FallbackRegistryKeyTest, ReadsPreferThePrimaryAndTypesComeOnlyFromIt) {
  FallbackRegistryKey key(kPath, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE,
                          KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
  ASSERT_NE(key.Primary().Handle(), nullptr);
  ASSERT_NE(key.Fallback().Handle(), nullptr);
  // Read and write access was requested for the pair, but the fallback still may not be written.
  EXPECT_FALSE(key.Fallback().CanWrite());

  struct Case {
    const char* name;
    DWORD value;
    DWORD type;
  };
  constexpr Case kCases[] = {
      {"MachineOnly", 1, 0},  // Found by the read, missing for ValueType.
      {"Both", 3, REG_DWORD},
      {"UserOnly", 4, REG_DWORD},
      {"Neither", kMissingDword, 0},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(key.ReadDword(row.name), row.value);
    EXPECT_EQ(key.ValueType(row.name), row.type);
  }
  EXPECT_STREQ(key.ReadString("Loader"), "machine.arx");
}

TEST_F(FallbackRegistryKeyTest, WritesGoToThePrimaryAndLeaveTheMachineAlone) {
  FallbackRegistryKey key(kPath, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE,
                          KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
  // The machine already holds 1 under this name. The write puts 14 in the user's key, which then
  // hides the machine's value from reads.
  EXPECT_TRUE(key.WriteDword("MachineOnly", 14));
  EXPECT_TRUE(key.WriteString("Loader", "user.arx"));
  EXPECT_EQ(key.ReadDword("MachineOnly"), 14u);
  EXPECT_STREQ(key.ReadString("Loader"), "user.arx");

  EXPECT_TRUE(key.DeleteValue("MachineOnly"));   // The primary's copy goes...
  EXPECT_EQ(key.ReadDword("MachineOnly"), 1u);   // ...and the machine's shows again.
  EXPECT_FALSE(key.DeleteValue("MachineOnly"));  // The fallback refuses.

  // Opens the machine's key on its own, without the fallback logic, to see that neither the writes
  // nor the deletions reached it.
  RegistryKey machine(kPath, HKEY_LOCAL_MACHINE, KeyCreation::kOpenExisting, KeyAccess::kReadOnly);
  EXPECT_EQ(machine.ReadDword("MachineOnly"), 1u);
  EXPECT_STREQ(machine.ReadString("Loader"), "machine.arx");
}

TEST_F(FallbackRegistryKeyTest, MissingPrimaryIsCreatedAndMissingFallbackIsNot) {
  // Exists under neither root. kCreateIfMissing therefore has to act on the primary alone: a
  // fallback key created as well would show in the last check.
  constexpr const char* kNewPath = "Software\\Quorvane\\Elsewhere";
  FallbackRegistryKey key(kNewPath, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE,
                          KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
  EXPECT_NE(key.Primary().Handle(), nullptr);
  EXPECT_EQ(key.Fallback().Handle(), nullptr);
  EXPECT_TRUE(key.WriteDword("LoadCtrls", 14));
  EXPECT_EQ(key.ReadDword("LoadCtrls"), 14u);
  EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, kNewPath));
}

// The settings tree of the module under both roots, in a profile of its own.
class DeleteKeyRecursiveTest : public testing::Test {
 protected:
  void SetUp() override { Populate(m_profile); }

  // Static and given its profile, so that a test can build further trees beside the one from
  // SetUp. Selecting a profile replaces the current one: after a call, registry functions work on
  // the tree populated last.
  static void Populate(const TempProfile& profile) {
    ASSERT_EQ(
        standin::SetRegistryProfile(profile.directory(), standin::RegistryUser::kAdministrator),
        ERROR_SUCCESS);
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      store(root, "Software\\Quorvane\\Vistamere\\3.0\\Settings", "Enabled", REG_DWORD,
            dword_bytes(1));
      store(root, "Software\\Quorvane\\Vistamere\\3.0\\Settings", "FontTypeface", REG_SZ,
            std::string("Arial", 6));
      store(root, "Software\\Quorvane\\Vistamere\\3.0\\Dialogs\\VistamereSettings", "Position",
            REG_SZ, std::string("10 10", 6));
      // Several siblings matter because deleting during enumeration shifts the indexes: once A is
      // gone, B is at index 0, and a loop that moved on to index 1 would skip it.
      for (const char* name : {"A", "B", "C", "D"}) {
        store(root, (std::string("Software\\Quorvane\\Vistamere\\3.0\\Many\\") + name).c_str(), "v",
              REG_DWORD, dword_bytes(0));
      }
    }
  }

  TempProfile m_profile;
};

TEST_F(DeleteKeyRecursiveTest, RemovesTheTreeAndEachParentItLeavesEmpty) {
  struct Case {
    const char* name;
    const char* keepingKey;    // A key created beside the tree before deleting, or null.
    const char* keepingValue;  // A value put in this key before deleting, or null.
    EmptyParents parents;
    const char* firstKept;  // The deepest key that remains.
  };
  // Deletion climbs from 3.0 while the parent is empty. In the first row Vistamere and then
  // Quorvane go, but Software stays, although Populate puts nothing else below it. A subkey beside
  // Vistamere stops the climb at Quorvane, and a value in Vistamere stops it one level earlier.
  // With kKeep the climb does not start, so Vistamere stays although it is empty.
  constexpr Case kCases[] = {
      {"empty parents go", nullptr, nullptr, EmptyParents::kDelete, "Software"},
      {"parent with another subkey stays", "Software\\Quorvane\\Other", nullptr,
       EmptyParents::kDelete, "Software\\Quorvane"},
      {"parent with a value stays", nullptr, "Software\\Quorvane\\Vistamere", EmptyParents::kDelete,
       "Software\\Quorvane\\Vistamere"},
      {"parents kept on request", nullptr, nullptr, EmptyParents::kKeep,
       "Software\\Quorvane\\Vistamere"},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    // The deletion uses up the tree, so each row needs a freshly populated profile.
    TempProfile profile;
    Populate(profile);
    if (row.keepingKey != nullptr) {
      store(HKEY_CURRENT_USER, row.keepingKey, "x", REG_DWORD, dword_bytes(0));
    }
    if (row.keepingValue != nullptr) {
      store(HKEY_CURRENT_USER, row.keepingValue, "x", REG_DWORD, dword_bytes(0));
    }
    RegistryKey key("Software\\Quorvane\\Vistamere\\3.0", HKEY_CURRENT_USER,
                    KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
    EXPECT_TRUE(DeleteKeyRecursive(key, row.parents));
    // The deletion also closes the caller's object, which must not be used as an open key
    // afterwards.
    EXPECT_EQ(key.Handle(), nullptr);
    EXPECT_FALSE(key_exists(HKEY_CURRENT_USER, "Software\\Quorvane\\Vistamere\\3.0"));
    EXPECT_TRUE(key_exists(HKEY_CURRENT_USER, row.firstKept));
    const std::string firstKept = row.firstKept;
    const std::string below[] = {"Software\\Quorvane", "Software\\Quorvane\\Vistamere"};
    for (const std::string& path : below) {
      // Both paths lie on one chain, so a longer path is a deeper key. With "Software\Quorvane"
      // kept, 17 characters, just the Vistamere path of 27 is checked as gone; with "Software"
      // kept both are, and with Vistamere kept neither is.
      if (path.size() > firstKept.size()) {
        EXPECT_FALSE(key_exists(HKEY_CURRENT_USER, path.c_str())) << path;
      }
    }
    // The machine's copy is another tree.
    EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, "Software\\Quorvane\\Vistamere\\3.0\\Many\\D"));
  }
}

TEST_F(DeleteKeyRecursiveTest, DeletesNothingWithoutWriteAccess) {
  {
    // Here the role would allow the deletion and the access chosen for the key forbids it. The
    // block ends this key's life before the role changes.
    RegistryKey readOnly("Software\\Quorvane\\Vistamere\\3.0", HKEY_CURRENT_USER,
                         KeyCreation::kOpenExisting, KeyAccess::kReadOnly);
    EXPECT_FALSE(DeleteKeyRecursive(readOnly, EmptyParents::kDelete));
    EXPECT_TRUE(key_exists(HKEY_CURRENT_USER, "Software\\Quorvane\\Vistamere\\3.0\\Settings"));
  }
  // The same directory again, so the tree stays and just the rights shrink.
  ASSERT_EQ(standin::SetRegistryProfile(m_profile.directory(), standin::RegistryUser::kStandard),
            ERROR_SUCCESS);
  RegistryKey machine("Software\\Quorvane\\Vistamere\\3.0", HKEY_LOCAL_MACHINE,
                      KeyCreation::kCreateIfMissing, KeyAccess::kReadWrite);
  // The key exists, but this user cannot open it for writing, and kCreateIfMissing does not help.
  // DeleteKeyRecursive must then fail on a key without a handle.
  EXPECT_EQ(machine.Handle(), nullptr);
  EXPECT_FALSE(DeleteKeyRecursive(machine, EmptyParents::kDelete));
  EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, "Software\\Quorvane\\Vistamere\\3.0\\Many\\A"));
  EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, "Software\\Quorvane\\Vistamere\\3.0\\Settings"));
}

}  // namespace
}  // namespace vistamere
