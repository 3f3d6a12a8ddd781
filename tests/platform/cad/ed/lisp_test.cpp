// AutoLISP typed at the command line: what each expression prints, the
// host's error messages, and the functions that reach the host.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cad/db/database.h"
#include "cad/ed/command_line.h"
#include "cad/ed/command_processor.h"
#include "cad/ed/editor.h"
#include "cad/ed/lisp/lisp_host.h"
#include "cad/ed/system_variables.h"

namespace {

struct Row {
  const char* name;
  const char* inputs[4];  // typed one after the other
  const char* printed;    // the command line's text after the evaluation
};

class Lisp : public ::testing::Test {
 protected:
  void SetUp() override {
    standin::resetLispSession();
    standin::clearCommandLine();
    standin::clearCommandInput();
    standin::setCurrentDatabase(m_db.get());
  }
  void TearDown() override {
    standin::setCurrentDatabase(nullptr);
    standin::clearCommandInput();
    standin::clearCommandLine();
    standin::resetSessionVariables();
    standin::resetLispSession();
  }

  // Each row in a fresh session and a new drawing.
  void ExpectPrinted(const Row* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const Row& row = rows[i];
      SCOPED_TRACE(row.name);
      m_db = std::make_unique<AcDbDatabase>();
      standin::setCurrentDatabase(m_db.get());
      standin::resetLispSession();
      standin::clearCommandLine();
      for (const char* input : row.inputs)
        if (input != nullptr) standin::evaluateLispInput(input);
      EXPECT_EQ(standin::commandLineText(), row.printed);
    }
  }

  std::unique_ptr<AcDbDatabase> m_db = std::make_unique<AcDbDatabase>();
};

TEST_F(Lisp, ReadsNumbersStringsSymbolsAndListsAsTheHostPrintsThem) {
  static constexpr Row kRows[] = {
      {"integer", {"42"}, "\n42"},
      {"negative integer", {"-7"}, "\n-7"},
      {"32-bit edge", {"2147483647"}, "\n2147483647"},
      {"lowest integer", {"-2147483648"}, "\n-2147483648"},
      {"beyond 32 bits is real", {"2147483648"}, "\n2.14748e+009"},
      {"below 32 bits is real", {"-2147483649"}, "\n-2.14748e+009"},
      {"real with six digits", {"3.14159265"}, "\n3.14159"},
      {"real shows its point", {"2."}, "\n2.0"},
      {"real exponent", {"1.5e3"}, "\n1500.0"},
      {"large real", {"1e7"}, "\n1.0e+007"},
      {"small real", {"0.0001234"}, "\n0.0001234"},
      {"pi", {"pi"}, "\n3.14159"},
      {"string", {"\"abc\""}, "\n\"abc\""},
      {"string escapes printed back", {"\"a\\\"b\\\\c\\nd\\te\""}, "\n\"a\\\"b\\\\c\\nd\\te\""},
      {"octal escape", {"\"\\101\\102\""}, "\n\"AB\""},
      {"escape character", {"\"\\e\""}, "\n\"\\e\""},
      {"other escaped characters stand for themselves", {"\"\\q\""}, "\n\"q\""},
      {"symbols in capitals", {"'abc"}, "\nABC"},
      {"quote form", {"(quote (a b))"}, "\n(A B)"},
      {"quoted quote", {"''a"}, "\n(QUOTE A)"},
      {"dotted pair", {"'(1 . 2)"}, "\n(1 . 2)"},
      {"nested list with dotted tail", {"'(1 (2 \"x\") . 3)"}, "\n(1 (2 \"x\") . 3)"},
      {"dot before a list is no dot", {"'(1 . (2 3))"}, "\n(1 2 3)"},
      {"nil and T", {"(list nil T 'nil)"}, "\n(nil T nil)"},
      {"empty list is nil", {"'()"}, "\nnil"},
      {"line comment", {"(+ 1 ; one\n 2)"}, "\n3"},
      {"block comment", {"(+ 1 ;| two\nlines |; 2)"}, "\n3"},
      {"several expressions", {"(setq a 1) (+ a 1)"}, "\n1\n2"},
      {"bang shows a symbol", {"(setq Abc 5)", "!abc"}, "\n5\n5"},
      {"bang of an unbound symbol", {"!nothing"}, "\nnil"},
      {"symbols ignore case", {"(SetQ mixedCase 3)", "(+ MIXEDcase 1)"}, "\n3\n4"},
  };
  ExpectPrinted(kRows, std::size(kRows));
}

