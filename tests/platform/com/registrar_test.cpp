// The registrar: scripts applied to the registry and removed again, with
// replacements; a script that cannot be read, or that fails part way,
// leaves the registry as it was.
#include "com/registrar.h"

#include "com/bstr.h"
#include "platform/com/registry_dump.h"
#include "win32/module.h"
#include "win32/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using com_test::DumpRegistry;
using standin::RegistrarMode;
using standin::RunRegistrarScript;

constexpr char kTestKey[] = "Software\\RegistrarTest";

class Registrar : public com_test::ProfileTest {
 protected:
  std::string Dump() { return DumpRegistry(HKEY_CURRENT_USER, kTestKey); }

  // Runs a script below HKCU\Software\RegistrarTest.
  HRESULT Run(const std::string& body, RegistrarMode mode, const std::map<std::string, std::string>& replacements = {}) {
    return RunRegistrarScript("HKCU\n{\n NoRemove Software\n {\n  NoRemove RegistrarTest\n  {\n" + body +
                                  "\n  }\n }\n}\n",
                              mode, replacements)
        .result;
  }
};

TEST_F(Registrar, WritesKeysAndValuesOfEveryType) {
  ASSERT_EQ(Run("Calc.1 = s 'Calculator ''Class''' { CLSID = s '{5B0F3C21}'\n val Count = d '0x1F'\n"
                " val Size = d '4294967295'\n val Bytes = b '00FF10'\n val Empty = b ''\n val Names = m 'one\\0two' }\n"
                "'Quoted Key' { }",
                RegistrarMode::kRegister),
            S_OK)
      << standin::LastRegistrarError();
  EXPECT_EQ(Dump(),
            "[Software\\RegistrarTest]\n"
            "[Software\\RegistrarTest\\Calc.1]\n"
            "@=s:Calculator 'Class'\n"
            "Count=d:0000001f\n"
            "Size=d:ffffffff\n"
            "Bytes=t3:00ff10\n"
            "Empty=t3:\n"
            "Names=t7:6f6e650074776f0000\n"
            "[Software\\RegistrarTest\\Calc.1\\CLSID]\n"
            "@=s:{5B0F3C21}\n"
            "[Software\\RegistrarTest\\Quoted Key]\n");
}

TEST_F(Registrar, MakesReplacementsInsideTheirTokens) {
  const std::map<std::string, std::string> replacements = {
      {"MODULE", "/opt/O''Brien/calc.arx"},  // quotes doubled, as a module gives a path
      {"clsid", "{5B0F3C21-7E44-4C8B-A2D6-31C0E9A4F704}"},
      {"Name", "Calc"},
  };
  ASSERT_EQ(Run("%CLSID% = s '%Name% 100%% at %module%' { val %NAME%Path = s '%MODULE%' }", RegistrarMode::kRegister,
                replacements),
            S_OK)
      << standin::LastRegistrarError();
  EXPECT_EQ(Dump(),
            "[Software\\RegistrarTest]\n"
            "[Software\\RegistrarTest\\{5B0F3C21-7E44-4C8B-A2D6-31C0E9A4F704}]\n"
            "@=s:Calc 100% at /opt/O'Brien/calc.arx\n"
            "CalcPath=s:/opt/O'Brien/calc.arx\n");
}

