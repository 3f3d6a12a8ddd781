// The LISP COM bridge as a user at the command line drives it: automation
// objects created by ProgID or handed over by the host, their properties
// and methods late-bound, the conversions each way, variants, the host's
// messages for failed calls, and release.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "cad/db/database.h"
#include "cad/ed/command_line.h"
#include "cad/ed/command_processor.h"
#include "cad/ed/editor.h"
#include "cad/ed/lisp/lisp_host.h"
#include "com/com.h"
#include "fixtures/automation_server.h"
#include "win32/locale.h"
#include "win32/registry.h"

namespace {

struct Row {
  const char* name;
  const char* input;
  const char* printed;  // the command line's text after the evaluation
};

std::string guid_text(REFGUID guid) {
  OLECHAR text[CHARS_IN_GUID];
  StringFromGUID2(guid, text, CHARS_IN_GUID);
  return std::string(text, text + CHARS_IN_GUID - 1);
}

void set_default_value(const std::string& path, const std::string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS)
      << path;
  EXPECT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1)),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// A session with the test server registered in a profile of its own, COM
// entered, and an OLE font bound to the symbol FONT.
class LispCom : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "lisp-com-XXXXXX";
    m_profile = ::mkdtemp(pattern.data());
    ASSERT_EQ(standin::SetRegistryProfile(m_profile, standin::RegistryUser::kAdministrator), ERROR_SUCCESS);
    const std::string clsid = guid_text(CLSID_LispTestGadget);
    set_default_value("CLSID\\" + clsid + "\\InprocServer32", AUTOMATION_SERVER_PATH);
    set_default_value(std::string(kLispTestGadgetProgId) + "\\CLSID", clsid);
    const std::string meter = guid_text(CLSID_LispTestMeter);
    set_default_value("CLSID\\" + meter + "\\InprocServer32", AUTOMATION_SERVER_PATH);
    set_default_value(std::string(kLispTestMeterProgId) + "\\CLSID", meter);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));

    standin::resetLispSession();
    standin::clearCommandLine();
    standin::clearCommandInput();
    standin::setCurrentDatabase(m_db.get());

    FONTDESC desc = {sizeof(FONTDESC), const_cast<LPOLESTR>(u"Arial"), {}, 400, 0, FALSE, FALSE, FALSE};
    desc.cySize.int64 = 90000;
    ASSERT_EQ(OleCreateFontIndirect(&desc, IID_IFontDisp, m_font.put_void()), S_OK);
    ASSERT_TRUE(standin::setLispObject("font", m_font.get()));
  }
  void TearDown() override {
    // The session's objects go before COM frees their servers.
    standin::resetLispSession();
    m_font.reset();
    CoUninitialize();
    standin::SetUiLanguage(1033);
    standin::setCurrentDatabase(nullptr);
    standin::clearCommandInput();
    standin::clearCommandLine();
    std::error_code ec;
    std::filesystem::remove_all(m_profile, ec);
  }

  // What the command line shows after the input.
  static std::string Typed(const std::string& input) {
    standin::clearCommandLine();
    standin::evaluateLispInput(input);
    return standin::commandLineText();
  }

  // Each row after the setup inputs, in one session.
  static void ExpectPrinted(std::initializer_list<const char*> setup, const Row* rows, std::size_t count) {
    for (const char* input : setup) Typed(input);
    for (std::size_t i = 0; i < count; ++i) {
      SCOPED_TRACE(rows[i].name);
      EXPECT_EQ(Typed(rows[i].input), rows[i].printed);
    }
  }

  std::string FontName() {
    standin::ComPtr<IFont> font;
    EXPECT_EQ(m_font.As(IID_IFont, font), S_OK);
    standin::UniqueBstr name;
    EXPECT_EQ(font->get_Name(name.put()), S_OK);
    return standin::BstrToUtf8(name.get());
  }

  std::unique_ptr<AcDbDatabase> m_db = std::make_unique<AcDbDatabase>();
  standin::ComPtr<IFontDisp> m_font;
  std::string m_profile;
};