TEST_F(Lisp, EvaluatesFormsAndUserFunctions) {
  static constexpr Row kRows[] = {
      {"progn", {"(progn 1 2 3)"}, "\n3"},
      {"setq pairs", {"(setq a 1 b (+ a 1))"}, "\n2"},
      {"if then", {"(if T 1 2)"}, "\n1"},
      {"if else", {"(if nil 1 2)"}, "\n2"},
      {"if without else", {"(if nil 1)"}, "\nnil"},
      {"cond", {"(cond ((= 1 2) \"a\") ((= 1 1) \"b\") (T \"c\"))"}, "\n\"b\""},
      {"cond clause without body", {"(cond (nil 1) (5))"}, "\n5"},
      {"cond with no match", {"(cond (nil 1))"}, "\nnil"},
      {"while", {"(setq i 0 n 0)", "(while (< i 5) (setq n (+ n i) i (1+ i)))", "n"}, "\n0\n5\n10"},
      {"repeat", {"(setq s \"\")", "(repeat 3 (setq s (strcat s \"ab\")))"}, "\n\"\"\n\"ababab\""},
      {"repeat zero times", {"(repeat 0 1)"}, "\nnil"},
      {"defun returns its name", {"(defun sq (x) (* x x))", "(sq 5)"}, "\nSQ\n25"},
      {"defun with no parameters", {"(defun one () 1)", "(one)"}, "\nONE\n1"},
      {"locals keep outer values", {"(setq y 1)", "(defun f (/ y) (setq y 2))", "(f)", "y"}, "\n1\nF\n2\n1"},
      {"parameters bind dynamically", {"(defun g () z)", "(defun h (z) (g))", "(h 7)", "z"}, "\nG\nH\n7\nnil"},
      {"recursion", {"(defun fact (n) (if (< n 2) 1 (* n (fact (1- n)))))", "(fact 10)"}, "\nFACT\n3628800"},
      {"lambda called at once", {"((lambda (x) (* x 2)) 21)"}, "\n42"},
      {"mapcar", {"(mapcar '1+ '(1 2 3))"}, "\n(2 3 4)"},
      {"mapcar with lambda over two lists", {"(mapcar '(lambda (a b) (+ a b)) '(1 2) '(10 20 30))"}, "\n(11 22)"},
      {"apply", {"(apply '+ '(1 2 3))"}, "\n6"},
      {"foreach", {"(setq t2 0)", "(foreach x '(1 2 3) (setq t2 (+ t2 x)))"}, "\n0\n6"},
      {"and", {"(and 1 nil)"}, "\nnil"},
      {"or", {"(or nil 2)"}, "\nT"},
      {"user function prints as USUBR", {"(defun k () 1)", "(type k)"}, "\nK\nUSUBR"},
  };
  ExpectPrinted(kRows, std::size(kRows));
}

