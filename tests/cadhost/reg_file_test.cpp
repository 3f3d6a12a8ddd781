// The registry in .reg form: what an import stores is what an export shows,
// a malformed file or a refused change leaves the registry as it was, and
// text crosses the host's code page as the registry editor would carry it.
#include "reg_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "win32/locale.h"
#include "win32/registry.h"

namespace cadhost {
namespace {

constexpr const char* kSettingsKey = "HKEY_CURRENT_USER\\Software\\Quorvane";

class RegFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cadhost-reg-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
    ASSERT_TRUE(standin::SetUiLanguage(1033));
    ASSERT_EQ(standin::SetRegistryProfile(m_folder, standin::RegistryUser::kStandard),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    standin::SetUiLanguage(1033);
    std::filesystem::remove_all(m_folder);
  }

  static std::string Export(const char* key) {
    std::string text, error;
    const ExportResult result = ExportRegistryKey(key, text, error);
    EXPECT_NE(result, ExportResult::kFailed) << error;
    return result == ExportResult::kNoSuchKey ? "(no key)" : text;
  }

  static bool Import(const std::string& text, std::string& error) {
    return ImportRegText(text, "in.reg", error);
  }

  std::string m_folder;
};

// Every kind of value regedit writes, as it writes them.
constexpr const char* kAllKinds =
    "Windows Registry Editor Version 5.00\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Quorvane]\n"
    "@=\"default text\"\n"
    "\n"
    "[HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0\\Settings]\n"
    "\"TimerInterval\"=dword:000001f4\n"
    "\"FaceName\"=\"Arial \\\"Narrow\\\" \\\\ 45\xC2\xB0\"\n"
    "\"LoadCtrls\"=\"14\"\n"
    "\"Empty\"=\"\"\n"
    "\"Font\"=hex:f3,ff,ff,ff,00,00,00,00,00,00,00,00,\\\n"
    "  00,00,00,00,90,01,00,00,00,00,00,ff,00,\\\n"
    "  00,02,00,41,72,69,61,6c,00\n"
    "\"NoTerminator\"=hex(1):41,00,42,00\n"
    "\"Path\"=hex(2):25,00,41,00,25,00,00,00\n"
    "\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"
    "\"Short\"=hex(4):01,02\n"
    "\"Big\"=hex(b):01,00,00,00,00,00,00,00\n"
    "\"Nothing\"=hex(0):\n";

TEST_F(RegFile, AnImportReadsBackAsItWasWritten) {
  std::string error;
  ASSERT_TRUE(Import(kAllKinds, error)) << error;
  const std::string exported = Export(kSettingsKey);
  EXPECT_EQ(
      exported,
      "Windows Registry Editor Version 5.00\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Quorvane]\n"
      "@=\"default text\"\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere]\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0]\n"
      "\n"
      "[HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0\\Settings]\n"
      "\"TimerInterval\"=dword:000001f4\n"
      "\"FaceName\"=\"Arial \\\"Narrow\\\" \\\\ 45\xC2\xB0\"\n"
      "\"LoadCtrls\"=\"14\"\n"
      "\"Empty\"=\"\"\n"
      "\"Font\"=hex:f3,ff,ff,ff,00,00,00,00,00,00,00,00,00,00,00,00,90,01,00,00,00,00,\\\n"
      "  00,ff,00,00,02,00,41,72,69,61,6c,00\n"
      "\"NoTerminator\"=hex(1):41,00,42,00\n"
      "\"Path\"=hex(2):25,00,41,00,25,00,00,00\n"
      "\"List\"=hex(7):61,00,00,00,62,00,00,00,00,00\n"
      "\"Short\"=hex(4):01,02\n"
      "\"Big\"=hex(b):01,00,00,00,00,00,00,00\n"
      "\"Nothing\"=hex(0):\n");

  // What the module reads: the values with their types and sizes.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Quorvane\\Vistamere\\3.0\\Settings", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD type = 0, value = 0, size = sizeof value;
  EXPECT_EQ(RegQueryValueExA(key, "TimerInterval", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                             &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(value, 500u);
  char text[8] = {};
  size = sizeof text;
  EXPECT_EQ(
      RegQueryValueExA(key, "LoadCtrls", nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
      ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 3u);
  EXPECT_STREQ(text, "14");
  RegCloseKey(key);

  // The export imports into a fresh profile as the same registry.
  ASSERT_EQ(standin::SetRegistryProfile(m_folder + "/second", standin::RegistryUser::kStandard),
            ERROR_SUCCESS);
  ASSERT_TRUE(Import(exported, error)) << error;
  EXPECT_EQ(Export(kSettingsKey), exported);
}

TEST_F(RegFile, RemovalsTakeAwayKeysWithAllBelowThemAndSingleValues) {
  std::string error;
  ASSERT_TRUE(Import(kAllKinds, error)) << error;
  ASSERT_TRUE(
      Import("Windows Registry Editor Version 5.00\n"
             "[-HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere]\n"
             "[-HKEY_CURRENT_USER\\Software\\Quorvane\\NeverThere]\n"
             "[HKEY_CURRENT_USER\\Software\\Quorvane]\n"
             "@=-\n"
             "\"NeverThere\"=-\n"
             "\"Added\"=dword:ffffffff\n",
             error))
      << error;
  EXPECT_EQ(Export(kSettingsKey),
            "Windows Registry Editor Version 5.00\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Quorvane]\n"
            "\"Added\"=dword:ffffffff\n");
}

struct MalformedRow {
  const char* name;
  const char* text;
  const char* error;
};

const MalformedRow kMalformedRows[] = {
    {"no header", "[HKEY_CURRENT_USER\\Software\\X]\n",
     "in.reg:1: the first line must be \"Windows Registry Editor Version 5.00\" or \"REGEDIT4\", "
     "not "
     "\"[HKEY_CURRENT_USER\\Software\\X]\""},
    {"empty file", "",
     "in.reg:1: the file is empty; it must start with \"Windows Registry Editor Version 5.00\""},
    {"a value before any key", "REGEDIT4\n\"a\"=dword:1\n",
     "in.reg:2: a value outside a key: \"\"a\"=dword:1\""},
    {"a value after a removal", "REGEDIT4\n[-HKEY_CURRENT_USER\\Software\\X]\n\"a\"=\"b\"\n",
     "in.reg:3: a value outside a key: \"\"a\"=\"b\"\""},
    {"unknown root", "REGEDIT4\n[HKEY_USERS\\X]\n",
     "in.reg:2: a key outside HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT: "
     "\"HKEY_USERS\\X\""},
    {"short root names are the command line's, not the file's", "REGEDIT4\n[HKCU\\X]\n",
     "in.reg:2: a key outside HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT: "
     "\"HKCU\\X\""},
    {"unclosed key", "REGEDIT4\n[HKEY_CURRENT_USER\\X\n",
     "in.reg:2: a key without its closing bracket: \"[HKEY_CURRENT_USER\\X\""},
    {"empty key name", "REGEDIT4\n[HKEY_CURRENT_USER\\A\\\\B]\n",
     "in.reg:2: an empty key name in \"HKEY_CURRENT_USER\\A\\\\B\""},
    {"removing a root", "REGEDIT4\n[-HKEY_CURRENT_USER]\n",
     "in.reg:2: a root cannot be removed: \"[-HKEY_CURRENT_USER]\""},
    {"dword too long", "REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"a\"=dword:123456789\n",
     "in.reg:3: bad dword data \"dword:123456789\""},
    {"bad hex byte on a continued line",
     "REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"a\"=hex:01,02,\\\n  0g\n\"b\"=dword:1\n",
     "in.reg:3: bad hex data \"hex:01,02,0g\""},
    {"bad type", "REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"a\"=hex(z):01\n",
     "in.reg:3: bad value type in \"hex(z):01\""},
    {"unclosed string", "REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"a\"=\"text\n",
     "in.reg:3: a string without its closing quote: \"\"text\""},
    {"unknown escape", "REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"a\"=\"c:\\temp\"\n",
     "in.reg:3: an unknown escape \\t in \"\"c:\\temp\"\""},
    {"text after the string", "REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"a\"=\"b\" c\n",
     "in.reg:3: text after the closing quote: \"\"a\"=\"b\" c\""},
    {"no equals sign", "REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"a\" dword:1\n",
     "in.reg:3: a value without '=': \"\"a\" dword:1\""},
    {"unknown data", "REGEDIT4\n[HKEY_CURRENT_USER\\X]\n\"a\"=qword:1\n",
     "in.reg:3: unknown value data \"qword:1\""},
    {"stray line", "REGEDIT4\n[HKEY_CURRENT_USER\\X]\nTimerInterval=5\n",
     "in.reg:3: a line that is neither a key nor a value: \"TimerInterval=5\""},
    {"odd UTF-16 string data",
     "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"a\"=hex(1):41\n",
     "in.reg:3: string data with an odd number of bytes \"hex(1):41\""},
    {"bytes that are not UTF-8",
     "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"a\"=\"\xB0\"\n",
     "in.reg:3: text that is not UTF-8: \"\xB0\""},
    {"a character the code page lacks",
     "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\X]\n\"a\"=\"\xE5\xAE\x8B\"\n",
     "in.reg:3: text the host's code page (1252) cannot hold: \"\xE5\xAE\x8B\""},
};

// Most rows open a good key before the fault: it is not created either.
TEST_F(RegFile, AMalformedFileIsReportedWithItsLineAndChangesNothing) {
  std::string error;
  ASSERT_TRUE(Import(kAllKinds, error)) << error;
  const std::string before = Export("HKEY_CURRENT_USER");
  for (const MalformedRow& row : kMalformedRows) {
    SCOPED_TRACE(row.name);
    const std::string text = row.text;
    EXPECT_FALSE(Import(text, error));
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(Export("HKEY_CURRENT_USER"), before);
  }
}

TEST_F(RegFile, AChangeTheRegistryRefusesUndoesTheOnesBeforeIt) {
  std::string error;
  ASSERT_TRUE(Import(kAllKinds, error)) << error;
  const std::string before = Export("HKEY_CURRENT_USER");
  // A standard user may not change HKEY_LOCAL_MACHINE: the file's last
  // section fails after new keys, changed, added and removed values and a
  // removed tree.
  EXPECT_FALSE(
      Import("Windows Registry Editor Version 5.00\n"
             "[HKEY_CURRENT_USER\\Software\\Quorvane\\New\\Deeper]\n"
             "\"x\"=dword:1\n"
             "[HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0\\Settings]\n"
             "\"TimerInterval\"=dword:00000001\n"
             "\"FaceName\"=-\n"
             "\"Fresh\"=\"value\"\n"
             "[-HKEY_CURRENT_USER\\Software\\Quorvane\\Vistamere\\3.0]\n"
             "[HKEY_LOCAL_MACHINE\\Software\\Quorvane]\n"
             "\"y\"=dword:2\n",
             error));
  EXPECT_EQ(
      error,
      "in.reg:9: HKEY_LOCAL_MACHINE\\Software\\Quorvane cannot be changed: access denied; nothing "
      "was imported");
  EXPECT_EQ(Export("HKEY_CURRENT_USER"), before);
  EXPECT_EQ(Export("HKEY_LOCAL_MACHINE\\Software\\Quorvane"), "(no key)");
}

TEST_F(RegFile, AnAdministratorImportsIntoTheMachineHive) {
  ASSERT_EQ(standin::SetRegistryProfile(m_folder, standin::RegistryUser::kAdministrator),
            ERROR_SUCCESS);
  std::string error;
  ASSERT_TRUE(Import("REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software\\Quorvane]\n\"y\"=dword:2\n", error))
      << error;
  EXPECT_EQ(Export("HKLM\\Software\\Quorvane"),
            "Windows Registry Editor Version "
            "5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\Quorvane]\n\"y\"=dword:00000002\n");
}

TEST_F(RegFile, TextCrossesTheHostsCodePage) {
  // Under the Chinese code page a REGEDIT4 file holds GBK bytes, as the
  // registry editor of that system writes them; the export shows UTF-8.
  ASSERT_TRUE(standin::SetUiLanguage(2052));
  std::string error;
  ASSERT_TRUE(Import(
      "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Quorvane]\n\"FaceName\"=\"\xCB\xCE\xCC\xE5\"\n"
      "\"Path\"=hex(2):cb,ce,00\n",
      error))
      << error;
  EXPECT_EQ(Export(kSettingsKey),
            "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Quorvane]\n"
            "\"FaceName\"=\"\xE5\xAE\x8B\xE4\xBD\x93\"\n"
            "\"Path\"=hex(2):8b,5b,00,00\n");
  // A Unicode file's text reaches the A functions in the code page too.
  ASSERT_TRUE(
      Import("Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\Software\\Quorvane]\n"
             "\"Other\"=\"\xE5\xAE\x8B\"\n",
             error))
      << error;
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Quorvane", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  char text[8] = {};
  DWORD size = sizeof text;
  EXPECT_EQ(RegQueryValueExA(key, "Other", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(text, "\xCB\xCE");
  RegCloseKey(key);
}

TEST_F(RegFile, AUtf16FileWithItsByteOrderMarkImports) {
  const std::string utf8 =
      "Windows Registry Editor Version "
      "5.00\r\n[HKEY_CURRENT_USER\\Software\\Quorvane]\r\n\"a\"=\"b\"\r\n";
  std::string bytes = "\xFF\xFE";
  for (char c : utf8) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
  std::string error;
  ASSERT_TRUE(Import(bytes, error)) << error;
  EXPECT_EQ(Export(kSettingsKey),
            "Windows Registry Editor Version "
            "5.00\n\n[HKEY_CURRENT_USER\\Software\\Quorvane]\n\"a\"=\"b\"\n");
}

TEST_F(RegFile, ExportNamesAMissingKeyAndRefusesAnUnknownRoot) {
  std::string text, error;
  EXPECT_EQ(ExportRegistryKey("HKCU\\Software\\Nobody", text, error), ExportResult::kNoSuchKey);
  EXPECT_EQ(ExportRegistryKey("HKEY_USERS\\Software", text, error), ExportResult::kFailed);
  EXPECT_EQ(error,
            "unknown registry root \"HKEY_USERS\" (HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or "
            "HKEY_CLASSES_ROOT)");
}

}  // namespace
}  // namespace cadhost