TEST_F(LispCom, FontPropertiesReadAndChangeThroughIDispatch) {
  static constexpr Row kRows[] = {
      {"string property", "(vlax-get-property font 'Name)", "\n\"Arial\""},
      {"name as a string, any case", "(vlax-get-property font \"nAmE\")", "\n\"Arial\""},
      // Currency, ten-thousandths of a point.
      {"size is a real", "(vlax-get-property font 'Size)", "\n9.0"},
      {"boolean false", "(vlax-get-property font 'Bold)", "\n:vlax-false"},
      {"a script tests it with eq", "(eq (vlax-get-property font 'Bold) :vlax-false)", "\nT"},
      {"short integer", "(vlax-get-property font 'Weight)", "\n400"},
      {"put returns nil", "(vlax-put-property font 'Bold :vlax-true)", "\nnil"},
      {"boolean true", "(vlax-get-property font 'Bold)", "\n:vlax-true"},
      {"T is true", "(progn (vlax-put-property font 'Italic T) (vlax-get-property font 'Italic))", "\n:vlax-true"},
      {"nil is false", "(progn (vlax-put-property font 'Italic nil) (vlax-get-property font 'Italic))",
       "\n:vlax-false"},
      {"integer put where currency is kept", "(progn (vlax-put-property font 'Size 12) (vlax-get-property font 'Size))",
       "\n12.0"},
      {"real put", "(progn (vlax-put-property font 'Size 10.5) (vlax-get-property font 'Size))", "\n10.5"},
      {"the value a property answers is an ordinary value", "(+ 1 (vlax-get-property font 'Weight))", "\n701"},
      {"refused value: the server's code", "(vlax-put-property font 'Size 0)",
       "\n; error: Automation Error. Invalid property value"},
      {"empty name refused", "(vlax-put-property font 'Name \"\")",
       "\n; error: Automation Error. The parameter is incorrect"},
      {"unknown property", "(vlax-get-property font 'Colour)",
       "\n; error: ActiveX Server returned the error: unknown name: COLOUR"},
      {"not an object", "(vlax-get-property 12 'Name)", "\n; error: bad argument type: VLA-OBJECT 12"},
      {"no name", "(vlax-get-property font 12)", "\n; error: bad argument type: (or stringp symbolp) 12"},
      {"too few arguments", "(vlax-put-property font 'Name)", "\n; error: too few arguments"},
      {"type", "(type font)", "\nVLA-OBJECT"},
  };
  ExpectPrinted({}, kRows, std::size(kRows));
  EXPECT_EQ(Typed("(vlax-put-property font 'Name \"Courier New\")"), "\nnil");
  EXPECT_EQ(FontName(), "Courier New");
}

TEST_F(LispCom, ObjectsPrintAsTheHostPrintsThem) {
  const std::regex object("\n#<VLA-OBJECT [0-9a-f]{8}>");
  EXPECT_TRUE(std::regex_match(Typed("font"), object)) << Typed("font");
  EXPECT_TRUE(std::regex_match(Typed("(vlax-create-object \"LispTest.Gadget\")"), object));
  EXPECT_EQ(Typed("(vl-load-com)"), "\nnil");
}

TEST_F(LispCom, CreateObjectByProgIdOrNilWhenTheClassIsNotThere) {
  set_default_value("LispTest.Unserved\\CLSID", "{7E2B00FF-51C4-4A09-8D3E-216F904A11FF}");
  set_default_value("CLSID\\{7E2B00FF-51C4-4A09-8D3E-216F904A11FF}\\InprocServer32", "/nonexistent/server.so");
  static constexpr Row kRows[] = {
      {"registered", "(type (vlax-create-object \"LispTest.Gadget\"))", "\nVLA-OBJECT"},
      {"ProgIDs ignore case", "(type (vlax-create-object \"lisptest.gadget\"))", "\nVLA-OBJECT"},
      {"get-or-create makes one too", "(type (vlax-get-or-create-object \"LispTest.Gadget\"))", "\nVLA-OBJECT"},
      {"not registered", "(vlax-create-object \"LispTest.Missing\")", "\nnil"},
      {"empty ProgID", "(vlax-create-object \"\")", "\nnil"},
      {"server module missing", "(vlax-create-object \"LispTest.Unserved\")", "\nnil"},
      {"not a string", "(vlax-create-object 'LispTest)", "\n; error: bad argument type: stringp LISPTEST"},
      {"each call a new object",
       "(progn (setq a (vlax-create-object \"LispTest.Gadget\")) (vlax-put-property a 'Count 5)"
       " (vlax-get-property (vlax-create-object \"LispTest.Gadget\") 'Count))",
       "\n0"},
  };
  ExpectPrinted({}, kRows, std::size(kRows));
}