TEST_F(Lisp, ArithmeticAndComparisons) {
  static constexpr Row kRows[] = {
      {"sum", {"(+ 1 2 3)"}, "\n6"},
      {"real contaminates", {"(+ 1 2.0)"}, "\n3.0"},
      {"no arguments", {"(+)"}, "\n0"},
      {"negation", {"(- 5)"}, "\n-5"},
      {"difference", {"(- 10 1 2)"}, "\n7"},
      {"product", {"(* 2 3 4)"}, "\n24"},
      {"integer division truncates", {"(/ 7 2)"}, "\n3"},
      {"toward zero", {"(/ -7 2)"}, "\n-3"},
      {"real division", {"(/ 1.0 3)"}, "\n0.333333"},
      {"remainder", {"(rem -7 2)"}, "\n-1"},
      {"real remainder", {"(rem 7.5 2)"}, "\n1.5"},
      {"overflow wraps", {"(+ 2147483647 1)"}, "\n-2147483648"},
      {"product wraps", {"(* 65536 65536)"}, "\n0"},
      {"lowest divided by -1 wraps", {"(/ -2147483648 -1)"}, "\n-2147483648"},
      {"1+ and 1-", {"(list (1+ 5) (1- 5.5))"}, "\n(6 4.5)"},
      {"abs", {"(abs -5)"}, "\n5"},
      {"min", {"(min 3 1 2)"}, "\n1"},
      {"max with a real", {"(max 1 2 0.5)"}, "\n2.0"},
      {"fix and float", {"(list (fix 2.7) (fix -2.7) (float 3))"}, "\n(2 -2 3.0)"},
      {"equal numbers of both kinds", {"(= 1 1.0)"}, "\nT"},
      {"not equal", {"(/= 1 2)"}, "\nT"},
      {"ascending", {"(< 1 2 3)"}, "\nT"},
      {"not ascending", {"(< 1 3 2)"}, "\nnil"},
      {"greater or equal", {"(>= 3 3 1)"}, "\nT"},
      {"less or equal", {"(<= 2 1)"}, "\nnil"},
      {"strings compare", {"(list (= \"a\" \"a\") (< \"a\" \"b\") (> \"a\" \"b\"))"}, "\n(T T nil)"},
      {"other values compare as objects", {"(list (= 'a 'a) (= '(1) '(1)))"}, "\n(T nil)"},
      {"zerop and minusp", {"(list (zerop 0.0) (minusp -1))"}, "\n(T T)"},
  };
  ExpectPrinted(kRows, std::size(kRows));
}

TEST_F(Lisp, ListsAndPredicates) {
  static constexpr Row kRows[] = {
      {"list", {"(list 1 \"a\" 'b)"}, "\n(1 \"a\" B)"},
      {"cons onto a list", {"(cons 1 '(2))"}, "\n(1 2)"},
      {"cons makes a pair", {"(cons 1 2)"}, "\n(1 . 2)"},
      {"car and cdr", {"(list (car '(1 2)) (cdr '(1 2)))"}, "\n(1 (2))"},
      {"car of nil", {"(car nil)"}, "\nnil"},
      {"cadr caddr", {"(list (cadr '(1 2 3)) (caddr '(1 2 3)))"}, "\n(2 3)"},
      {"caar cdar", {"(list (caar '((1 2))) (cdar '((1 2))))"}, "\n(1 (2))"},
      {"nth", {"(nth 1 '(a b c))"}, "\nB"},
      {"nth beyond the end", {"(nth 5 '(a))"}, "\nnil"},
      {"length", {"(length '(1 2 3))"}, "\n3"},
      {"length of nil", {"(length nil)"}, "\n0"},
      {"append", {"(append '(1) '(2 3) nil '(4))"}, "\n(1 2 3 4)"},
      {"reverse", {"(reverse '(1 2 3))"}, "\n(3 2 1)"},
      {"assoc", {"(assoc 2 '((1 . \"a\") (2 . \"b\")))"}, "\n(2 . \"b\")"},
      {"assoc compares with equal", {"(assoc '(k) '(((k) . 1)))"}, "\n((K) . 1)"},
      {"member", {"(member 3 '(1 2 3 4))"}, "\n(3 4)"},
      {"member not found", {"(member 9 '(1 2))"}, "\nnil"},
      {"last", {"(last '(1 2 3))"}, "\n3"},
      {"types", {"(mapcar 'type (list 1 1.0 \"a\" 'a '(1) car))"}, "\n(INT REAL STR SYM LIST SUBR)"},
      {"type of nil", {"(type nil)"}, "\nnil"},
      {"atom", {"(list (atom 'a) (atom '(1)) (atom nil))"}, "\n(T nil T)"},
      {"listp", {"(list (listp nil) (listp '(1)) (listp 1))"}, "\n(T T nil)"},
      {"numberp", {"(list (numberp 1.5) (numberp \"1\"))"}, "\n(T nil)"},
      {"not and null", {"(list (not nil) (null 1))"}, "\n(T nil)"},
      {"eq", {"(list (eq 'a 'a) (eq '(1) '(1)) (eq 1 1))"}, "\n(T nil T)"},
      {"eq on the same list", {"(setq l '(1))", "(eq l l)"}, "\n(1)\nT"},
      {"equal", {"(equal '(1 (2 \"x\")) '(1 (2 \"x\")))"}, "\nT"},
      {"equal with fuzz", {"(list (equal 1.0 1.05 0.1) (equal 1.0 1.5 0.1))"}, "\n(T nil)"},
  };
  ExpectPrinted(kRows, std::size(kRows));
}