// What each mode does with each mark, starting from the registry that
// `before` registers (and another program's key and value inside it).
TEST_F(Registrar, RegisterAndUnregisterHonourTheMarks) {
  struct Case {
    const char* name;
    const char* before;
    RegistrarMode mode;
    const char* script;
    const char* expected;  // the dump below the test key
  };
  const char* kClass = "ForceRemove K = s 'class' { Old = s 'o' }\nP = s 'plain' { Sub = s 'sub' }\nNoRemove N { val V = s 'v' }";
  const Case kCases[] = {
      {"force remove rewrites the subtree", kClass, RegistrarMode::kRegister, "ForceRemove K = s 'new' { New }",
       "[K]\n@=s:new\n[K\\New]\n[N]\nV=s:v\nForeign=s:f\n[N\\Other]\n[P]\n@=s:plain\nForeign=s:f\n[P\\Sub]\n@=s:sub\n"},
      {"registering twice changes nothing", kClass, RegistrarMode::kRegister, kClass,
       "[K]\n@=s:class\n[K\\Old]\n@=s:o\n[N]\nV=s:v\nForeign=s:f\n[N\\Other]\n[P]\n@=s:plain\nForeign=s:f\n[P\\Sub]\n"
       "@=s:sub\n"},
      {"delete removes the subtree on register", kClass, RegistrarMode::kRegister, "Delete P\nDelete Missing",
       "[K]\n@=s:class\n[K\\Old]\n@=s:o\n[N]\nV=s:v\nForeign=s:f\n[N\\Other]\n"},
      {"delete does nothing on unregister", kClass, RegistrarMode::kUnregister, "Delete K",
       "[K]\n@=s:class\n[K\\Old]\n@=s:o\n[N]\nV=s:v\nForeign=s:f\n[N\\Other]\n[P]\n@=s:plain\nForeign=s:f\n[P\\Sub]\n"
       "@=s:sub\n"},
      // K goes whole; P keeps another program's value, loses the script's;
      // N stays, losing only the value the script names.
      {"unregister removes what the script wrote", kClass, RegistrarMode::kUnregister, kClass,
       "[N]\nForeign=s:f\n[N\\Other]\n[P]\nForeign=s:f\n"},
      {"unregister of what is not there", "", RegistrarMode::kUnregister, kClass, ""},
  };
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(RunRegistrarScript("HKCU { NoRemove Software { Delete RegistrarTest } }", RegistrarMode::kRegister, {})
                  .result,
              S_OK);
    ASSERT_EQ(Run(row.before, RegistrarMode::kRegister), S_OK) << standin::LastRegistrarError();
    if (*row.before) {
      ASSERT_EQ(Run("P { val Foreign = s 'f' } N { val Foreign = s 'f' Other }", RegistrarMode::kRegister), S_OK);
    }
    ASSERT_EQ(Run(row.script, row.mode), S_OK) << standin::LastRegistrarError();
    std::string expected;
    for (const char* line = row.expected; *line;) {
      const char* end = std::strchr(line, '\n');
      std::string text(line, end - line);
      expected += text[0] == '[' ? "[Software\\RegistrarTest\\" + text.substr(1) + "\n" : text + "\n";
      line = end + 1;
    }
    EXPECT_EQ(Dump(), "[Software\\RegistrarTest]\n" + expected);
  }
}