TEST_F(LispCom, ArgumentsReachTheServerAsTheHostConvertsThem) {
  // TypeOf answers the VARTYPE its argument arrived as.
  static constexpr Row kRows[] = {
      {"integer is VT_I4", "(vlax-invoke-method g 'TypeOf 5)", "\n3"},
      {"real is VT_R8", "(vlax-invoke-method g 'TypeOf 2.5)", "\n5"},
      {"string is VT_BSTR", "(vlax-invoke-method g 'TypeOf \"s\")", "\n8"},
      {"T is VT_BOOL", "(vlax-invoke-method g 'TypeOf T)", "\n11"},
      {"nil is VT_BOOL", "(vlax-invoke-method g 'TypeOf nil)", "\n11"},
      {":vlax-false is VT_BOOL", "(vlax-invoke-method g 'TypeOf :vlax-false)", "\n11"},
      {":vlax-null is VT_NULL", "(vlax-invoke-method g 'TypeOf :vlax-null)", "\n1"},
      {"object is VT_DISPATCH", "(vlax-invoke-method g 'TypeOf g)", "\n9"},
      {"variant keeps its type", "(vlax-invoke-method g 'TypeOf (vlax-make-variant 5 vlax-vbInteger))", "\n2"},
      {"empty variant", "(vlax-invoke-method g 'TypeOf (vlax-make-variant))", "\n0"},
      // Echo hands its argument back: the way back from each type.
      {"integer back", "(vlax-invoke-method g 'Echo -70000)", "\n-70000"},
      {"short back", "(vlax-invoke-method g 'Echo (vlax-make-variant 7 vlax-vbInteger))", "\n7"},
      {"real back", "(vlax-invoke-method g 'Echo 2.5)", "\n2.5"},
      {"single back", "(vlax-invoke-method g 'Echo (vlax-make-variant 1.5 vlax-vbSingle))", "\n1.5"},
      {"string back", "(vlax-invoke-method g 'Echo \"a \\\"b\\\"\")", "\n\"a \\\"b\\\"\""},
      {"empty string back", "(vlax-invoke-method g 'Echo \"\")", "\n\"\""},
      {"true back", "(vlax-invoke-method g 'Echo T)", "\n:vlax-true"},
      {"false back", "(vlax-invoke-method g 'Echo nil)", "\n:vlax-false"},
      {"null back is nil", "(vlax-invoke-method g 'Echo :vlax-null)", "\nnil"},
      {"empty back is nil", "(vlax-invoke-method g 'Echo (vlax-make-variant))", "\nnil"},
      {"object back is the same object", "(vlax-get-property (vlax-invoke-method g 'Echo g) 'Serial)", "\n7"},
      {"list has no VARIANT form", "(vlax-invoke-method g 'Echo '(1 2))",
       "\n; error: lisp value has no coercion to VARIANT with this type: (1 2)"},
      {"function has no VARIANT form", "(vlax-invoke-method g 'Echo car)",
       "\n; error: lisp value has no coercion to VARIANT with this type: #<SUBR @"},
      {"other symbols have no VARIANT form", "(vlax-invoke-method g 'Echo 'abc)",
       "\n; error: lisp value has no coercion to VARIANT with this type: ABC"},
  };
  Typed("(setq g (vlax-create-object \"LispTest.Gadget\"))");
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const std::string printed = Typed(row.input);
    // A function prints with its address.
    EXPECT_EQ(printed.substr(0, std::string(row.printed).size()), row.printed);
    if (std::string(row.printed).find('@') == std::string::npos) {
      EXPECT_EQ(printed, row.printed);
    }
  }
}