TEST_F(Lisp, StringsAndPrinting) {
  static constexpr Row kRows[] = {
      {"strcat", {"(strcat \"a\" \"bc\" \"\")"}, "\n\"abc\""},
      {"strcat of nothing", {"(strcat)"}, "\n\"\""},
      {"strlen of several", {"(strlen \"abc\" \"de\")"}, "\n5"},
      {"substr", {"(substr \"Hello\" 2 3)"}, "\n\"ell\""},
      {"substr to the end", {"(substr \"Hello\" 4)"}, "\n\"lo\""},
      {"substr beyond the end", {"(substr \"Hello\" 9)"}, "\n\"\""},
      {"strcase", {"(list (strcase \"aBc\") (strcase \"aBc\" T))"}, "\n(\"ABC\" \"abc\")"},
      {"itoa", {"(itoa -12)"}, "\n\"-12\""},
      {"atoi", {"(list (atoi \"  42abc\") (atoi \"x\") (atoi \"-7\"))"}, "\n(42 0 -7)"},
      {"atoi holds at the limit", {"(atoi \"99999999999\")"}, "\n2147483647"},
      {"atof", {"(list (atof \"2.5e1x\") (atof \"abc\") (atof \".5\"))"}, "\n(25.0 0.0 0.5)"},
      {"princ writes the text as it is", {"(princ \"hi\\n\")"}, "hi\n\n\"hi\\n\""},
      {"prin1 writes it quoted", {"(prin1 \"hi\")"}, "\"hi\"\n\"hi\""},
      {"print adds a line and a space", {"(print 1)"}, "\n1 \n1"},
      {"princ alone prints nothing", {"(princ)"}, ""},
      {"the idiom for a quiet end", {"(defun c:hello () (princ \"Hello\") (princ))", "(c:hello)"}, "\nC:HELLOHello"},
      {"princ of a list", {"(princ '(1 \"a\"))"}, "(1 a)\n(1 \"a\")"},
  };
  ExpectPrinted(kRows, std::size(kRows));
}

TEST_F(Lisp, ErrorsUseTheHostsMessagesAndEndTheEvaluation) {
  static constexpr Row kRows[] = {
      {"unknown function", {"(foo 1)"}, "\n; error: no function definition: FOO"},
      {"number expected", {"(+ 1 \"a\")"}, "\n; error: bad argument type: numberp: \"a\""},
      {"string expected", {"(strcat 1)"}, "\n; error: bad argument type: stringp 1"},
      {"list expected", {"(car 1)"}, "\n; error: bad argument type: consp 1"},
      {"integer expected", {"(itoa 1.5)"}, "\n; error: bad argument type: fixnump: 1.5"},
      {"symbol expected", {"(setq 1 2)"}, "\n; error: bad argument type: symbolp 1"},
      {"too few", {"(car)"}, "\n; error: too few arguments"},
      {"too many", {"(car '(1) 2)"}, "\n; error: too many arguments"},
      {"setq without a value", {"(setq a)"}, "\n; error: too few arguments"},
      {"user function too few", {"(defun f (x) x)", "(f)"}, "\nF\n; error: too few arguments"},
      {"user function too many", {"(defun f (x) x)", "(f 1 2)"}, "\nF\n; error: too many arguments"},
      {"integer divide by zero", {"(/ 1 0)"}, "\n; error: divide by zero"},
      {"real divide by zero", {"(/ 1.0 0)"}, "\n; error: divide by zero"},
      {"remainder by zero", {"(rem 1 0)"}, "\n; error: divide by zero"},
      {"not a function", {"(1 2)"}, "\n; error: bad function: 1"},
      {"a variable is no function", {"(setq v 3)", "(v)"}, "\n3\n; error: bad function: 3"},
      {"constant", {"(setq T 1)"}, "\n; error: attempt to set a constant: T"},
      {"unclosed list", {"(+ 1 2"}, "\n; error: malformed list on input"},
      {"unclosed string", {"(strcat \"abc)"}, "\n; error: malformed string on input"},
      {"extra right paren", {"(+ 1 2))"}, "\n; error: extra right paren on input"},
      {"dot without a car", {"'( . 1)"}, "\n; error: misplaced dot on input"},
      {"dot without a cdr", {"'(1 . )"}, "\n; error: misplaced dot on input"},
      {"two after the dot", {"'(1 . 2 3)"}, "\n; error: misplaced dot on input"},
      {"a real needs a digit before the point", {"(setq a .5)"}, "\n; error: misplaced dot on input"},
      {"a quote with nothing to quote", {"(list ')"}, "\n; error: malformed list on input"},
      {"dotted argument list", {"(+ 1 . 2)"}, "\n; error: bad argument type: listp (+ 1 . 2)"},
      {"a reading error evaluates nothing", {"(setq q 1) (+ 1", "!q"}, "\n; error: malformed list on input\nnil"},
      {"an error stops the rest",
       {"(setq w 1) (car 1) (setq w 2)", "!w"},
       "\n1\n; error: bad argument type: consp 1\n1"},
      {"locals restored after an error",
       {"(setq y 1)", "(defun f (/ y) (setq y 2) (car 1))", "(f)", "y"},
       "\n1\nF\n; error: bad argument type: consp 1\n1"},
      {"substr start before the string", {"(substr \"abc\" 0)"}, "\n; error: bad argument value: 0"},
  };
  ExpectPrinted(kRows, std::size(kRows));
}

