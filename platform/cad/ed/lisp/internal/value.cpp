// Values and the symbol table; lists are released cell by cell, so a list
// of any length or depth goes without deep recursion.
#include "cad/ed/lisp/internal/value.h"

#include <vector>

namespace standin::internal::lisp {

Value Value::integer(std::int32_t value) {
  Value v;
  v.m_kind = ValueKind::kInteger;
  v.m_scalar.integer = value;
  return v;
}

Value Value::real(double value) {
  Value v;
  v.m_kind = ValueKind::kReal;
  v.m_scalar.real = value;
  return v;
}

Value Value::string(std::string text) {
  Value v;
  v.m_kind = ValueKind::kString;
  v.m_object = std::make_shared<std::string>(std::move(text));
  return v;
}

Value Value::symbol(Symbol* symbol) {
  Value v;
  v.m_kind = ValueKind::kSymbol;
  v.m_scalar.symbol = symbol;
  return v;
}

Value Value::cons(Value car, Value cdr) {
  Value v;
  v.m_kind = ValueKind::kList;
  v.m_object = std::make_shared<Cons>(std::move(car), std::move(cdr));
  return v;
}

Value Value::builtin(const Builtin* builtin) {
  Value v;
  v.m_kind = ValueKind::kBuiltin;
  v.m_scalar.builtin = builtin;
  return v;
}

Value Value::function(std::shared_ptr<const UserFunction> function) {
  Value v;
  v.m_kind = ValueKind::kUserFunction;
  v.m_object = std::const_pointer_cast<UserFunction>(std::move(function));
  return v;
}

Value Value::external(std::string name) {
  Value v = string(std::move(name));
  v.m_kind = ValueKind::kExternal;
  return v;
}

Value Value::name(ValueKind kind, std::intptr_t first, std::intptr_t second) {
  Value v;
  v.m_kind = kind;
  v.m_scalar.name[0] = first;
  v.m_scalar.name[1] = second;
  return v;
}

Value Value::boxed(ValueKind kind, std::shared_ptr<void> box) {
  Value v;
  v.m_kind = kind;
  v.m_object = std::move(box);
  return v;
}

bool Value::identical(const Value& other) const {
  if (m_kind != other.m_kind) return false;
  switch (m_kind) {
    case ValueKind::kNil:
      return true;
    case ValueKind::kInteger:
      return m_scalar.integer == other.m_scalar.integer;
    case ValueKind::kReal:
      return m_scalar.real == other.m_scalar.real;
    case ValueKind::kSymbol:
      return m_scalar.symbol == other.m_scalar.symbol;
    case ValueKind::kBuiltin:
      return m_scalar.builtin == other.m_scalar.builtin;
    case ValueKind::kExternal:
      return string() == other.string();
    case ValueKind::kEntityName:
    case ValueKind::kSelectionSet:
      return m_scalar.name[0] == other.m_scalar.name[0] && m_scalar.name[1] == other.m_scalar.name[1];
    case ValueKind::kString:
    case ValueKind::kList:
    case ValueKind::kUserFunction:
    case ValueKind::kVlaObject:
    case ValueKind::kVariant:
    case ValueKind::kCaughtError:
      return m_object == other.m_object;
  }
  return false;
}

Cons::~Cons() {
  // Cells only this one holds are moved onto a work list and emptied there,
  // instead of being released from inside this destructor.
  std::vector<std::shared_ptr<void>> pending;
  auto detach = [&pending](Value& value) {
    if (value.m_kind == ValueKind::kList && value.m_object.use_count() == 1) {
      pending.push_back(std::move(value.m_object));
      value.m_kind = ValueKind::kNil;
    }
  };
  detach(car);
  detach(cdr);
  while (!pending.empty()) {
    std::shared_ptr<void> cell = std::move(pending.back());
    pending.pop_back();
    auto* c = static_cast<Cons*>(cell.get());
    detach(c->car);
    detach(c->cdr);
    // cell goes here, its car and cdr no longer lists.
  }
}

Symbol* SymbolTable::intern(std::string_view name) {
  std::string key = upper_name(name);
  auto it = m_symbols.find(key);
  if (it != m_symbols.end()) return it->second.get();
  auto symbol = std::make_unique<Symbol>(key);
  Symbol* raw = symbol.get();
  m_symbols.emplace(std::move(key), std::move(symbol));
  return raw;
}

Symbol* SymbolTable::find(std::string_view name) const {
  auto it = m_symbols.find(upper_name(name));
  return it != m_symbols.end() ? it->second.get() : nullptr;
}

std::string upper_name(std::string_view name) {
  std::string result(name);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

}  // namespace standin::internal::lisp