TEST_F(LispCom, StringsCrossInTheHostsCodePage) {
  struct CodePageRow {
    const char* name;
    LANGID language;
    const char* ansi;  // the name in the language's ANSI code page
    const char* utf8;  // as the server holds it
  };
  static constexpr CodePageRow kRows[] = {
      {"1252", 1033, "Caf\xe9", "Caf\xc3\xa9"},
      {"936, double-byte", 2052, "\xcb\xce\xcc\xe5", "\xe5\xae\x8b\xe4\xbd\x93"},
  };
  for (const CodePageRow& row : kRows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(standin::SetUiLanguage(row.language));
    EXPECT_EQ(Typed(std::string("(vlax-put-property font 'Name \"") + row.ansi + "\")"), "\nnil");
    EXPECT_EQ(FontName(), row.utf8);
    EXPECT_EQ(Typed("(vlax-get-property font 'Name)"), std::string("\n\"") + row.ansi + "\"");
  }
}

TEST_F(LispCom, PropertiesOfAServerReadWriteAndRefuse) {
  static constexpr Row kRows[] = {
      {"long", "(progn (vlax-put-property g 'Count 12) (vlax-get-property g 'Count))", "\n12"},
      {"server converts a string", "(progn (vlax-put-property g 'Count \"34\") (vlax-get-property g 'Count))",
       "\n34"},
      {"value that does not convert", "(vlax-put-property g 'Count \"many\")",
       "\n; error: ActiveX Server returned an error: Type mismatch"},
      {"refused put leaves the value", "(vlax-get-property g 'Count)", "\n34"},
      {"string", "(progn (vlax-put-property g 'Label \"north\") (vlax-get-property g 'Label))", "\n\"north\""},
      {"string never set is empty", "(vlax-get-property (vlax-create-object \"LispTest.Gadget\") 'Label)", "\nnil"},
      {"double", "(progn (vlax-put-property g 'Ratio 0.25) (vlax-get-property g 'Ratio))", "\n0.25"},
      {"boolean", "(progn (vlax-put-property g 'Ready T) (vlax-get-property g 'Ready))", "\n:vlax-true"},
      {"read-only short", "(vlax-get-property g 'Serial)", "\n7"},
      {"read-only refuses a put", "(vlax-put-property g 'Serial 8)",
       "\n; error: ActiveX Server returned an error: Member not found"},
      {"object property never set", "(vlax-get-property g 'Partner)", "\nnil"},
      {"object property",
       "(progn (setq h (vlax-create-object \"LispTest.Gadget\")) (vlax-put-property h 'Count 99)"
       " (vlax-put-property g 'Partner h) (vlax-get-property (vlax-get-property g 'Partner) 'Count))",
       "\n99"},
      {"a method is no property", "(vlax-get-property g 'Add)",
       "\n; error: ActiveX Server returned an error: Member not found"},
      {"property available", "(vlax-property-available-p g 'Count)", "\nT"},
      {"writable", "(vlax-property-available-p g 'Count T)", "\nT"},
      {"read-only is available", "(vlax-property-available-p g \"Serial\")", "\nT"},
      {"read-only is not writable", "(vlax-property-available-p g 'Serial T)", "\nnil"},
      {"a method is no available property", "(vlax-property-available-p g 'Add)", "\nnil"},
      {"unknown is no available property", "(vlax-property-available-p g 'Nothing)", "\nnil"},
      {"font's properties are writable", "(vlax-property-available-p font 'Name T)", "\nT"},
      {"method applicable", "(vlax-method-applicable-p g 'Add)", "\nT"},
      {"a property is no method", "(vlax-method-applicable-p g 'Count)", "\nnil"},
      {"unknown is no method", "(vlax-method-applicable-p g 'Nothing)", "\nnil"},
      {"asking leaves the value", "(vlax-get-property g 'Count)", "\n34"},
  };
  ExpectPrinted({"(setq g (vlax-create-object \"LispTest.Gadget\"))"}, kRows, std::size(kRows));
}

