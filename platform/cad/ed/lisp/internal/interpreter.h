// The evaluator: forms, function calls, user functions with dynamic
// binding, and the limits that keep any input from exhausting the stack.
//
//   Interpreter lisp({});
//   Result r = lisp.evaluateText("(+ 1 2)");    // r.value() is 3
//   print_readable(r.value());                  // "3"
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cad/ed/lisp/internal/value.h"

namespace standin::internal::lisp {

// A value or the text of an error as the host prints it after "; error: ".
class [[nodiscard]] Result {
 public:
  Result(Value value) : m_value(std::move(value)) {}  // NOLINT: a value is a success
  static Result error(std::string message) {
    Result r{Value()};
    r.m_failed = true;
    r.m_error = std::move(message);
    return r;
  }
  bool ok() const { return !m_failed; }
  const Value& value() const { return m_value; }
  Value& value() { return m_value; }
  const std::string& error() const { return m_error; }

 private:
  Value m_value;
  std::string m_error;
  bool m_failed = false;
};

using Arguments = std::span<const Value>;
// A function: its arguments evaluated, their count already checked.
using FunctionBody = Result (*)(Interpreter& lisp, Arguments args);
// A special form: the unevaluated rest of the form.
using FormBody = Result (*)(Interpreter& lisp, const Value& rest);

struct Builtin {
  const char* name;
  FunctionBody function = nullptr;  // exactly one of the two
  FormBody form = nullptr;
  int minArgs = 0;
  int maxArgs = -1;  // -1: any number
};

struct UserFunction {
  std::string name;  // empty for a lambda
  std::vector<Symbol*> parameters;
  std::vector<Symbol*> locals;
  Value body;  // the list of forms
};

struct Limits {
  // Nested evaluations (calls, arguments, forms) before "; error: internal
  // stack limit reached (simulated)". Sized so that the deepest nesting
  // stays far from the end of the stack in a sanitizer build.
  std::size_t maxDepth = 1000;
  // Evaluation steps and list cells or string bytes made, before "; error:
  // evaluation budget exhausted"; 0 means no limit (the host has none: the
  // user stops a runaway loop). The fuzz target sets one.
  std::uint64_t budget = 0;
  // Whether command, arxload, arxunload and vlax-create-object (which
  // loads server modules) reach the host.
  bool hostEffects = true;
};

class Interpreter {
 public:
  explicit Interpreter(Limits limits);
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Where princ, prin1 and print write (acutPrintf unless set).
  void setOutput(std::function<void(std::string_view)> output) { m_output = std::move(output); }
  void write(std::string_view text) const;

  // Reads every expression of text and evaluates them in turn; the value
  // of the last one, or the first error (a reading error evaluates none).
  Result evaluateText(std::string_view text);
  Result eval(const Value& form);
  // Calls a function value with evaluated arguments.
  Result apply(const Value& function, Arguments args);

  SymbolTable& symbols() { return m_symbols; }
  Symbol* t() const { return m_t; }
  // The blank symbol that (princ) returns: the REPL prints nothing for it.
  Symbol* blank() const { return m_blank; }
  Value truth(bool b) const { return b ? Value::symbol(m_t) : Value(); }
  const Limits& limits() const { return m_limits; }

  // Counts work against the budget: false once it is spent.
  [[nodiscard]] bool charge(std::uint64_t units);
  // The error to return when charge has failed.
  static Result budget_error();

  // What a symbol names here: the current document's external function of
  // that name first, as the host binds acedDefun names in the document,
  // then the symbol's value.
  Value lookup(Symbol* symbol) const;

 private:
  Result call_user(const UserFunction& function, Arguments args);
  Result eval_call(const Value& form);

  Limits m_limits;
  SymbolTable m_symbols;
  Symbol* m_t = nullptr;
  Symbol* m_blank = nullptr;
  std::size_t m_depth = 0;
  std::uint64_t m_spent = 0;
  std::function<void(std::string_view)> m_output;
};

// Error texts, worded as the host words them.
Result bad_argument_type(const char* predicate, const Value& value);
Result bad_argument_value(const Value& value);
Result too_few_arguments();
Result too_many_arguments();

// The registration tables of the builtin functions, one per source file.
std::span<const Builtin> number_builtins();
std::span<const Builtin> list_builtins();
std::span<const Builtin> string_builtins();
std::span<const Builtin> form_builtins();
std::span<const Builtin> host_builtins();
std::span<const Builtin> com_builtins();
// The bridge's keywords (:vlax-true, :vlax-false, :vlax-null) and variant
// type names (vlax-vbLong ...).
void define_com_symbols(SymbolTable& symbols);

// Makes a proper list from values.
Value make_list(std::span<const Value> items);

}  // namespace standin::internal::lisp
