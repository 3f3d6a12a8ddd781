// The interpreter's values: numbers, strings, symbols, lists, functions and
// the names the host hands out, with the symbol table they live in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace standin::internal::lisp {

class Interpreter;
class Value;
struct Cons;
struct Symbol;
struct Builtin;
struct UserFunction;

enum class ValueKind {
  kNil,
  kInteger,  // 32 bits, wrapping
  kReal,
  kString,
  kSymbol,
  kList,          // a cons cell; nil is the empty list
  kBuiltin,       // SUBR: a function or a special form of the interpreter
  kUserFunction,  // USUBR: defun or lambda
  kExternal,      // EXRXSUBR: a function a module defined with acedDefun
  kEntityName,    // ENAME
  kSelectionSet,  // PICKSET
  kVlaObject,     // VLA-OBJECT: an automation object (lisp/internal/com_values.h)
  kVariant,       // VARIANT
  kCaughtError,   // VL-CATCH-ALL-APPLY-ERROR: an error vl-catch-all-apply caught
};

class Value {
 public:
  Value() = default;  // nil

  static Value integer(std::int32_t value);
  static Value real(double value);
  static Value string(std::string text);
  static Value symbol(Symbol* symbol);
  static Value cons(Value car, Value cdr);
  static Value builtin(const Builtin* builtin);
  static Value function(std::shared_ptr<const UserFunction> function);
  // An external function known by its name (capitals); the definition is
  // looked up in the current document at each call.
  static Value external(std::string name);
  // An ads_name of an entity or a selection set.
  static Value name(ValueKind kind, std::intptr_t first, std::intptr_t second);
  // A value of kind kVlaObject, kVariant or kCaughtError around the object
  // that com_values.h gives it; copies share the object.
  static Value boxed(ValueKind kind, std::shared_ptr<void> box);

  ValueKind kind() const { return m_kind; }
  bool isNil() const { return m_kind == ValueKind::kNil; }
  bool isList() const { return m_kind == ValueKind::kList; }
  bool isNumber() const { return m_kind == ValueKind::kInteger || m_kind == ValueKind::kReal; }
  bool isFunction() const {
    return m_kind == ValueKind::kBuiltin || m_kind == ValueKind::kUserFunction || m_kind == ValueKind::kExternal;
  }
  // Whether the value is the symbol given.
  bool is(const Symbol* symbol) const { return m_kind == ValueKind::kSymbol && m_scalar.symbol == symbol; }

  std::int32_t integer() const { return m_scalar.integer; }
  double real() const { return m_scalar.real; }
  // An integer or a real as a double.
  double number() const { return m_kind == ValueKind::kInteger ? m_scalar.integer : m_scalar.real; }
  const std::string& string() const { return *static_cast<const std::string*>(m_object.get()); }
  Symbol* symbol() const { return m_scalar.symbol; }
  const Cons& cons() const { return *static_cast<const Cons*>(m_object.get()); }
  const Builtin* builtin() const { return m_scalar.builtin; }
  const UserFunction& function() const { return *static_cast<const UserFunction*>(m_object.get()); }
  // The name of an external function.
  const std::string& externalName() const { return string(); }
  const std::intptr_t* name() const { return m_scalar.name; }
  // The object of a boxed value.
  void* box() const { return m_object.get(); }

  // The same object: the same cell, string or function; equal numbers,
  // symbols and names.
  bool identical(const Value& other) const;

 private:
  friend struct Cons;

  ValueKind m_kind = ValueKind::kNil;
  union {
    std::int32_t integer;
    double real;
    Symbol* symbol;
    const Builtin* builtin;
    std::intptr_t name[2];
  } m_scalar{};
  // The string, cell, function or box of the value.
  std::shared_ptr<void> m_object;
};

struct Cons {
  Cons(Value carValue, Value cdrValue) : car(std::move(carValue)), cdr(std::move(cdrValue)) {}
  // Releases long and deeply nested lists without recursion.
  ~Cons();
  Cons(const Cons&) = delete;
  Cons& operator=(const Cons&) = delete;

  Value car;
  Value cdr;
};

struct Symbol {
  explicit Symbol(std::string symbolName) : name(std::move(symbolName)) {}
  std::string name;  // in capitals
  Value value;       // nil while unbound
  bool constant = false;
};

// Interned symbols by name. Names are case-insensitive: they are kept in
// capitals.
class SymbolTable {
 public:
  Symbol* intern(std::string_view name);
  // nullptr when the symbol was never interned.
  Symbol* find(std::string_view name) const;

 private:
  std::unordered_map<std::string, std::unique_ptr<Symbol>> m_symbols;
};

// The name in capitals, as symbols are kept (ASCII letters only: the host's
// symbol names are compared without regard to case in its code page's
// letters, and every name the host itself defines is ASCII).
std::string upper_name(std::string_view name);

// Walks a list's cells: for (ListCursor c(list); c.hasCell(); c.next()) c.car().
class ListCursor {
 public:
  explicit ListCursor(const Value& list) : m_current(&list) {}
  bool hasCell() const { return m_current->isList(); }
  const Value& car() const { return m_current->cons().car; }
  void next() { m_current = &m_current->cons().cdr; }
  // What ends the walk: nil for a proper list, the last cdr of a dotted one.
  const Value& rest() const { return *m_current; }

 private:
  const Value* m_current;
};

}  // namespace standin::internal::lisp