TEST_F(Registrar, RefusesMalformedScriptsWithoutTouchingTheRegistry) {
  struct Case {
    const char* name;
    std::string script;
    const char* message;  // part of the message, with the line
  };
  std::string deep = "HKCU {";
  for (int i = 0; i < 520; ++i) {
    deep += " K {";
  }
  const Case kCases[] = {
      {"unknown root", "HKCU { A } HKEY_USERS { B }", "line 1: expected a root key (HKCR, HKCU or HKLM), found 'HKEY_USERS'"},
      {"root without braces", "HKCU A", "expected { after the root HKCU, found 'A'"},
      {"missing closing brace", "HKCU {\n A {\n  B\n", "line 2: the { here has no closing }"},
      {"named value without a value", "HKCU { K { val Count } }", "the value 'Count' needs = and a typed value"},
      {"unknown value type", "HKCU { K = x 'y' }", "unknown value type (s, d, b or m): x 'y'"},
      {"number out of range", "HKCU { K { val N = d '4294967296' } }", "not a 32-bit number"},
      {"number not a number", "HKCU { K { val N = d '12ab' } }", "not a 32-bit number"},
      {"odd binary", "HKCU { K { val B = b '0F0' } }", "pairs of hex digits"},
      {"unterminated quote", "HKCU {\n\n K = s 'open }\n", "line 3: quoted text without its closing quote"},
      {"quote inside a word", "HKCU { Ke'y }", "a quote inside a word"},
      {"empty key name", "HKCU { Delete '' }", "a name is not empty"},
      {"backslash in a key name", "HKCU { 'Software\\Evil' }", "holds no backslash"},
      {"delete with a body", "HKCU { Delete K { A } }", "a key to delete has no body"},
      {"marked named value", "HKCU { K { NoRemove val V = s 'v' } }", "takes no ForceRemove, NoRemove or Delete"},
      {"value with subkeys", "HKCU { K { val V = s 'v' { A } } }", "a named value has no subkeys"},
      {"unknown replacement", "HKCU { K = s '%NOPE%' }", "unknown replacement '%NOPE%'"},
      {"unterminated replacement", "HKCU { K = s '100% sure' }", "a % without its closing %"},
      // A value that would end its quotes and write keys of its own.
      {"replacement breaking out of quotes", "HKCU { K = s '%MODULE%' }", "would end its quoted text"},
      {"replacement with a blank outside quotes", "HKCU { %MODULE% }", "holds a blank or a quote"},
      {"zero byte", std::string("HKCU { K\0 }", 11), "line 1: a zero byte"},
      {"nested too deep", deep, "nested deeper than 512 levels"},
      // The first root is fine; nothing of it may be written.
      {"second root malformed", "HKCU { Good = s 'g' } HKLM { Bad = }", "expected a type and a value"},
  };
  const std::map<std::string, std::string> replacements = {{"MODULE", "x' } HKCU { Evil = s 'y"}};
  const std::string before = DumpRegistry(HKEY_CURRENT_USER, "");
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    for (RegistrarMode mode : {RegistrarMode::kRegister, RegistrarMode::kUnregister}) {
      const standin::RegistrarOutcome outcome = RunRegistrarScript(row.script, mode, replacements);
      EXPECT_EQ(outcome.result, DISP_E_EXCEPTION);
      EXPECT_NE(outcome.message.find(row.message), std::string::npos) << outcome.message;
      EXPECT_EQ(standin::LastRegistrarError(), outcome.message);
    }
  }
  EXPECT_EQ(DumpRegistry(HKEY_CURRENT_USER, ""), before);
}

// A registry call that fails part way undoes everything the script did
// before it: keys created, values written, subtrees force-removed.
TEST_F(Registrar, UndoesEveryStepWhenTheRegistryRefusesOne) {
  ASSERT_EQ(Run("ForceRemove K = s 'old' { Old = s 'o' { val X = d '1' } }\nP = s 'p'", RegistrarMode::kRegister), S_OK);
  ASSERT_EQ(RunRegistrarScript("HKLM { NoRemove Software { Vendor } }", RegistrarMode::kRegister, {}).result, S_OK);
  const std::string before = Dump();
  struct Case {
    const char* name;
    const char* tail;  // the failing part, after the test key's entries
    HRESULT result;
  };
  const Case kCases[] = {
      // The registry refuses names with control characters.
      {"a name the registry refuses", "HKCU { 'bad\x01name' }", HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER)},
      // A standard user may not change the machine's hive.
      {"a hive the user may not change", "HKLM { NoRemove Software { Vendor } }", E_ACCESSDENIED},
  };
  UseProfile(standin::RegistryUser::kStandard);
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    const std::string script =
        "HKCU { NoRemove Software { NoRemove RegistrarTest { ForceRemove K = s 'new' { New }\nP = s 'changed' "
        "{ val V = s 'v' }\nFresh { Deeper = s 'd' } } } }\n" +
        std::string(row.tail);
    const standin::RegistrarOutcome outcome = RunRegistrarScript(script, RegistrarMode::kRegister, {});
    EXPECT_EQ(outcome.result, row.result) << outcome.message;
    EXPECT_NE(outcome.message.find("line 4:"), std::string::npos) << outcome.message;
    EXPECT_EQ(Dump(), before);
  }
  // Unregistering is one change too.
  const standin::RegistrarOutcome outcome = RunRegistrarScript(
      "HKCU { NoRemove Software { NoRemove RegistrarTest { ForceRemove K\nP = s 'p' } } }\nHKLM { NoRemove Software { Vendor } }",
      RegistrarMode::kUnregister, {});
  EXPECT_EQ(outcome.result, E_ACCESSDENIED) << outcome.message;
  EXPECT_EQ(Dump(), before);
}

