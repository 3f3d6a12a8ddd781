// Evaluation: symbols, calls of builtins, user and external functions, and
// the depth and budget limits every evaluation runs under.
#include "cad/ed/lisp/internal/interpreter.h"

#include "cad/ed/command_line.h"
#include "cad/ed/lisp/internal/external_calls.h"
#include "cad/ed/lisp/internal/printer.h"
#include "cad/ed/lisp/internal/reader.h"

namespace standin::internal::lisp {
namespace {

// Counts one level of nesting for the life of the scope.
class DepthScope {
 public:
  explicit DepthScope(std::size_t& depth) : m_depth(depth) { ++m_depth; }
  ~DepthScope() { --m_depth; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  std::size_t& m_depth;
};

Result stack_limit_error() { return Result::error("internal stack limit reached (simulated)"); }

}  // namespace

Interpreter::Interpreter(Limits limits) : m_limits(limits) {
  m_t = m_symbols.intern("T");
  m_t->value = Value::symbol(m_t);
  m_t->constant = true;
  m_blank = m_symbols.intern("");
  m_blank->constant = true;
  // PI is an ordinary variable the host sets at start.
  m_symbols.intern("PI")->value = Value::real(3.14159265358979323846);
  for (auto table :
       {number_builtins(), list_builtins(), string_builtins(), form_builtins(), host_builtins(), com_builtins()}) {
    for (const Builtin& builtin : table) m_symbols.intern(builtin.name)->value = Value::builtin(&builtin);
  }
  define_com_symbols(m_symbols);
}

Interpreter::~Interpreter() = default;

void Interpreter::write(std::string_view text) const {
  if (text.empty()) return;
  if (m_output) {
    m_output(text);
  } else {
    acutPrintf("%.*s", static_cast<int>(text.size()), text.data());
  }
}

bool Interpreter::charge(std::uint64_t units) {
  if (m_limits.budget == 0) return true;
  m_spent += units;
  return m_spent <= m_limits.budget;
}

Result Interpreter::budget_error() { return Result::error("evaluation budget exhausted"); }

Value Interpreter::lookup(Symbol* symbol) const {
  if (!symbol->name.empty() && is_external_function(symbol->name)) return Value::external(symbol->name);
  return symbol->value;
}

Result Interpreter::evaluateText(std::string_view text) {
  std::vector<Value> forms;
  if (Result r = read_all(*this, text, forms); !r.ok()) return r;
  Value last;
  for (const Value& form : forms) {
    Result r = eval(form);
    if (!r.ok()) return r;
    last = std::move(r.value());
  }
  return last;
}

Result Interpreter::eval(const Value& form) {
  if (!charge(1)) return budget_error();
  switch (form.kind()) {
    case ValueKind::kSymbol:
      return lookup(form.symbol());
    case ValueKind::kList: {
      DepthScope depth(m_depth);
      if (m_depth > m_limits.maxDepth) return stack_limit_error();
      return eval_call(form);
    }
    default:
      return form;  // numbers, strings and the rest evaluate to themselves
  }
}

Result Interpreter::eval_call(const Value& form) {
  const Value& head = form.cons().car;
  Value function;
  if (head.kind() == ValueKind::kSymbol) {
    function = lookup(head.symbol());
    if (function.isNil()) return Result::error("no function definition: " + head.symbol()->name);
  } else if (head.isList()) {
    Result r = eval(head);
    if (!r.ok()) return r;
    function = std::move(r.value());
  } else {
    function = head;
  }
  if (!function.isFunction()) return Result::error("bad function: " + print_readable(function));

  const Value& rest = form.cons().cdr;
  if (function.kind() == ValueKind::kBuiltin && function.builtin()->form != nullptr)
    return function.builtin()->form(*this, rest);

  std::vector<Value> args;
  ListCursor cursor(rest);
  for (; cursor.hasCell(); cursor.next()) {
    Result r = eval(cursor.car());
    if (!r.ok()) return r;
    args.push_back(std::move(r.value()));
  }
  if (!cursor.rest().isNil()) return bad_argument_type("listp", form);
  return apply(function, args);
}

Result Interpreter::apply(const Value& function, Arguments args) {
  switch (function.kind()) {
    case ValueKind::kBuiltin: {
      const Builtin& builtin = *function.builtin();
      if (builtin.function == nullptr) return Result::error("bad function: " + print_readable(function));
      if (static_cast<int>(args.size()) < builtin.minArgs) return too_few_arguments();
      if (builtin.maxArgs >= 0 && static_cast<int>(args.size()) > builtin.maxArgs) return too_many_arguments();
      return builtin.function(*this, args);
    }
    case ValueKind::kUserFunction:
      // Its body's forms count as they are evaluated.
      return call_user(function.function(), args);
    case ValueKind::kExternal:
      return call_external_function(*this, function.externalName(), args);
    default:
      return Result::error("bad function: " + print_readable(function));
  }
}

Result Interpreter::call_user(const UserFunction& function, Arguments args) {
  if (args.size() < function.parameters.size()) return too_few_arguments();
  if (args.size() > function.parameters.size()) return too_many_arguments();
  // Dynamic binding: parameters and locals hide the symbols' values until
  // the call returns, however it returns.
  struct Saved {
    Symbol* symbol;
    Value value;
  };
  std::vector<Saved> saved;
  saved.reserve(function.parameters.size() + function.locals.size());
  for (Symbol* p : function.parameters) saved.push_back({p, p->value});
  for (Symbol* l : function.locals) saved.push_back({l, l->value});
  struct Restore {
    std::vector<Saved>& saved;
    ~Restore() {
      for (auto it = saved.rbegin(); it != saved.rend(); ++it) it->symbol->value = std::move(it->value);
    }
  } restore{saved};
  for (std::size_t i = 0; i < function.parameters.size(); ++i) function.parameters[i]->value = args[i];
  for (Symbol* l : function.locals) l->value = Value();

  // The body is held for the call: the function may redefine itself.
  const Value body = function.body;
  Value last;
  for (ListCursor cursor(body); cursor.hasCell(); cursor.next()) {
    Result r = eval(cursor.car());
    if (!r.ok()) return r;
    last = std::move(r.value());
  }
  return last;
}

Result bad_argument_type(const char* predicate, const Value& value) {
  return Result::error(std::string("bad argument type: ") + predicate + " " + print_readable(value));
}

Result bad_argument_value(const Value& value) { return Result::error("bad argument value: " + print_readable(value)); }

Result too_few_arguments() { return Result::error("too few arguments"); }
Result too_many_arguments() { return Result::error("too many arguments"); }

Value make_list(std::span<const Value> items) {
  Value list;
  for (auto it = items.rbegin(); it != items.rend(); ++it) list = Value::cons(*it, std::move(list));
  return list;
}

}  // namespace standin::internal::lisp
