// External functions: a module defines LISP functions per document and
// answers them through kInvkSubrMsg or a direct function, with the
// arguments and values the host hands over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "cad/db/database.h"
#include "cad/ed/command_line.h"
#include "cad/ed/lisp/external_functions.h"
#include "cad/ed/lisp/lisp_host.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/rx_dictionary.h"

namespace {

constexpr const char* kModule = LISP_MODULE_PATH;

// What the command line shows for text typed in a fresh line.
std::string Evaluate(const std::string& text) {
  standin::clearCommandLine();
  standin::evaluateLispInput(text);
  return standin::commandLineText();
}

class ExternalFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("LISP_MODULE_LOCK");
    unsetenv("LISP_MODULE_UNDEF");
    standin::resetLispSession();
    standin::setCurrentDatabase(m_first.get());
    ASSERT_TRUE(acrxLoadModule(kModule, false));
    OpenDocument(m_first.get());
  }
  void TearDown() override {
    if (acrxDynamicLinker->isModuleLoaded(kModule)) {
      acrxUnlockApplication(acrxDynamicLinker->appIdOf(kModule));
      acrxUnloadModule(kModule);
    }
    unsetenv("LISP_MODULE_LOCK");
    unsetenv("LISP_MODULE_UNDEF");
    standin::setCurrentDatabase(nullptr);
    standin::clearCommandLine();
    standin::resetLispSession();
  }

  // What the host does for a document: its drawing current, kLoadDwgMsg to
  // every module.
  static void OpenDocument(AcDbDatabase* db) {
    standin::setCurrentDatabase(db);
    acrxDynamicLinker->sendMessageToAll(AcRx::kLoadDwgMsg, nullptr);
  }
  static void CloseDocument(AcDbDatabase* db) {
    standin::setCurrentDatabase(db);
    acrxDynamicLinker->sendMessageToAll(AcRx::kUnloadDwgMsg, nullptr);
  }

  std::unique_ptr<AcDbDatabase> m_first = std::make_unique<AcDbDatabase>();
  std::unique_ptr<AcDbDatabase> m_second = std::make_unique<AcDbDatabase>();
};

TEST_F(ExternalFunctions, TheModuleAnswersThroughItsEntryPoint) {
  EXPECT_EQ(Evaluate("(lispsettings)"), "\n(500 1 0 1 1 0 -1)");
  EXPECT_EQ(Evaluate("(LispSettings 1 2)"), "\n(500 1 0 1 1 0 -1)");
  EXPECT_EQ(Evaluate("(lispcode)"), "\n10");
  EXPECT_EQ(Evaluate("(type lispsettings)"), "\nEXRXSUBR");
  EXPECT_EQ(Evaluate("(mapcar 'lispcode '(1 2))"), "\n(10 10)");
}

TEST_F(ExternalFunctions, ArgumentsArriveWithTheHostsTypes) {
  struct Row {
    const char* name;
    const char* input;
    const char* printed;
  };
  static constexpr Row kRows[] = {
      {"no arguments", "(lisptypes)", "\nnil"},
      {"highest short", "(lisptypes 32767)", "\n(5003)"},
      {"lowest short", "(lisptypes -32768)", "\n(5003)"},
      {"above 16 bits", "(lisptypes 32768)", "\n(5010)"},
      {"below 16 bits", "(lisptypes -32769)", "\n(5010)"},
      {"32-bit edge", "(lisptypes 2147483647)", "\n(5010)"},
      {"real", "(lisptypes 250.9)", "\n(5001)"},
      {"string", "(lisptypes \"a\")", "\n(5005)"},
      {"T", "(lisptypes T)", "\n(5021)"},
      {"nil", "(lisptypes nil)", "\n(5019)"},
      {"list", "(lisptypes '(1 \"a\"))", "\n(5016 5003 5005 5017)"},
      {"nested list", "(lisptypes '(1 (2)))", "\n(5016 5003 5016 5003 5017 5017)"},
      {"dotted pair", "(lisptypes '(1 . 2))", "\n(5016 5003 5018 5003 5017)"},
      // Assumed: a list of two or three reals travels as a point.
      {"2D point", "(lisptypes '(1.0 2.0))", "\n(5002)"},
      {"3D point", "(lisptypes '(1.0 2.0 3.0))", "\n(5009)"},
      {"integers are no point", "(lisptypes '(1 2))", "\n(5016 5003 5003 5017)"},
      {"several", "(lisptypes 1 nil T)", "\n(5003 5019 5021)"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Evaluate(row.input), row.printed);
  }
}

TEST_F(ExternalFunctions, ValuesComeBackAsLisp) {
  struct Row {
    const char* name;
    const char* input;
    const char* printed;
  };
  static constexpr Row kRows[] = {
      {"echo of every kind", "(lispecho 1 70000 2.5 \"a\" T nil '(1 (2 \"b\") (3 . 4)) '(1.0 2.0))",
       "\n(1 70000 2.5 \"a\" T nil (1 (2 \"b\") (3 . 4)) (1.0 2.0))"},
      {"no value is nil", "(lispnothing)", "\nnil"},
      {"the blank value prints nothing", "(lispvoid)", ""},
      {"the last value counts", "(lisplast)", "\n\"last\""},
      {"a direct function runs instead of the message", "(lispdirect)", "\n\"direct\""},
      {"a failed function is an error", "(lispfail)", "\n; error: ADS request error"},
      {"an unbalanced chain is refused", "(lispbadlist)", "\n-5001"},
      {"the host is busy during the call", "(lispquiet)", "\nnil"},
      {"an argument with no result buffer", "(lispecho 'sym)", "\n; error: bad argument type: SYM"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Evaluate(row.input), row.printed);
  }
}