TEST_F(Lisp, DeepNestingAndRecursionAreErrorsNotCrashes) {
  const std::string limit = "\n; error: internal stack limit reached (simulated)";
  std::string nested;
  for (int i = 0; i < 100000; ++i) nested += "(list ";
  nested += "1";
  for (int i = 0; i < 100000; ++i) nested += ")";
  struct Case {
    const char* name;
    std::vector<std::string> inputs;
    std::string printed;  // unchecked when empty
  };
  const Case cases[] = {
      {"nested calls", {nested}, limit},
      {"endless recursion", {"(defun r (n) (r n))", "(r 1)"}, "\nR" + limit},
      {"recursion of a nesting depth the host takes",
       {"(defun down (n) (if (> n 0) (down (1- n)) 'done))", "(down 200)"},
       "\nDOWN\nDONE"},
      // Data nests as deep as the text: read, printed and compared without
      // recursion.
      {"deeply nested data",
       {"(setq d '" + std::string(50000, '(') + std::string(50000, ')') + ")", "(equal d d)", "(length d)"},
       "\n" + std::string(49999, '(') + "nil" + std::string(49999, ')') + "\nT\n1"},
      {"long built list",
       {"(setq l nil)", "(repeat 200000 (setq l (cons 1 l)))", "(length l)"},
       "\nnil\n" + std::string("(") +
           [] {
             std::string s;
             for (int i = 0; i < 200000; ++i) s += i == 0 ? "1" : " 1";
             return s;
           }() +
           ")\n200000"},
      {"deeply nested built list", {"(setq n nil)", "(repeat 100000 (setq n (list n)))", "(setq n nil)"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    standin::resetLispSession();
    standin::clearCommandLine();
    for (const std::string& input : c.inputs) standin::evaluateLispInput(input);
    if (!c.printed.empty()) {
      EXPECT_EQ(standin::commandLineText(), c.printed);
    }
  }
}

TEST_F(Lisp, SystemVariablesAndUnitsComeFromTheHost) {
  static constexpr Row kRows[] = {
      {"getvar of a drawing's integer", {"(getvar \"luprec\")"}, "\n4"},
      {"setvar returns the value", {"(setvar \"LUPREC\" 2)", "(getvar \"LUPREC\")"}, "\n2\n2"},
      {"getvar of a point", {"(getvar \"UCSORG\")"}, "\n(0.0 0.0 0.0)"},
      {"getvar of a string", {"(getvar \"PRODUCT\")"}, "\n\"AutoCAD\""},
      {"getvar of an unknown name", {"(getvar \"NOSUCHVAR\")"}, "\nnil"},
      {"setvar out of range", {"(setvar \"LUPREC\" 9)"}, "\n; error: AutoCAD variable setting rejected: \"LUPREC\" 9"},
      {"setvar of a read-only variable",
       {"(setvar \"PRODUCT\" \"x\")"},
       "\n; error: AutoCAD variable setting rejected: \"PRODUCT\" \"x\""},
      {"rtos with the drawing's units", {"(rtos 15.5)"}, "\n\"15.5000\""},
      {"rtos architectural", {"(rtos 17.5 4 2)"}, "\n\"1'-5 1/2\\\"\""},
      {"rtos mode out of range", {"(rtos 1.0 6)"}, "\n; error: bad argument value: 6"},
      {"angtos", {"(angtos (/ pi 4) 0 2)"}, "\n\"45.00\""},
      {"angtos surveyor", {"(angtos (/ pi 4) 4 0)"}, "\n\"N 45d E\""},
      {"getvar needs a string", {"(getvar 'luprec)"}, "\n; error: bad argument type: stringp LUPREC"},
  };
  ExpectPrinted(kRows, std::size(kRows));
}

TEST_F(Lisp, CommandQueuesItsArgumentsAheadOfLaterInput) {
  standin::queueCommandInput("LINE\n");
  EXPECT_TRUE(standin::evaluateLispInput("(command \"ZOOM\" \"E\" \"\" 2 1.5 '(1 2.5) '(1 2 3))"));
  EXPECT_EQ(standin::pendingCommandInput(), "ZOOM\nE\n\n2\n1.5\n1,2.5\n1,2,3\nLINE\n");
  EXPECT_EQ(standin::commandLineText(), "\nnil");

  standin::clearCommandInput();
  EXPECT_FALSE(standin::evaluateLispInput("(command 'zoom)"));
  EXPECT_EQ(standin::pendingCommandInput(), "");
}

TEST_F(Lisp, ModulesThatAreNotThereFailAsTheHostSays) {
  // The wording of these two errors is assumed.
  static constexpr Row kRows[] = {
      {"arxload of a missing file",
       {"(arxload \"/nonexistent/none.arx\")"},
       "\n; error: ARXLOAD failed: \"/nonexistent/none.arx\""},
      {"arxload with onfailure", {"(arxload \"/nonexistent/none\" 'failed)"}, "\nFAILED"},
      {"arxunload of a module not loaded", {"(arxunload \"none\")"}, "\n; error: ARXUNLOAD failed: \"none\""},
      {"arxunload with onfailure", {"(arxunload \"none\" nil)"}, "\nnil"},
  };
  ExpectPrinted(kRows, std::size(kRows));
}

class RecordingLispReactor : public AcEditorReactor {
 public:
  void lispWillStart(const ACHAR* firstLine) override { events.push_back(std::string("willStart ") + firstLine); }
  void lispEnded() override { events.push_back("ended"); }
  void lispCancelled() override { events.push_back("cancelled"); }
  std::vector<std::string> events;
};

TEST_F(Lisp, EditorReactorsHearEachEvaluation) {
  RecordingLispReactor reactor;
  acedEditor->addReactor(&reactor);
  EXPECT_TRUE(standin::evaluateLispInput("(+ 1\n2)"));
  EXPECT_FALSE(standin::evaluateLispInput("(car 1)"));
  acedEditor->removeReactor(&reactor);
  const std::vector<std::string> expected = {"willStart (+ 1", "ended", "willStart (car 1)", "cancelled"};
  EXPECT_EQ(reactor.events, expected);
  EXPECT_TRUE(acedAcadInQuiescentState());
}

TEST(LispInput, CountsTheListsLeftOpen) {
  struct Case {
    const char* name;
    const char* text;
    int open;
  };
  static constexpr Case kCases[] = {
      {"complete", "(+ 1 2)", 0},
      {"one open", "(+ 1 (", 2},
      {"parenthesis in a string", "(princ \"(\"", 1},
      {"open string", "(princ \"abc", -1},
      {"escaped quote", "(princ \"a\\\"b\")", 0},
      {"comment", "(+ 1 ; (\n", 1},
      {"block comment", "(+ ;| ( |; 1", 1},
      {"extra closing", "(+ 1))", 0},
      {"symbol", "!a", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(standin::lispOpenListCount(c.text), c.open);
  }
}

}  // namespace