// The module's call: the script resource of a loaded module, with the
// module's replacements; and the registrar object reading a module file.
TEST_F(Registrar, RunsTheScriptResourceOfAModule) {
  HMODULE module = LoadLibraryA(COM_CALCULATOR_MODULE);
  ASSERT_NE(module, nullptr);
  const _ATL_REGMAP_ENTRY replacements[] = {{u"MODULE", u"/opt/calc/calculator.so"},
                                            {u"APPID", u"{5B0F3C21-7E44-4C8B-A2D6-31C0E9A4F7AA}"},
                                            {nullptr, nullptr}};
  const std::string clsid = "CLSID\\{5B0F3C21-7E44-4C8B-A2D6-31C0E9A4F704}";
  ASSERT_EQ(UpdateRegistryFromResource(module, 101, TRUE, replacements), S_OK) << standin::LastRegistrarError();
  EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT, clsid),
            "[" + clsid + "]\n@=s:Calculator Class\nAppID=s:{5B0F3C21-7E44-4C8B-A2D6-31C0E9A4F7AA}\n[" + clsid +
                "\\InprocServer32]\n@=s:/opt/calc/calculator.so\nThreadingModel=s:Apartment\n[" + clsid +
                "\\ProgID]\n@=s:Calculator.Calculator.1\n");
  EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT, "Calculator.Calculator.1"),
            "[Calculator.Calculator.1]\n@=s:Calculator Class\n[Calculator.Calculator.1\\CLSID]\n"
            "@=s:{5B0F3C21-7E44-4C8B-A2D6-31C0E9A4F704}\n");

  EXPECT_EQ(UpdateRegistryFromResource(module, 102, TRUE, replacements),
            HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND));
  // Without APPID the script cannot be read.
  const _ATL_REGMAP_ENTRY onlyModule[] = {{u"MODULE", u"/opt/calc/calculator.so"}, {nullptr, nullptr}};
  EXPECT_EQ(UpdateRegistryFromResource(module, 101, FALSE, onlyModule), DISP_E_EXCEPTION);
  EXPECT_NE(standin::LastRegistrarError().find("%APPID%"), std::string::npos);
  EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT, "Calculator.Calculator.1").empty(), false);

  ASSERT_EQ(UpdateRegistryFromResource(module, 101, FALSE, replacements), S_OK) << standin::LastRegistrarError();
  EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT, clsid), "");
  EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT, "Calculator.Calculator.1"), "");
  EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT, "CLSID").rfind("[CLSID]\n", 0), 0u);  // never removed
  FreeLibrary(module);

  CRegObject registrar;
  ASSERT_EQ(registrar.AddReplacement(u"module", u"/opt/calc/other.so"), S_OK);
  ASSERT_EQ(registrar.AddReplacement(u"APPID", u"{5B0F3C21-7E44-4C8B-A2D6-31C0E9A4F7AA}"), S_OK);
  EXPECT_EQ(registrar.AddReplacement(u"", u"x"), E_INVALIDARG);
  const std::u16string file = u"" COM_CALCULATOR_MODULE;
  ASSERT_EQ(registrar.ResourceRegister(file.c_str(), 101, u"REGISTRY"), S_OK) << standin::LastRegistrarError();
  EXPECT_NE(DumpRegistry(HKEY_CLASSES_ROOT, clsid + "\\InprocServer32").find("@=s:/opt/calc/other.so"),
            std::string::npos);
  ASSERT_EQ(registrar.ResourceUnregisterSz(file.c_str(), u"#101", nullptr), S_OK);
  EXPECT_EQ(DumpRegistry(HKEY_CLASSES_ROOT, clsid), "");
  EXPECT_EQ(registrar.ResourceRegister(u"/no/such/module.so", 101, nullptr), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
}

}  // namespace