TEST_F(ExternalFunctions, EachDocumentHasItsOwnDefinitions) {
  EXPECT_EQ(standin::externalFunctionCount(), 11u);

  // A second document has none until its own kLoadDwgMsg.
  standin::setCurrentDatabase(m_second.get());
  EXPECT_EQ(Evaluate("(lispsettings)"), "\n; error: no function definition: LISPSETTINGS");
  OpenDocument(m_second.get());
  EXPECT_EQ(Evaluate("(lispcode)"), "\n10");
  EXPECT_EQ(standin::externalFunctionCount(), 22u);

  // Closing the first leaves the second's.
  CloseDocument(m_first.get());
  EXPECT_EQ(Evaluate("(lispsettings)"), "\n; error: no function definition: LISPSETTINGS");
  standin::setCurrentDatabase(m_second.get());
  EXPECT_EQ(Evaluate("(lispsettings)"), "\n(500 1 0 1 1 0 -1)");
  EXPECT_EQ(standin::externalFunctionCount(), 11u);
}

TEST_F(ExternalFunctions, ADrawingThatGoesTakesItsDefinitions) {
  // The module does not undefine them when the document closes.
  setenv("LISP_MODULE_UNDEF", "no", 1);
  OpenDocument(m_second.get());
  CloseDocument(m_second.get());
  standin::setCurrentDatabase(nullptr);
  m_second.reset();
  EXPECT_EQ(standin::externalFunctionCount(), 11u);
  // A new drawing, even one made in the same memory, is a new document.
  m_second = std::make_unique<AcDbDatabase>();
  standin::setCurrentDatabase(m_second.get());
  EXPECT_EQ(Evaluate("(lispsettings)"), "\n; error: no function definition: LISPSETTINGS");
}

TEST_F(ExternalFunctions, UnloadingTheModuleRemovesItsFunctions) {
  OpenDocument(m_second.get());
  ASSERT_TRUE(acrxUnloadModule(kModule));
  EXPECT_EQ(standin::externalFunctionCount(), 0u);
  EXPECT_EQ(Evaluate("(lispsettings)"), "\n; error: no function definition: LISPSETTINGS");
  standin::setCurrentDatabase(m_first.get());
  EXPECT_EQ(Evaluate("(lispsettings)"), "\n; error: no function definition: LISPSETTINGS");

  // Loaded again, it defines them again where it is told to.
  ASSERT_TRUE(acrxLoadModule(kModule, false));
  OpenDocument(m_first.get());
  EXPECT_EQ(Evaluate("(lispsettings)"), "\n(500 1 0 1 1 0 -1)");
  EXPECT_EQ(standin::externalFunctionCount(), 11u);
}

TEST_F(ExternalFunctions, ArxloadAndArxunloadGoThroughTheLinker) {
  const std::string path = kModule;
  const std::string file = path.substr(path.find_last_of('/') + 1);
  const std::string stem = file.substr(0, file.find_last_of('.'));

  EXPECT_EQ(Evaluate("(arxunload \"" + stem + "\")"), "\n\"" + stem + "\"");
  EXPECT_FALSE(acrxDynamicLinker->isModuleLoaded(kModule));
  EXPECT_EQ(Evaluate("(lispsettings)"), "\n; error: no function definition: LISPSETTINGS");

  EXPECT_EQ(Evaluate("(arxload \"" + path + "\")"), "\n\"" + path + "\"");
  EXPECT_TRUE(acrxDynamicLinker->isModuleLoaded(kModule));
  EXPECT_EQ(Evaluate("(arxunload \"" + file + "\")"), "\n\"" + file + "\"");

  // A locked module stays (the wording of the error is assumed).
  setenv("LISP_MODULE_LOCK", "keep", 1);
  EXPECT_EQ(Evaluate("(arxload \"" + path + "\")"), "\n\"" + path + "\"");
  EXPECT_EQ(Evaluate("(arxunload \"" + stem + "\")"), "\n; error: ARXUNLOAD failed: \"" + stem + "\"");
  EXPECT_EQ(Evaluate("(arxunload \"" + stem + "\" \"kept\")"), "\n\"kept\"");
  EXPECT_TRUE(acrxDynamicLinker->isModuleLoaded(kModule));
}

TEST(ExternalFunctionApi, RefusesCallsOutsideAModuleOrACall) {
  ads_point point = {1, 2, 3};
  ads_name name = {1, 2};
  EXPECT_EQ(acedDefun("orphan", 0), RTERROR);  // no module's entry point runs
  EXPECT_EQ(acedRegFunc(nullptr, 0), RTERROR);
  EXPECT_EQ(acedUndef("orphan", 0), RTERROR);
  EXPECT_EQ(acedGetFunCode(), RTERROR);
  EXPECT_EQ(acedGetArgs(), nullptr);
  EXPECT_EQ(acedRetInt(1), RTERROR);
  EXPECT_EQ(acedRetReal(1.0), RTERROR);
  EXPECT_EQ(acedRetStr("a"), RTERROR);
  EXPECT_EQ(acedRetPoint(point), RTERROR);
  EXPECT_EQ(acedRetName(name, RTENAME), RTERROR);
  EXPECT_EQ(acedRetT(), RTERROR);
  EXPECT_EQ(acedRetNil(), RTERROR);
  EXPECT_EQ(acedRetVoid(), RTERROR);
  EXPECT_EQ(acedRetList(nullptr), RTERROR);
  EXPECT_EQ(acedRetVal(nullptr), RTERROR);
  EXPECT_FALSE(standin::isExternalFunctionDefined("orphan"));
}

}  // namespace