TEST_F(LispCom, TypeInformationNamesTheInterfaceAndTellsWhatAMemberIsWithoutCallingIt) {
  Typed("(setq m (vlax-create-object \"LispTest.Meter\"))");
  EXPECT_TRUE(std::regex_match(Typed("m"), std::regex("\n#<VLA-OBJECT IMeter [0-9a-f]{8}>"))) << Typed("m");
  EXPECT_TRUE(std::regex_match(Typed("(vlax-make-variant m)"),
                               std::regex("\n#<variant 9 #<VLA-OBJECT IMeter [0-9a-f]{8}>>")))
      << Typed("(vlax-make-variant m)");
  static constexpr Row kRows[] = {
      {"put", "(vlax-put-property m 'Reading 5)", "\nnil"},
      {"method", "(vlax-method-applicable-p m 'Reset)", "\nT"},
      {"a method is no property", "(vlax-property-available-p m 'Reset)", "\nnil"},
      {"writable property", "(vlax-property-available-p m 'Reading T)", "\nT"},
      {"read-only property", "(vlax-property-available-p m 'Serial)", "\nT"},
      {"read-only is not writable", "(vlax-property-available-p m 'Serial T)", "\nnil"},
      {"a property is no method", "(vlax-method-applicable-p m 'Reading)", "\nnil"},
      {"unknown", "(vlax-method-applicable-p m 'Rewind)", "\nnil"},
      // A late-bound probe would take it for a method: it answers no get.
      {"write-only is no method", "(vlax-method-applicable-p m 'Target)", "\nnil"},
      {"write-only is no available property", "(vlax-property-available-p m 'Target)", "\nnil"},
      {"asking called nothing", "(list (vlax-get-property m 'Resets) (vlax-get-property m 'Reading))", "\n(0 5)"},
      {"the method", "(vlax-invoke-method m 'Reset)", "\n5"},
      {"it ran once", "(list (vlax-get-property m 'Resets) (vlax-get-property m 'Reading))", "\n(1 0)"},
      {"short", "(vlax-get-property m 'Serial)", "\n3"},
      {"read-only refuses a put", "(vlax-put-property m 'Serial 1)",
       "\n; error: ActiveX Server returned an error: Member not found"},
      {"too many arguments", "(vlax-invoke-method m 'Reset 1)",
       "\n; error: ActiveX Server returned an error: Invalid number of parameters"},
      {"value of the wrong type", "(vlax-put-property m 'Reading \"many\")",
       "\n; error: ActiveX Server returned an error: Type mismatch"},
      // What a member declares as VARIANT stays one; the rest are values.
      {"property declared VARIANT", "(progn (vlax-put-property m 'Reading 8) (vlax-get-property m 'Boxed))",
       "\n#<variant 3 8>"},
      {"method declared VARIANT", "(vlax-invoke-method m 'Box \"lid\")", "\n#<variant 8 lid>"},
      {"its value", "(vlax-variant-value (vlax-invoke-method m 'Box \"lid\"))", "\n\"lid\""},
      {"a long stays a value", "(vlax-get-property m 'Reading)", "\n8"},
  };
  ExpectPrinted({}, kRows, std::size(kRows));
}

