// Hive files: what reaches the profile folder, what is read back (in this
// process and the next), and what a crash or a corrupt file leaves behind.
#include "win32/internal/registry_hive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "registry_test_support.h"
#include "win32/registry.h"

namespace {

using registry_test::create;
using registry_test::Key;
using registry_test::query;
using registry_test::read_text;
using registry_test::set_dword;
using registry_test::set_string;
using registry_test::TempProfile;
using registry_test::write_text;

constexpr const char* kHeader = "Windows Registry Editor Version 5.00\n";

class RegistryHiveTest : public testing::Test {
 protected:
  void SetUp() override { Reopen(); }
  void TearDown() override { standin::internal::set_replace_hook(nullptr); }

  LSTATUS Reopen() {
    return standin::SetRegistryProfile(m_profile.directory(),
                                       standin::RegistryUser::kAdministrator);
  }
  std::string UserFile() const { return m_profile.file("HKEY_CURRENT_USER"); }

  TempProfile m_profile;
};

struct RoundTrip {
  const char* name;
  const char* valueName;
  DWORD type;
  const char* data;
  DWORD size;
  const char* line;  // The value's line in the hive file.
};

// ANSI text is code page 1252 here: \xF6 is o-umlaut, \xE9 e-acute.
constexpr RoundTrip kRoundTrips[] = {
    {"plain string", "plain", REG_SZ, "text", 5, "\"plain\"=\"text\""},
    {"quotes and backslashes", "Quote\"d\\Name", REG_SZ, "C:\\Path \"x\"", 12,
     "\"Quote\\\"d\\\\Name\"=\"C:\\\\Path \\\"x\\\"\""},
    {"non-ASCII",
     "Gr\xF6\xDF"
     "e",
     REG_SZ, "caf\xE9", 5, "\"Größe\"=\"café\""},
    {"string without terminator", "unterminated", REG_SZ, "abc", 3,
     "\"unterminated\"=hex(1):61,00,62,00,63,00"},
    {"string with a line break", "lines", REG_SZ, "a\nb", 4,
     "\"lines\"=hex(1):61,00,0a,00,62,00,00,00"},
    {"expandable string", "expand", REG_EXPAND_SZ, "%HOME%", 7,
     "\"expand\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,00,00"},
    {"multi-string", "multi", REG_MULTI_SZ, "a\0b\0", 5,
     "\"multi\"=hex(7):61,00,00,00,62,00,00,00,00,00"},
    {"dword", "dword", REG_DWORD, "\x0e\x00\x00\x00", 4, "\"dword\"=dword:0000000e"},
    {"dword of odd size", "short dword", REG_DWORD, "\x01\x02", 2, "\"short dword\"=hex(4):01,02"},
    {"binary", "binary", REG_BINARY, "\x00\xff", 2, "\"binary\"=hex:00,ff"},
    {"empty none", "none", REG_NONE, "", 0, "\"none\"=hex(0):"},
    {"qword", "qword", REG_QWORD, "\x01\x00\x00\x00\x00\x00\x00\x80", 8,
     "\"qword\"=hex(b):01,00,00,00,00,00,00,80"},
    {"default value", "", REG_SZ, "default", 8, "@=\"default\""},
};

TEST_F(RegistryHiveTest, EveryTypeAndAwkwardNameSurvivesTheFile) {
  const std::vector<const char*> keyNames = {"Key [with] \"quotes\"", "Schl\xFCssel"};
  {
    Key key;
    ASSERT_EQ(create(HKEY_CURRENT_USER, "Software\\Test", key), ERROR_SUCCESS);
    for (const RoundTrip& row : kRoundTrips) {
      ASSERT_EQ(RegSetValueExA(key.get(), row.valueName, 0, row.type,
                               reinterpret_cast<const BYTE*>(row.data), row.size),
                ERROR_SUCCESS)
          << row.name;
    }
    std::vector<BYTE> longData(100);
    for (size_t i = 0; i < longData.size(); ++i) longData[i] = static_cast<BYTE>(i);
    ASSERT_EQ(RegSetValueExA(key.get(), "long", 0, REG_BINARY, longData.data(), 100),
              ERROR_SUCCESS);
    for (const char* name : keyNames) {
      Key sub;
      ASSERT_EQ(create(key.get(), name, sub), ERROR_SUCCESS);
    }
  }
  ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  const std::string text = read_text(UserFile());
  EXPECT_EQ(text.rfind(kHeader, 0), 0u);
  EXPECT_NE(text.find("\n[HKEY_CURRENT_USER\\Software\\Test]\n"), std::string::npos);
  EXPECT_NE(text.find("\n[HKEY_CURRENT_USER\\Software\\Test\\Schlüssel]\n"), std::string::npos);
  EXPECT_NE(text.find(",\\\n  "), std::string::npos);  // The long value goes on over lines.

  ASSERT_EQ(Reopen(), ERROR_SUCCESS);
  Key key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_READ, key.out()),
            ERROR_SUCCESS);
  for (const RoundTrip& row : kRoundTrips) {
    SCOPED_TRACE(row.name);
    EXPECT_NE(text.find(std::string("\n") + row.line + "\n"), std::string::npos) << text;
    DWORD type = 0;
    std::string data;
    ASSERT_EQ(query(key.get(), row.valueName, &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, row.type);
    EXPECT_EQ(data, std::string(row.data, row.size));
  }
  DWORD type = 0;
  std::string data;
  ASSERT_EQ(query(key.get(), "long", &type, &data), ERROR_SUCCESS);
  ASSERT_EQ(data.size(), 100u);
  EXPECT_EQ(static_cast<unsigned char>(data[99]), 99);
  char name[64];
  ASSERT_EQ(RegEnumKeyA(key.get(), 0, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, keyNames[0]);
  ASSERT_EQ(RegEnumKeyA(key.get(), 1, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, keyNames[1]);
}

TEST_F(RegistryHiveTest, NonAsciiNamesIgnoreCase) {
  Key key;
  ASSERT_EQ(create(HKEY_CURRENT_USER, "Software\\\xC4rger", key), ERROR_SUCCESS);  // A-umlaut.
  ASSERT_EQ(set_dword(key.get(), "\xC9t\xE9", 1), ERROR_SUCCESS);                  // E-acute.
  ASSERT_EQ(Reopen(), ERROR_SUCCESS);
  Key lower;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\\xE4RGER", 0, KEY_READ, lower.out()),
            ERROR_SUCCESS);
  DWORD type = 0;
  std::string data;
  EXPECT_EQ(query(lower.get(), "\xE9T\xC9", &type, &data), ERROR_SUCCESS);
}

TEST_F(RegistryHiveTest, VolatileKeysStayOutOfTheFile) {
  Key scratch;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Scratch", 0, nullptr, REG_OPTION_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, scratch.out(), nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(set_dword(scratch.get(), "value", 1), ERROR_SUCCESS);
  Key lasting;
  ASSERT_EQ(create(HKEY_CURRENT_USER, "Software\\Lasting", lasting), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_NE(read_text(UserFile()).find("Lasting"), std::string::npos);
  EXPECT_EQ(read_text(UserFile()).find("Scratch"), std::string::npos);
  EXPECT_EQ(read_text(UserFile() + ".log").find("Scratch"), std::string::npos);
  ASSERT_EQ(Reopen(), ERROR_SUCCESS);
  Key reopened;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Scratch", 0, KEY_READ, reopened.out()),
            ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryHiveTest, TheNextProcessReadsWhatOneWrote) {
  // The child writes and exits; it shares nothing with this process but the
  // profile folder, which this process reads again at its next call.
  EXPECT_EXIT(
      {
        Key key;
        if (create(HKEY_CURRENT_USER, "Software\\Vendor\\Settings", key) != ERROR_SUCCESS) _exit(1);
        if (set_dword(key.get(), "TimerInterval", 750) != ERROR_SUCCESS) _exit(2);
        Key machine;
        if (create(HKEY_LOCAL_MACHINE, "Software\\Vendor", machine) != ERROR_SUCCESS) _exit(3);
        if (set_string(machine.get(), "Loader", "/opt/x.arx") != ERROR_SUCCESS) _exit(4);
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
  Key before;
  EXPECT_EQ(
      RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Vendor\\Settings", 0, KEY_READ, before.out()),
      ERROR_SUCCESS);

  ASSERT_EQ(standin::SetRegistryProfile(m_profile.directory(), standin::RegistryUser::kStandard),
            ERROR_SUCCESS);
  Key key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Vendor\\Settings", 0, KEY_READ, key.out()),
            ERROR_SUCCESS);
  DWORD type = 0;
  std::string data;
  ASSERT_EQ(query(key.get(), "TimerInterval", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(data, std::string("\xee\x02\x00\x00", 4));
  Key machine;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Vendor", 0, KEY_READ, machine.out()),
            ERROR_SUCCESS);
  ASSERT_EQ(query(machine.get(), "Loader", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(data, std::string("/opt/x.arx", 11));
}

[[noreturn]] void crash_before_rename(const std::string&) { _exit(3); }

TEST_F(RegistryHiveTest, CrashBetweenTemporaryWriteAndRenameKeepsTheOldFile) {
  Key key;
  ASSERT_EQ(create(HKEY_CURRENT_USER, "Software\\Vendor", key), ERROR_SUCCESS);
  ASSERT_EQ(set_string(key.get(), "Setting", "old"), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(key.get()), ERROR_SUCCESS);
  const std::string before = read_text(UserFile());
  ASSERT_NE(before.find("\"Setting\"=\"old\""), std::string::npos) << before;

  // The change is acknowledged (in the journal); writing the hive dies.
  EXPECT_EXIT(
      {
        standin::internal::set_replace_hook(crash_before_rename);
        if (set_string(key.get(), "Setting", "new") != ERROR_SUCCESS) _exit(1);
        RegFlushKey(key.get());
        _exit(0);
      },
      testing::ExitedWithCode(3), "");

  EXPECT_EQ(read_text(UserFile()), before);
  const auto leftovers = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_profile.directory())) {
      const std::string name = entry.path().filename().string();
      if (name.find(".tmp-") != std::string::npos) names.push_back(name);
    }
    return names;
  };
  EXPECT_EQ(leftovers().size(), 1u);
  ASSERT_EQ(Reopen(), ERROR_SUCCESS);
  EXPECT_TRUE(leftovers().empty());  // Opening the profile removed what the crash left.
  Key reopened;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Vendor", 0, KEY_ALL_ACCESS, reopened.out()),
            ERROR_SUCCESS);
  DWORD type = 0;
  std::string data;
  ASSERT_EQ(query(reopened.get(), "Setting", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(data, std::string("new", 4));
  EXPECT_NE(read_text(UserFile()).find("\"Setting\"=\"new\""), std::string::npos);
  EXPECT_EQ(set_string(reopened.get(), "Setting", "newer"), ERROR_SUCCESS);
  ASSERT_EQ(Reopen(), ERROR_SUCCESS);
  Key last;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Vendor", 0, KEY_READ, last.out()),
            ERROR_SUCCESS);
  ASSERT_EQ(query(last.get(), "Setting", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(data, std::string("newer", 6));
}

struct CorruptHive {
  const char* name;
  const char* text;
  int line;
  const char* problem;
};

constexpr CorruptHive kCorruptHives[] = {
    {"blank lines only", "\n\n", 1, "the file holds only blank lines"},
    {"old format", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software]\n", 1, "the first line must be"},
    {"bad dword",
     "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\A]\n"
     "\"ok\"=dword:00000001\n\"bad\"=dword:xyz\n",
     5, "bad dword data \"dword:xyz\""},
    {"unclosed key", "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\Software\n", 2,
     "a key without its closing bracket"},
    {"other root", "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\Software]\n", 2,
     "a key outside HKEY_CURRENT_USER"},
    {"value before any key", "Windows Registry Editor Version 5.00\n\"a\"=\"b\"\n", 2,
     "a value outside a key"},
    {"unknown escape",
     "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\S]\n\"a\"=\"b\\n\"\n", 3,
     "an unknown escape \\n"},
    {"bad hex", "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\S]\n\"a\"=hex:01,0g\n",
     3, "bad hex data"},
    {"unterminated string",
     "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\S]\n\"a\"=\"b\n", 3,
     "a string without its closing quote"},
    {"not UTF-8", "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\S]\n\"a\"=\"\xff\"\n",
     3, "text that is not UTF-8"},
    {"stray line", "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\S]\nvalue=1\n", 3,
     "a line that is neither a key nor a value"},
};

TEST_F(RegistryHiveTest, CorruptHiveIsReportedLoadedReadOnlyAndNeverRewritten) {
  for (const CorruptHive& row : kCorruptHives) {
    SCOPED_TRACE(row.name);
    write_text(UserFile(), row.text);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Reopen(), ERROR_REGISTRY_CORRUPT);
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::string where = UserFile() + ":" + std::to_string(row.line) + ": ";
    EXPECT_NE(printed.find(where + row.problem), std::string::npos) << printed;

    const auto status = standin::RegistryHiveStatus();
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0].root, "HKEY_CURRENT_USER");
    EXPECT_EQ(status[0].state, standin::HiveState::kCorrupt);
    EXPECT_NE(status[0].problem.find(where + row.problem), std::string::npos) << status[0].problem;
    EXPECT_EQ(status[1].state, standin::HiveState::kLoaded);
    // What the host tells its user at start.
    const std::string message = standin::RefusedHiveMessage(status[0]);
    for (const std::string& part :
         {"the registry hive " + UserFile() + " was refused", where + row.problem,
          std::string("HKEY_CURRENT_USER is kept read-only and the file is left untouched"),
          "move it aside (for example to " + UserFile() + ".bad)"}) {
      EXPECT_NE(message.find(part), std::string::npos) << part << "\n" << message;
    }
    EXPECT_EQ(standin::RefusedHiveMessage(status[1]), "");

    Key key;
    EXPECT_EQ(create(HKEY_CURRENT_USER, "Software\\New", key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(set_dword(HKEY_CURRENT_USER, "direct", 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(read_text(UserFile()), row.text);
    Key machine;
    EXPECT_EQ(create(HKEY_LOCAL_MACHINE, "Software\\StillWritable", machine), ERROR_SUCCESS);
  }
}

TEST_F(RegistryHiveTest, CorruptHiveKeepsWhatCameBeforeTheError) {
  write_text(UserFile(), kCorruptHives[2].text);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Reopen(), ERROR_REGISTRY_CORRUPT);
  testing::internal::GetCapturedStderr();
  Key key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\A", 0, KEY_READ, key.out()), ERROR_SUCCESS);
  DWORD type = 0;
  std::string data;
  EXPECT_EQ(query(key.get(), "ok", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(query(key.get(), "bad", &type, &data), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryHiveTest, UnreadableHiveIsNeitherLoadedNorWritten) {
  std::filesystem::create_directories(UserFile());  // A folder where the file should be.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Reopen(), ERROR_REGISTRY_CORRUPT);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(UserFile()), std::string::npos);
  EXPECT_EQ(standin::RegistryHiveStatus()[0].state, standin::HiveState::kUnreadable);
  EXPECT_NE(standin::RefusedHiveMessage(standin::RegistryHiveStatus()[0])
                .find("the registry hive " + UserFile() + " was refused, it cannot be read"),
            std::string::npos);
  Key key;
  EXPECT_EQ(create(HKEY_CURRENT_USER, "Software\\New", key), ERROR_ACCESS_DENIED);
  EXPECT_TRUE(std::filesystem::is_directory(UserFile()));
}

TEST_F(RegistryHiveTest, ChangeThatCannotBeWrittenIsUndone) {
  Key key;
  ASSERT_EQ(create(HKEY_CURRENT_USER, "Software\\Vendor", key), ERROR_SUCCESS);
  ASSERT_EQ(set_string(key.get(), "kept", "old"), ERROR_SUCCESS);
  Key child;
  ASSERT_EQ(create(key.get(), "Child", child), ERROR_SUCCESS);
  // A folder in place of the hive file makes every later write fail.
  std::filesystem::remove(UserFile());
  std::filesystem::create_directories(UserFile() + "/blocker");

  testing::internal::CaptureStderr();
  EXPECT_EQ(set_string(key.get(), "kept", "new"), ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(set_string(key.get(), "added", "x"), ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(RegDeleteValueA(key.get(), "kept"), ERROR_REGISTRY_IO_FAILED);
  EXPECT_EQ(RegDeleteKeyA(key.get(), "Child"), ERROR_REGISTRY_IO_FAILED);
  Key created;
  EXPECT_EQ(create(key.get(), "New\\Deeper", created), ERROR_REGISTRY_IO_FAILED);
  // The child key was not deleted: it still takes (and fails to write) a value.
  EXPECT_EQ(set_dword(child.get(), "stillThere", 1), ERROR_REGISTRY_IO_FAILED);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("the change is undone"), std::string::npos);

  DWORD type = 0;
  std::string data;
  ASSERT_EQ(query(key.get(), "kept", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(data, std::string("old", 4));
  EXPECT_EQ(query(key.get(), "added", &type, &data), ERROR_FILE_NOT_FOUND);
  Key missing;
  EXPECT_EQ(RegOpenKeyExA(key.get(), "New", 0, KEY_READ, missing.out()), ERROR_FILE_NOT_FOUND);
  std::filesystem::remove_all(UserFile());
}

TEST_F(RegistryHiveTest, EmptyFileIsAnEmptyHive) {
  write_text(UserFile(), "");
  ASSERT_EQ(Reopen(), ERROR_SUCCESS);
  EXPECT_EQ(standin::RegistryHiveStatus()[0].state, standin::HiveState::kLoaded);
  Key key;
  ASSERT_EQ(create(HKEY_CURRENT_USER, "Software\\Vendor", key), ERROR_SUCCESS);
  ASSERT_EQ(set_dword(key.get(), "value", 1), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(key.get()), ERROR_SUCCESS);
  EXPECT_EQ(read_text(UserFile()).rfind(kHeader, 0), 0u);
  ASSERT_EQ(Reopen(), ERROR_SUCCESS);
  Key reopened;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Vendor", 0, KEY_READ, reopened.out()),
            ERROR_SUCCESS);
}

struct LimitCase {
  const char* name;
  size_t depth;       // Levels of the key below the root.
  size_t nameLength;  // Of each name on its path.
  const char* problem;  // Null when the hive loads.
};

constexpr LimitCase kLimits[] = {
    {"512 levels", 512, 1, nullptr},
    {"513 levels", 513, 1, "a key nested deeper than 512 levels"},
    {"30000 levels on one line of 60 KB", 30000, 1, "a key nested deeper than 512 levels"},
    {"name of 255 characters", 2, 255, nullptr},
    {"name of 256 characters", 2, 256, "a key name longer than 255 characters"},
};

TEST_F(RegistryHiveTest, KeysDeeperOrLongerThanTheLimitsRefuseTheHive) {
  for (const LimitCase& row : kLimits) {
    SCOPED_TRACE(row.name);
    std::string path;
    for (size_t i = 0; i < row.depth; ++i) path += (i == 0 ? "" : "\\") + std::string(row.nameLength, 'k');
    const std::string text =
        std::string(kHeader) + "\n[HKEY_CURRENT_USER\\" + path + "]\n\"v\"=dword:00000001\n";
    write_text(UserFile(), text);
    testing::internal::CaptureStderr();
    const LSTATUS loaded = Reopen();
    const std::string printed = testing::internal::GetCapturedStderr();
    Key key;
    if (row.problem == nullptr) {
      ASSERT_EQ(loaded, ERROR_SUCCESS) << printed;
      ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, key.out()),
                ERROR_SUCCESS);
      // The deepest key is written and read back whole.
      ASSERT_EQ(set_dword(key.get(), "w", 2), ERROR_SUCCESS);
      ASSERT_EQ(RegFlushKey(key.get()), ERROR_SUCCESS);
      ASSERT_EQ(Reopen(), ERROR_SUCCESS);
      Key reopened;
      ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, reopened.out()),
                ERROR_SUCCESS);
      DWORD type = 0;
      std::string data;
      EXPECT_EQ(query(reopened.get(), "w", &type, &data), ERROR_SUCCESS);
      continue;
    }
    EXPECT_EQ(loaded, ERROR_REGISTRY_CORRUPT);
    const std::string where = UserFile() + ":3: " + row.problem;
    EXPECT_NE(printed.find(where), std::string::npos) << printed.substr(0, 300);
    EXPECT_NE(standin::RegistryHiveStatus()[0].problem.find(where), std::string::npos);
    EXPECT_EQ(create(HKEY_CURRENT_USER, "Software\\New", key), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    EXPECT_EQ(read_text(UserFile()), text);
  }
}

TEST_F(RegistryHiveTest, ReadsUtf16FilesWithCommentsAndContinuedLines) {
  const std::u16string text =
      u"Windows Registry Editor Version 5.00\r\n\r\n"
      u"; exported\r\n"
      u"[HKEY_CURRENT_USER\\Software\\Exported]\r\n"
      u"\"Path\"=hex(2):25,00,48,00,4f,00,\\\r\n"
      u"  4d,00,45,00,25,00,00,00\r\n"
      u"\"Gone\"=-\r\n"
      u"@=\"r\u00e9sum\u00e9\"\r\n"
      u"[-HKEY_CURRENT_USER\\Software\\Removed]\r\n";
  std::string bytes = "\xff\xfe";
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xff));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  write_text(UserFile(), bytes);
  ASSERT_EQ(Reopen(), ERROR_SUCCESS);
  Key key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Exported", 0, KEY_READ, key.out()),
            ERROR_SUCCESS);
  DWORD type = 0;
  std::string data;
  ASSERT_EQ(query(key.get(), "Path", &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
  EXPECT_EQ(data, std::string("%HOME%", 7));
  ASSERT_EQ(query(key.get(), nullptr, &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(data, std::string("r\xe9sum\xe9", 7));
}

}  // namespace
