// The registry API as a caller sees it: out-parameters, sizes, names,
// access rights and deletion.
#include "win32/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "registry_test_support.h"
#include "win32/last_error.h"

namespace {

using registry_test::create;
using registry_test::Key;
using registry_test::query;
using registry_test::set_dword;
using registry_test::set_string;
using registry_test::TempProfile;

const HKEY kSentinelKey = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0xdeadbeef));
constexpr DWORD kSentinel = 0xdeadbeef;
constexpr DWORD kLastErrorSentinel = 0x1234;

class RegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(
        standin::SetRegistryProfile(m_profile.directory(), standin::RegistryUser::kAdministrator),
        ERROR_SUCCESS);
    ASSERT_EQ(create(HKEY_CURRENT_USER, "Software\\Test", m_key), ERROR_SUCCESS);
  }

  TempProfile m_profile;
  Key m_key;
};

TEST_F(RegistryTest, CreateReportsDispositionAndLeavesLastErrorAlone) {
  HKEY first = kSentinelKey;
  DWORD disposition = kSentinel;
  SetLastError(kLastErrorSentinel);
  ASSERT_EQ(RegCreateKeyExA(m_key.get(), "A\\B", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ,
                            nullptr, &first, &disposition),
            ERROR_SUCCESS);
  EXPECT_NE(first, kSentinelKey);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  EXPECT_EQ(GetLastError(), kLastErrorSentinel);

  HKEY second = kSentinelKey;
  disposition = kSentinel;
  ASSERT_EQ(RegCreateKeyExA(m_key.get(), "a\\b", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ,
                            nullptr, &second, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  EXPECT_NE(second, first);  // Each open gives a handle of its own.
  EXPECT_EQ(RegCloseKey(first), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(second), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(second), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, FailedOpenOrCreateClearsResultAndKeepsDisposition) {
  struct Case {
    const char* name;
    const char* path;
    bool create;
    LSTATUS expected;
  };
  constexpr Case kCases[] = {
      {"missing key", "Nowhere\\Key", false, ERROR_FILE_NOT_FOUND},
      {"leading backslash", "\\Key", true, ERROR_BAD_PATHNAME},
      {"empty name between backslashes", "A\\\\B", true, ERROR_BAD_PATHNAME},
      {"control character", "A\nB", true, ERROR_INVALID_PARAMETER},
      {"null path", nullptr, true, ERROR_INVALID_PARAMETER},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    HKEY key = kSentinelKey;
    DWORD disposition = kSentinel;
    const LSTATUS status = row.create ? RegCreateKeyExA(m_key.get(), row.path, 0, nullptr, 0,
                                                        KEY_ALL_ACCESS, nullptr, &key, &disposition)
                                      : RegOpenKeyExA(m_key.get(), row.path, 0, KEY_READ, &key);
    EXPECT_EQ(status, row.expected);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(disposition, kSentinel);
  }
  Key trailing;
  EXPECT_EQ(create(m_key.get(), "Trailing\\", trailing), ERROR_SUCCESS);
  Key reopened;
  EXPECT_EQ(RegOpenKeyExA(m_key.get(), "TRAILING", 0, KEY_READ, reopened.out()), ERROR_SUCCESS);
}

TEST_F(RegistryTest, OldOpenAndCreateGiveBackTheKeyForAnEmptyPath) {
  HKEY key = kSentinelKey;
  EXPECT_EQ(RegOpenKeyA(m_key.get(), "", &key), ERROR_SUCCESS);
  EXPECT_EQ(key, m_key.get());
  key = kSentinelKey;
  EXPECT_EQ(RegCreateKeyA(m_key.get(), nullptr, &key), ERROR_SUCCESS);
  EXPECT_EQ(key, m_key.get());
  Key opened;
  EXPECT_EQ(RegOpenKeyExA(m_key.get(), "", 0, KEY_READ, opened.out()), ERROR_SUCCESS);
  EXPECT_NE(opened.get(), m_key.get());
}

struct StoredValue {
  const char* name;
  DWORD type;
  const char* data;
  DWORD size;
};

// Every type, with data of the shapes the API must hand back as stored.
constexpr StoredValue kValues[] = {
    {"sz", REG_SZ, "text", 5},
    {"sz without terminator", REG_SZ, "abc", 3},
    {"sz empty", REG_SZ, "", 1},
    {"expand sz", REG_EXPAND_SZ, "%HOME%\\x", 9},
    {"multi sz", REG_MULTI_SZ, "one\0two\0", 9},
    {"dword", REG_DWORD, "\x0e\x00\x00\x00", 4},
    {"dword of odd size", REG_DWORD, "\x01\x02", 2},
    {"binary", REG_BINARY, "\x00\xff\x10", 3},
    {"none empty", REG_NONE, "", 0},
    {"qword", REG_QWORD, "\x01\x02\x03\x04\x05\x06\x07\x08", 8},
};

TEST_F(RegistryTest, QueryHandsBackDataAsStoredWithSizesAndCanaries) {
  for (const StoredValue& row : kValues) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(RegSetValueExA(m_key.get(), row.name, 0, row.type,
                             reinterpret_cast<const BYTE*>(row.data), row.size),
              ERROR_SUCCESS);

    // Size query: no buffer.
    DWORD type = kSentinel;
    DWORD size = kSentinel;
    ASSERT_EQ(RegQueryValueExA(m_key.get(), row.name, nullptr, &type, nullptr, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, row.type);
    EXPECT_EQ(size, row.size);

    // Exact fit, with a guard byte after the buffer.
    std::vector<BYTE> buffer(row.size + 1, 0xcc);
    type = kSentinel;
    size = row.size;
    ASSERT_EQ(RegQueryValueExA(m_key.get(), row.name, nullptr, &type, buffer.data(), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, row.size);
    EXPECT_EQ(std::memcmp(buffer.data(), row.data, row.size), 0);
    EXPECT_EQ(buffer[row.size], 0xcc);

    // One byte short: the size needed comes back and the buffer is untouched.
    if (row.size > 0) {
      std::vector<BYTE> shortBuffer(row.size, 0xcc);
      type = kSentinel;
      size = row.size - 1;
      EXPECT_EQ(RegQueryValueExA(m_key.get(), row.name, nullptr, &type, shortBuffer.data(), &size),
                ERROR_MORE_DATA);
      EXPECT_EQ(size, row.size);
      EXPECT_EQ(type, row.type);
      EXPECT_EQ(shortBuffer, std::vector<BYTE>(row.size, 0xcc));
    }
  }
}

TEST_F(RegistryTest, MissingValueWritesNothing) {
  DWORD type = kSentinel;
  DWORD size = kSentinel;
  BYTE data[4] = {0xcc, 0xcc, 0xcc, 0xcc};
  SetLastError(kLastErrorSentinel);
  EXPECT_EQ(RegQueryValueExA(m_key.get(), "missing", nullptr, &type, data, &size),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(type, kSentinel);
  EXPECT_EQ(size, kSentinel);
  EXPECT_EQ(data[0], 0xcc);
  EXPECT_EQ(GetLastError(), kLastErrorSentinel);
  EXPECT_EQ(RegQueryValueExA(m_key.get(), "missing", nullptr, nullptr, data, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegDeleteValueA(m_key.get(), "missing"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirCase) {
  ASSERT_EQ(set_dword(m_key.get(), "TimerInterval", 500), ERROR_SUCCESS);
  ASSERT_EQ(set_dword(m_key.get(), "TIMERINTERVAL", 600), ERROR_SUCCESS);
  DWORD type = 0;
  std::string data;
  ASSERT_EQ(query(m_key.get(), "timerinterval", &type, &data), ERROR_SUCCESS);
  DWORD value = 0;
  std::memcpy(&value, data.data(), sizeof value);
  EXPECT_EQ(value, 600u);

  char name[32];
  DWORD nameSize = sizeof name;
  ASSERT_EQ(RegEnumValueA(m_key.get(), 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_STREQ(name, "TimerInterval");  // The first spelling stays.
  nameSize = sizeof name;
  EXPECT_EQ(RegEnumValueA(m_key.get(), 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);

  Key sub;
  ASSERT_EQ(create(m_key.get(), "Settings", sub), ERROR_SUCCESS);
  DWORD disposition = 0;
  Key again;
  ASSERT_EQ(RegCreateKeyExA(m_key.get(), "SETTINGS", 0, nullptr, 0, KEY_READ, nullptr, again.out(),
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  char keyName[32];
  ASSERT_EQ(RegEnumKeyA(m_key.get(), 0, keyName, sizeof keyName), ERROR_SUCCESS);
  EXPECT_STREQ(keyName, "Settings");
}

TEST_F(RegistryTest, DefaultValueIsTheEmptyName) {
  ASSERT_EQ(set_string(m_key.get(), nullptr, "default"), ERROR_SUCCESS);
  DWORD type = 0;
  std::string data;
  ASSERT_EQ(query(m_key.get(), "", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(data, std::string("default", 8));
  EXPECT_EQ(RegDeleteValueA(m_key.get(), ""), ERROR_SUCCESS);
  EXPECT_EQ(query(m_key.get(), nullptr, &type, &data), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, EnumKeysInNameOrderWithExactFitAndShortBuffers) {
  for (const char* name : {"beta", "Alpha", "gamma"}) {
    Key sub;
    ASSERT_EQ(create(m_key.get(), name, sub), ERROR_SUCCESS);
  }
  const char* expected[] = {"Alpha", "beta", "gamma"};
  for (DWORD i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i]);
    const DWORD length = static_cast<DWORD>(std::strlen(expected[i]));
    char buffer[16];
    std::memset(buffer, 0xcc, sizeof buffer);
    DWORD size = length;  // No room for the terminator.
    FILETIME time{kSentinel, kSentinel};
    EXPECT_EQ(RegEnumKeyExA(m_key.get(), i, buffer, &size, nullptr, nullptr, nullptr, &time),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, length);
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 0xcc);
    EXPECT_EQ(time.dwLowDateTime, kSentinel);

    size = length + 1;
    ASSERT_EQ(RegEnumKeyExA(m_key.get(), i, buffer, &size, nullptr, nullptr, nullptr, &time),
              ERROR_SUCCESS);
    EXPECT_EQ(size, length);
    EXPECT_STREQ(buffer, expected[i]);
    EXPECT_EQ(static_cast<unsigned char>(buffer[length + 1]), 0xcc);
    EXPECT_NE(time.dwHighDateTime, kSentinel);

    EXPECT_EQ(RegEnumKeyA(m_key.get(), i, buffer, length), ERROR_MORE_DATA);
    EXPECT_EQ(RegEnumKeyA(m_key.get(), i, buffer, length + 1), ERROR_SUCCESS);
  }
  char buffer[16];
  EXPECT_EQ(RegEnumKeyA(m_key.get(), 3, buffer, sizeof buffer), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, EnumValuesInCreationOrderReportingTheDataSizeNeeded) {
  ASSERT_EQ(set_string(m_key.get(), "zeta", "long text"), ERROR_SUCCESS);
  ASSERT_EQ(set_dword(m_key.get(), "alpha", 7), ERROR_SUCCESS);

  char name[16];
  DWORD nameSize = sizeof name;
  DWORD type = kSentinel;
  BYTE data[4] = {0xcc, 0xcc, 0xcc, 0xcc};
  DWORD size = sizeof data;
  EXPECT_EQ(RegEnumValueA(m_key.get(), 0, name, &nameSize, nullptr, &type, data, &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(nameSize, sizeof name);
  EXPECT_EQ(data[0], 0xcc);

  nameSize = 4;  // "zeta" without room for its terminator.
  size = 16;
  EXPECT_EQ(RegEnumValueA(m_key.get(), 0, name, &nameSize, nullptr, nullptr, nullptr, &size),
            ERROR_MORE_DATA);

  nameSize = sizeof name;
  size = sizeof data;
  ASSERT_EQ(RegEnumValueA(m_key.get(), 1, name, &nameSize, nullptr, &type, data, &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(name, "alpha");
  EXPECT_EQ(nameSize, 5u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(data[0], 7);
}

// The names enumerations give, in order.
std::vector<std::string> enumerate(HKEY key, bool values) {
  std::vector<std::string> names;
  for (DWORD i = 0;; ++i) {
    char name[64];
    DWORD size = sizeof name;
    const LSTATUS status =
        values ? RegEnumValueA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr)
               : RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) break;
    names.emplace_back(name, size);
  }
  return names;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

TEST_F(RegistryTest, ManyValuesAndSubkeysKeepTheirOrderAndIgnoreCase) {
  // Either side of the count where a key starts to index its names.
  for (int count : {15, 16, 17, 400}) {
    SCOPED_TRACE(count);
    Key key;
    ASSERT_EQ(create(m_key.get(), ("Many" + std::to_string(count)).c_str(), key), ERROR_SUCCESS);
    std::vector<std::string> created;
    for (int i = 0; i < count; ++i) created.push_back("Name" + std::to_string((i * 7919) % count));
    for (const std::string& name : created) {
      ASSERT_EQ(set_dword(key.get(), name.c_str(), 1), ERROR_SUCCESS);
      Key sub;
      ASSERT_EQ(create(key.get(), name.c_str(), sub), ERROR_SUCCESS);
    }
    // Every third goes, named in capitals; one of them comes back, last.
    std::vector<std::string> values;
    std::vector<std::string> subkeys;
    for (size_t i = 0; i < created.size(); ++i) {
      if (i % 3 != 1) {
        values.push_back(created[i]);
        subkeys.push_back(created[i]);
        continue;
      }
      ASSERT_EQ(RegDeleteValueA(key.get(), upper(created[i]).c_str()), ERROR_SUCCESS);
      ASSERT_EQ(RegDeleteKeyA(key.get(), upper(created[i]).c_str()), ERROR_SUCCESS);
    }
    ASSERT_EQ(set_dword(key.get(), created[1].c_str(), 2), ERROR_SUCCESS);
    values.push_back(created[1]);
    ASSERT_EQ(set_dword(key.get(), upper(created[0]).c_str(), 3), ERROR_SUCCESS);  // In place.
    std::sort(subkeys.begin(), subkeys.end(),
              [](const std::string& a, const std::string& b) { return upper(a) < upper(b); });

    for (const char* when : {"as made", "read back from the file"}) {
      SCOPED_TRACE(when);
      EXPECT_EQ(enumerate(key.get(), true), values);
      EXPECT_EQ(enumerate(key.get(), false), subkeys);
      DWORD type = 0;
      std::string data;
      EXPECT_EQ(query(key.get(), "name0", &type, &data), ERROR_SUCCESS);
      EXPECT_EQ(data, std::string("\x03\0\0\0", 4));
      EXPECT_EQ(query(key.get(), created[4].c_str(), &type, &data), ERROR_FILE_NOT_FOUND);
      // Loading the profile again closes every handle.
      ASSERT_EQ(
          standin::SetRegistryProfile(m_profile.directory(), standin::RegistryUser::kAdministrator),
          ERROR_SUCCESS);
      ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_ALL_ACCESS, m_key.out()),
                ERROR_SUCCESS);
      ASSERT_EQ(RegOpenKeyExA(m_key.get(), ("Many" + std::to_string(count)).c_str(), 0,
                              KEY_ALL_ACCESS, key.out()),
                ERROR_SUCCESS);
    }
  }
}

struct LimitCase {
  const char* name;
  size_t levels;       // Made in one call below Software\Test (2 levels deep).
  size_t nameLength;   // Of each of them.
  LSTATUS expected;
};

constexpr LimitCase kLimits[] = {
    {"down to 512 levels", 510, 1, ERROR_SUCCESS},
    {"down to 513 levels", 511, 1, ERROR_INVALID_PARAMETER},
    {"name of 255 characters", 1, 255, ERROR_SUCCESS},
    {"name of 256 characters", 1, 256, ERROR_INVALID_PARAMETER},
};

TEST_F(RegistryTest, KeyNamesAndDepthStopAtTheRegistrysLimits) {
  for (const LimitCase& row : kLimits) {
    SCOPED_TRACE(row.name);
    std::string path;
    for (size_t i = 0; i < row.levels; ++i) {
      path += (i == 0 ? "" : "\\") + std::string(row.nameLength, static_cast<char>('a' + i % 26));
    }
    HKEY key = kSentinelKey;
    DWORD disposition = kSentinel;
    EXPECT_EQ(RegCreateKeyExA(m_key.get(), path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              row.expected);
    HKEY opened = kSentinelKey;
    EXPECT_EQ(RegOpenKeyExA(m_key.get(), path.c_str(), 0, KEY_READ, &opened),
              row.expected == ERROR_SUCCESS ? ERROR_SUCCESS
              : row.nameLength > 255        ? ERROR_INVALID_PARAMETER
                                            : ERROR_FILE_NOT_FOUND);
    if (row.expected != ERROR_SUCCESS) {
      EXPECT_EQ(key, nullptr);
      EXPECT_EQ(disposition, kSentinel);
      continue;
    }
    RegCloseKey(opened);
    if (row.levels > 1) {
      // Nothing goes below the deepest key, even a step at a time.
      HKEY deeper = kSentinelKey;
      EXPECT_EQ(RegCreateKeyExA(key, "x", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, &deeper, nullptr),
                ERROR_INVALID_PARAMETER);
      EXPECT_EQ(deeper, nullptr);
    }
    RegCloseKey(key);
  }
}

TEST_F(RegistryTest, QueryInfoCountsAndLongestLengths) {
  Key a, b;
  ASSERT_EQ(create(m_key.get(), "Short", a), ERROR_SUCCESS);
  ASSERT_EQ(create(m_key.get(), "MuchLongerName", b), ERROR_SUCCESS);
  ASSERT_EQ(set_string(m_key.get(), "LongestValueName", "x"), ERROR_SUCCESS);
  ASSERT_EQ(set_string(m_key.get(), "v", "twelve chars"), ERROR_SUCCESS);

  DWORD subkeys = kSentinel, maxSubkey = kSentinel, maxClass = kSentinel, values = kSentinel,
        maxName = kSentinel, maxData = kSentinel, security = kSentinel;
  char keyClass[4] = "zz";
  DWORD classSize = sizeof keyClass;
  ASSERT_EQ(RegQueryInfoKeyA(m_key.get(), keyClass, &classSize, nullptr, &subkeys, &maxSubkey,
                             &maxClass, &values, &maxName, &maxData, &security, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 2u);
  EXPECT_EQ(maxSubkey, 14u);
  EXPECT_EQ(values, 2u);
  EXPECT_EQ(maxName, 16u);
  EXPECT_EQ(maxData, 13u);
  EXPECT_EQ(maxClass, 0u);
  EXPECT_EQ(classSize, 0u);
  EXPECT_STREQ(keyClass, "");
  EXPECT_EQ(security, 0u);
}

TEST_F(RegistryTest, HandleRefusesWhatItWasNotOpenedFor) {
  ASSERT_EQ(set_dword(m_key.get(), "value", 1), ERROR_SUCCESS);
  Key existing;
  ASSERT_EQ(create(m_key.get(), "Existing", existing), ERROR_SUCCESS);

  struct Case {
    const char* name;
    REGSAM access;
    LSTATUS query;   // RegQueryValueExA
    LSTATUS set;     // RegSetValueExA
    LSTATUS remove;  // RegDeleteValueA
    LSTATUS enumerate;
    LSTATUS createNew;     // a new subkey through this handle
    LSTATUS openExisting;  // an existing subkey through RegCreateKeyExA
  };
  constexpr Case kCases[] = {
      {"read", KEY_READ, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_SUCCESS,
       ERROR_ACCESS_DENIED, ERROR_SUCCESS},
      {"query only", KEY_QUERY_VALUE, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED,
       ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
      {"set only", KEY_SET_VALUE, ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_SUCCESS,
       ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_SUCCESS},
      {"write", KEY_WRITE, ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_ACCESS_DENIED,
       ERROR_SUCCESS, ERROR_SUCCESS},
      {"all", KEY_ALL_ACCESS, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS,
       ERROR_SUCCESS, ERROR_SUCCESS},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    Key key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, row.access, key.out()),
              ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key.get(), "value", nullptr, nullptr, nullptr, &size), row.query);
    EXPECT_EQ(set_dword(key.get(), "other", 2), row.set);
    EXPECT_EQ(RegDeleteValueA(key.get(), "other"), row.remove);
    char name[32];
    EXPECT_EQ(RegEnumKeyA(key.get(), 0, name, sizeof name), row.enumerate);
    Key created;
    EXPECT_EQ(
        RegCreateKeyExA(key.get(), "New", 0, nullptr, 0, KEY_READ, nullptr, created.out(), nullptr),
        row.createNew);
    if (row.createNew == ERROR_SUCCESS) {
      ASSERT_EQ(RegDeleteKeyA(m_key.get(), "New"), ERROR_SUCCESS);
    }
    Key opened;
    EXPECT_EQ(RegCreateKeyExA(key.get(), "Existing", 0, nullptr, 0, KEY_READ, nullptr, opened.out(),
                              nullptr),
              row.openExisting);
  }
}

TEST_F(RegistryTest, DeleteKeyRefusesSubkeysRootsAndReportsDeletedHandles) {
  Key parent, child;
  ASSERT_EQ(create(m_key.get(), "Parent", parent), ERROR_SUCCESS);
  ASSERT_EQ(create(parent.get(), "Child", child), ERROR_SUCCESS);
  ASSERT_EQ(set_dword(child.get(), "value", 1), ERROR_SUCCESS);

  EXPECT_EQ(RegDeleteKeyA(m_key.get(), "Parent"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyA(m_key.get(), "Missing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyA(m_key.get(), nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software"), ERROR_ACCESS_DENIED);

  ASSERT_EQ(RegDeleteKeyA(parent.get(), "child"), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(child.get(), "value", nullptr, nullptr, nullptr, &size),
            ERROR_KEY_DELETED);
  EXPECT_EQ(set_dword(child.get(), "value", 2), ERROR_KEY_DELETED);
  char name[8];
  EXPECT_EQ(RegEnumKeyA(child.get(), 0, name, sizeof name), ERROR_KEY_DELETED);
  Key reopened;
  EXPECT_EQ(RegOpenKeyExA(parent.get(), "Child", 0, KEY_READ, reopened.out()),
            ERROR_FILE_NOT_FOUND);

  // A key recreated under the same name is a new, empty key.
  Key recreated;
  ASSERT_EQ(create(parent.get(), "Child", recreated), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(recreated.get(), "value", nullptr, nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExA(child.get(), "value", nullptr, nullptr, nullptr, &size),
            ERROR_KEY_DELETED);

  // "" deletes the handle's own key.
  ASSERT_EQ(RegDeleteKeyA(recreated.get(), ""), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKeyA(m_key.get(), "Parent"), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ClassesRootIsTheMachinesSoftwareClasses) {
  Key progId;
  ASSERT_EQ(create(HKEY_CLASSES_ROOT, "Vendor.Object", progId), ERROR_SUCCESS);
  ASSERT_EQ(set_string(progId.get(), nullptr, "Object"), ERROR_SUCCESS);
  Key machine;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Classes\\vendor.object", 0, KEY_READ,
                          machine.out()),
            ERROR_SUCCESS);
  DWORD type = 0;
  std::string data;
  ASSERT_EQ(query(machine.get(), nullptr, &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(data, std::string("Object", 7));
}

TEST_F(RegistryTest, VolatileKeysTakeOnlyVolatileChildren) {
  Key scratch;
  ASSERT_EQ(RegCreateKeyExA(m_key.get(), "Scratch", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, scratch.out(), nullptr),
            ERROR_SUCCESS);
  Key lasting;
  EXPECT_EQ(RegCreateKeyExA(scratch.get(), "Lasting", 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, lasting.out(), nullptr),
            ERROR_CHILD_MUST_BE_VOLATILE);
  Key link;
  EXPECT_EQ(RegCreateKeyExA(m_key.get(), "Link", 0, nullptr, REG_OPTION_CREATE_LINK, KEY_ALL_ACCESS,
                            nullptr, link.out(), nullptr),
            ERROR_CALL_NOT_IMPLEMENTED);
}

TEST_F(RegistryTest, FlushAndCloseCheckTheHandle) {
  EXPECT_EQ(RegFlushKey(m_key.get()), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(kSentinelKey), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(kSentinelKey), ERROR_INVALID_HANDLE);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(kSentinelKey, "x", nullptr, nullptr, nullptr, &size),
            ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, ChangingTheProfileClosesEveryHandle) {
  const HKEY old = m_key.get();
  ASSERT_EQ(
      standin::SetRegistryProfile(m_profile.directory(), standin::RegistryUser::kAdministrator),
      ERROR_SUCCESS);
  EXPECT_EQ(set_dword(old, "value", 1), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(old), ERROR_INVALID_HANDLE);
  *m_key.out() = nullptr;
}

// A standard user reads the machine's keys but changes none of them.
class StandardUserRegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(
        standin::SetRegistryProfile(m_profile.directory(), standin::RegistryUser::kAdministrator),
        ERROR_SUCCESS);
    Key key;
    ASSERT_EQ(create(HKEY_LOCAL_MACHINE, "Software\\Vendor\\Machine", key), ERROR_SUCCESS);
    ASSERT_EQ(set_dword(key.get(), "LoadCtrls", 14), ERROR_SUCCESS);
    Key progId;
    ASSERT_EQ(create(HKEY_CLASSES_ROOT, "Vendor.Object", progId), ERROR_SUCCESS);
    ASSERT_EQ(standin::SetRegistryProfile(m_profile.directory(), standin::RegistryUser::kStandard),
              ERROR_SUCCESS);
  }

  TempProfile m_profile;
};

TEST_F(StandardUserRegistryTest, MachineKeysAreReadOnly) {
  struct Case {
    const char* name;
    HKEY root;
    const char* path;
    bool create;
    REGSAM access;
    LSTATUS expected;
  };
  // Not constexpr: the predefined keys are pointers made from numbers.
  const Case kCases[] = {
      {"open existing for read", HKEY_LOCAL_MACHINE, "Software\\Vendor\\Machine", false, KEY_READ,
       ERROR_SUCCESS},
      {"open existing for write", HKEY_LOCAL_MACHINE, "Software\\Vendor\\Machine", false,
       KEY_READ | KEY_WRITE, ERROR_ACCESS_DENIED},
      {"create-open existing for read", HKEY_LOCAL_MACHINE, "Software\\Vendor\\Machine", true,
       KEY_READ, ERROR_SUCCESS},
      {"create-open existing for write", HKEY_LOCAL_MACHINE, "Software\\Vendor\\Machine", true,
       KEY_READ | KEY_WRITE, ERROR_ACCESS_DENIED},
      {"create new for read", HKEY_LOCAL_MACHINE, "Software\\Vendor\\New", true, KEY_READ,
       ERROR_ACCESS_DENIED},
      {"classes root for write", HKEY_CLASSES_ROOT, "Vendor.Object", false, KEY_SET_VALUE,
       ERROR_ACCESS_DENIED},
      {"classes root new key", HKEY_CLASSES_ROOT, "Other.Object", true, KEY_READ,
       ERROR_ACCESS_DENIED},
      {"current user for write", HKEY_CURRENT_USER, "Software\\Vendor", true, KEY_ALL_ACCESS,
       ERROR_SUCCESS},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    Key key;
    const LSTATUS status = row.create ? RegCreateKeyExA(row.root, row.path, 0, nullptr, 0,
                                                        row.access, nullptr, key.out(), nullptr)
                                      : RegOpenKeyExA(row.root, row.path, 0, row.access, key.out());
    EXPECT_EQ(status, row.expected);
  }

  // The handles a standard user gets refuse every change.
  Key readable;
  ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, "Software\\Vendor\\Machine", readable.out()),
            ERROR_SUCCESS);
  DWORD type = 0;
  std::string data;
  EXPECT_EQ(query(readable.get(), "LoadCtrls", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(set_dword(readable.get(), "LoadCtrls", 0), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueA(readable.get(), "LoadCtrls"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(set_dword(HKEY_LOCAL_MACHINE, "Direct", 0), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Vendor\\Machine"), ERROR_ACCESS_DENIED);
  Key viaOldCreate;
  EXPECT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Vendor\\Machine", viaOldCreate.out()),
            ERROR_SUCCESS);
  EXPECT_EQ(set_dword(viaOldCreate.get(), "LoadCtrls", 0), ERROR_ACCESS_DENIED);
  EXPECT_EQ(query(readable.get(), "LoadCtrls", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(data[0], 14);
}

}  // namespace