TEST_F(LispCom, MethodsAnswerOrFailWithTheServersDescription) {
  static constexpr Row kRows[] = {
      {"arguments in order", "(vlax-invoke-method g 'Add 2 3)", "\n5"},
      {"method name as a string", "(vlax-invoke-method g \"add\" 40 2)", "\n42"},
      {"too few for the server", "(vlax-invoke-method g 'Add 2)",
       "\n; error: ActiveX Server returned an error: Invalid number of parameters"},
      {"argument the server refuses", "(vlax-invoke-method g 'Add 2 \"two\")",
       "\n; error: ActiveX Server returned an error: Type mismatch"},
      {"exception with a description", "(vlax-invoke-method g 'Fail \"Gadget is tired\")",
       "\n; error: Automation Error. Gadget is tired"},
      {"exception without one", "(vlax-invoke-method g 'Fail \"\")",
       "\n; error: Automation Error. Description was not provided."},
      {"failure without an exception", "(vlax-invoke-method g 'Refuse)",
       "\n; error: Automation Error. Unspecified error"},
      {"unknown method", "(vlax-invoke-method g 'Explode)",
       "\n; error: ActiveX Server returned the error: unknown name: EXPLODE"},
      {"a property is no method", "(vlax-invoke-method g 'Count)",
       "\n; error: ActiveX Server returned an error: Member not found"},
      {"a method returning an object", "(vlax-get-property (vlax-invoke-method g 'Spawn) 'Serial)", "\n7"},
      {"an error ends the expression", "(progn (vlax-invoke-method g 'Refuse) (setq after 1))",
       "\n; error: Automation Error. Unspecified error"},
      {"nothing after it ran", "after", "\nnil"},
  };
  ExpectPrinted({"(setq g (vlax-create-object \"LispTest.Gadget\"))"}, kRows, std::size(kRows));
}

TEST_F(LispCom, CatchAllApplyTurnsAnErrorIntoAValue) {
  static constexpr Row kRows[] = {
      {"caught", "(setq e (vl-catch-all-apply 'vlax-invoke-method (list g 'Fail \"Jammed\")))",
       "\n#<%catch-all-apply-error%>"},
      {"is an error", "(vl-catch-all-error-p e)", "\nT"},
      {"its message", "(vl-catch-all-error-message e)", "\n\"Automation Error. Jammed\""},
      {"its type", "(type e)", "\nVL-CATCH-ALL-APPLY-ERROR"},
      {"a value passes", "(vl-catch-all-apply 'vlax-invoke-method (list g 'Add 1 2))", "\n3"},
      {"a value is no error", "(vl-catch-all-error-p 3)", "\nnil"},
      {"a lambda", "(vl-catch-all-error-message (vl-catch-all-apply '(lambda (x) (car x)) '(1)))",
       "\n\"bad argument type: consp 1\""},
      {"message of no error", "(vl-catch-all-error-message 3)",
       "\n; error: bad argument type: vl-catch-all-apply-error-p 3"},
      {"evaluation goes on after a caught error",
       "(progn (vl-catch-all-apply 'vlax-invoke-method (list g 'Refuse)) (setq after 1))", "\n1"},
  };
  ExpectPrinted({"(setq g (vlax-create-object \"LispTest.Gadget\"))"}, kRows, std::size(kRows));
}

TEST_F(LispCom, ReleaseDropsTheObjectForEveryReference) {
  // Alive counts the server's live gadgets.
  static constexpr Row kRows[] = {
      {"two alive", "(progn (setq b (vlax-invoke-method a 'Spawn)) (setq b2 b) (vlax-get-property a 'Alive))",
       "\n2"},
      {"not released", "(vlax-object-released-p b)", "\nnil"},
      {"release gives the count left", "(vlax-release-object b)", "\n0"},
      {"released", "(vlax-object-released-p b)", "\nT"},
      {"every copy is released", "(vlax-object-released-p b2)", "\nT"},
      {"gone from the server", "(vlax-get-property a 'Alive)", "\n1"},
      {"others stay", "(vlax-object-released-p a)", "\nnil"},
      {"a released object refuses calls", "(vlax-get-property b 'Count)",
       "\n; error: Automation Error. Object was released"},
      {"and cannot be passed", "(vlax-invoke-method a 'Echo b)", "\n; error: Automation Error. Object was released"},
      {"a second release does nothing", "(vlax-release-object b2)", "\nnil"},
      {"still prints", "(type b)", "\nVLA-OBJECT"},
      {"the last LISP reference releases",
       "(progn (setq c (vlax-invoke-method a 'Spawn)) (setq c nil) (vlax-get-property a 'Alive))", "\n1"},
      {"a value nothing holds", "(type (vlax-invoke-method a 'Spawn))", "\nVLA-OBJECT"},
      {"goes with its expression", "(vlax-get-property a 'Alive)", "\n1"},
      {"the server's reference keeps an object",
       "(progn (vlax-put-property a 'Partner (vlax-invoke-method a 'Spawn)) (vlax-get-property a 'Alive))", "\n2"},
      {"released-p of no object", "(vlax-object-released-p nil)", "\n; error: bad argument type: VLA-OBJECT nil"},
  };
  ExpectPrinted({"(setq a (vlax-create-object \"LispTest.Gadget\"))"}, kRows, std::size(kRows));
}

TEST_F(LispCom, VariantsKeepTheirTypeAndGiveTheirValue) {
  static constexpr Row kRows[] = {
      {"empty", "(vlax-make-variant)", "\n#<variant 0 >"},
      {"nil is empty", "(vlax-make-variant nil)", "\n#<variant 0 >"},
      {"integer is long", "(vlax-make-variant 5)", "\n#<variant 3 5>"},
      {"integer as short", "(vlax-make-variant 5 vlax-vbInteger)", "\n#<variant 2 5>"},
      {"real", "(vlax-make-variant 2.5)", "\n#<variant 5 2.5>"},
      {"real as long rounds", "(vlax-make-variant 2.5 vlax-vbLong)", "\n#<variant 3 2>"},
      {"string", "(vlax-make-variant \"abc\")", "\n#<variant 8 abc>"},
      {"string as double", "(vlax-make-variant \"1.5\" vlax-vbDouble)", "\n#<variant 5 1.5>"},
      {"boolean", "(vlax-make-variant :vlax-true)", "\n#<variant 11 :vlax-true>"},
      {"integer as boolean", "(vlax-make-variant 0 vlax-vbBoolean)", "\n#<variant 11 :vlax-false>"},
      {"null", "(vlax-make-variant :vlax-null)", "\n#<variant 1 >"},
      {"no such conversion", "(vlax-make-variant \"abc\" vlax-vbLong)",
       "\n; error: lisp value has no coercion to VARIANT with this type: \"abc\""},
      {"beyond a short", "(vlax-make-variant 40000 vlax-vbInteger)",
       "\n; error: lisp value has no coercion to VARIANT with this type: 40000"},
      {"arrays are not provided", "(vlax-make-variant 1 vlax-vbArray)",
       "\n; error: lisp value has no coercion to VARIANT with this type: 1"},
      {"type", "(vlax-variant-type (vlax-make-variant \"abc\"))", "\n8"},
      {"value", "(vlax-variant-value (vlax-make-variant 5 vlax-vbInteger))", "\n5"},
      {"string value", "(vlax-variant-value (vlax-make-variant \"abc\"))", "\n\"abc\""},
      {"boolean value", "(vlax-variant-value (vlax-make-variant T))", "\n:vlax-true"},
      {"change type", "(vlax-variant-change-type (vlax-make-variant \"12\") vlax-vbLong)", "\n#<variant 3 12>"},
      {"change that fails is nil", "(vlax-variant-change-type (vlax-make-variant \"x\") vlax-vbLong)", "\nnil"},
      {"value of no variant", "(vlax-variant-value 5)", "\n; error: bad argument type: variantp 5"},
      {"type of no variant", "(vlax-variant-type \"5\")", "\n; error: bad argument type: variantp \"5\""},
      {"lisp type", "(type (vlax-make-variant))", "\nVARIANT"},
      {"type constants", "(list vlax-vbEmpty vlax-vbNull vlax-vbInteger vlax-vbLong vlax-vbSingle vlax-vbDouble"
                         " vlax-vbString vlax-vbObject vlax-vbBoolean vlax-vbArray)",
       "\n(0 1 2 3 4 5 8 9 11 8192)"},
      {"keywords evaluate to themselves", "(list :vlax-true :vlax-false :vlax-null)",
       "\n(:vlax-true :vlax-false :vlax-null)"},
      {"keywords are constants", "(setq :vlax-true nil)", "\n; error: attempt to set a constant: :VLAX-TRUE"},
  };
  ExpectPrinted({}, kRows, std::size(kRows));
}

}  // namespace
