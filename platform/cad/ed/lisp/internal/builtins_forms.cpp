// The special forms (quote, setq, if, cond, while, repeat, progn, and, or,
// defun, lambda, foreach) and the functions that call functions (apply,
// mapcar).
#include <vector>

#include "cad/ed/lisp/internal/interpreter.h"
#include "cad/ed/lisp/internal/printer.h"

namespace standin::internal::lisp {
namespace {

// The elements of a form's rest, checked to be a proper list of between
// min and max (-1: any) elements.
Result collect(const Value& rest, std::size_t min, long max, std::vector<const Value*>& items) {
  ListCursor cursor(rest);
  for (; cursor.hasCell(); cursor.next()) items.push_back(&cursor.car());
  if (!cursor.rest().isNil()) return bad_argument_type("listp", rest);
  if (items.size() < min) return too_few_arguments();
  if (max >= 0 && items.size() > static_cast<std::size_t>(max)) return too_many_arguments();
  return Value();
}

// Evaluates forms in order; the last value, nil when there are none.
Result eval_body(Interpreter& lisp, const Value& forms) {
  Value last;
  ListCursor cursor(forms);
  for (; cursor.hasCell(); cursor.next()) {
    Result r = lisp.eval(cursor.car());
    if (!r.ok()) return r;
    last = std::move(r.value());
  }
  if (!cursor.rest().isNil()) return bad_argument_type("listp", forms);
  return last;
}

Result form_quote(Interpreter&, const Value& rest) {
  std::vector<const Value*> items;
  if (Result r = collect(rest, 1, 1, items); !r.ok()) return r;
  return *items[0];
}

Result form_setq(Interpreter& lisp, const Value& rest) {
  std::vector<const Value*> items;
  if (Result r = collect(rest, 2, -1, items); !r.ok()) return r;
  Value last;
  for (std::size_t i = 0; i < items.size(); i += 2) {
    const Value& target = *items[i];
    if (target.kind() != ValueKind::kSymbol) return bad_argument_type("symbolp", target);
    if (target.symbol()->constant) return Result::error("attempt to set a constant: " + target.symbol()->name);
    // An odd count: the last symbol has no value (it is checked first).
    if (i + 1 >= items.size()) return too_few_arguments();
    Result r = lisp.eval(*items[i + 1]);
    if (!r.ok()) return r;
    target.symbol()->value = r.value();
    last = std::move(r.value());
  }
  return last;
}

Result form_if(Interpreter& lisp, const Value& rest) {
  std::vector<const Value*> items;
  if (Result r = collect(rest, 2, 3, items); !r.ok()) return r;
  Result test = lisp.eval(*items[0]);
  if (!test.ok()) return test;
  if (!test.value().isNil()) return lisp.eval(*items[1]);
  return items.size() == 3 ? lisp.eval(*items[2]) : Result(Value());
}

Result form_cond(Interpreter& lisp, const Value& rest) {
  std::vector<const Value*> clauses;
  if (Result r = collect(rest, 0, -1, clauses); !r.ok()) return r;
  for (const Value* clause : clauses) {
    if (clause->isNil()) continue;
    if (!clause->isList()) return bad_argument_type("consp", *clause);
    Result test = lisp.eval(clause->cons().car);
    if (!test.ok()) return test;
    if (test.value().isNil()) continue;
    if (clause->cons().cdr.isNil()) return test;  // a clause with no body gives its test's value
    return eval_body(lisp, clause->cons().cdr);
  }
  return Value();
}

Result form_while(Interpreter& lisp, const Value& rest) {
  std::vector<const Value*> items;
  if (Result r = collect(rest, 1, -1, items); !r.ok()) return r;
  Value last;
  while (true) {
    Result test = lisp.eval(*items[0]);
    if (!test.ok()) return test;
    if (test.value().isNil()) return last;
    Result body = eval_body(lisp, rest.cons().cdr);
    if (!body.ok()) return body;
    last = std::move(body.value());
  }
}

Result form_repeat(Interpreter& lisp, const Value& rest) {
  std::vector<const Value*> items;
  if (Result r = collect(rest, 1, -1, items); !r.ok()) return r;
  Result count = lisp.eval(*items[0]);
  if (!count.ok()) return count;
  if (count.value().kind() != ValueKind::kInteger) return bad_argument_type("fixnump:", count.value());
  Value last;
  for (std::int32_t i = 0; i < count.value().integer(); ++i) {
    Result body = eval_body(lisp, rest.cons().cdr);
    if (!body.ok()) return body;
    last = std::move(body.value());
  }
  return last;
}

Result form_progn(Interpreter& lisp, const Value& rest) { return eval_body(lisp, rest); }

Result form_and(Interpreter& lisp, const Value& rest) {
  std::vector<const Value*> items;
  if (Result r = collect(rest, 0, -1, items); !r.ok()) return r;
  for (const Value* item : items) {
    Result r = lisp.eval(*item);
    if (!r.ok()) return r;
    if (r.value().isNil()) return Value();
  }
  return lisp.truth(true);
}

Result form_or(Interpreter& lisp, const Value& rest) {
  std::vector<const Value*> items;
  if (Result r = collect(rest, 0, -1, items); !r.ok()) return r;
  for (const Value* item : items) {
    Result r = lisp.eval(*item);
    if (!r.ok()) return r;
    if (!r.value().isNil()) return lisp.truth(true);
  }
  return Value();
}

// (name ... / local ...): parameters before the "/", locals after.
Result make_function(Interpreter& lisp, std::string name, const Value& parameterList, const Value& body) {
  if (!parameterList.isNil() && !parameterList.isList()) return bad_argument_type("listp", parameterList);
  auto function = std::make_shared<UserFunction>();
  function->name = std::move(name);
  bool locals = false;
  ListCursor cursor(parameterList);
  for (; cursor.hasCell(); cursor.next()) {
    const Value& item = cursor.car();
    if (item.kind() != ValueKind::kSymbol) return bad_argument_type("symbolp", item);
    if (!locals && item.symbol()->name == "/") {
      locals = true;
      continue;
    }
    if (item.symbol()->constant) return Result::error("attempt to set a constant: " + item.symbol()->name);
    (locals ? function->locals : function->parameters).push_back(item.symbol());
  }
  if (!cursor.rest().isNil()) return bad_argument_type("listp", parameterList);
  function->body = body;
  if (!lisp.charge(1)) return Interpreter::budget_error();
  return Value::function(std::move(function));
}

Result form_defun(Interpreter& lisp, const Value& rest) {
  std::vector<const Value*> items;
  if (Result r = collect(rest, 2, -1, items); !r.ok()) return r;
  const Value& name = *items[0];
  if (name.kind() != ValueKind::kSymbol) return bad_argument_type("symbolp", name);
  if (name.symbol()->constant) return Result::error("attempt to set a constant: " + name.symbol()->name);
  Result function = make_function(lisp, name.symbol()->name, *items[1], rest.cons().cdr.cons().cdr);
  if (!function.ok()) return function;
  name.symbol()->value = std::move(function.value());
  return name;
}

Result form_lambda(Interpreter& lisp, const Value& rest) {
  std::vector<const Value*> items;
  if (Result r = collect(rest, 1, -1, items); !r.ok()) return r;
  return make_function(lisp, "", *items[0], rest.cons().cdr);
}

// (foreach name list body...): name takes each element in turn.
Result form_foreach(Interpreter& lisp, const Value& rest) {
  std::vector<const Value*> items;
  if (Result r = collect(rest, 2, -1, items); !r.ok()) return r;
  const Value& name = *items[0];
  if (name.kind() != ValueKind::kSymbol) return bad_argument_type("symbolp", name);
  if (name.symbol()->constant) return Result::error("attempt to set a constant: " + name.symbol()->name);
  Result list = lisp.eval(*items[1]);
  if (!list.ok()) return list;
  if (!list.value().isNil() && !list.value().isList()) return bad_argument_type("listp", list.value());
  Symbol* symbol = name.symbol();
  struct Restore {
    Symbol* symbol;
    Value value;
    ~Restore() { symbol->value = std::move(value); }
  } restore{symbol, symbol->value};
  const Value body = rest.cons().cdr.cons().cdr;
  Value last;
  ListCursor cursor(list.value());
  for (; cursor.hasCell(); cursor.next()) {
    symbol->value = cursor.car();
    Result r = eval_body(lisp, body);
    if (!r.ok()) return r;
    last = std::move(r.value());
  }
  if (!cursor.rest().isNil()) return bad_argument_type("listp", list.value());
  return last;
}

// A function argument: a function, or a symbol or quoted lambda naming one.
Result as_function(Interpreter& lisp, const Value& value) {
  Value function = value;
  if (value.kind() == ValueKind::kSymbol) function = lisp.lookup(value.symbol());
  if (function.isList()) {
    Result r = lisp.eval(function);
    if (!r.ok()) return r;
    function = std::move(r.value());
  }
  if (!function.isFunction() || (function.kind() == ValueKind::kBuiltin && function.builtin()->form != nullptr))
    return Result::error("bad function: " + print_readable(value));
  return function;
}

Result fn_apply(Interpreter& lisp, Arguments args) {
  Result function = as_function(lisp, args[0]);
  if (!function.ok()) return function;
  std::vector<Value> list;
  ListCursor cursor(args[1]);
  for (; cursor.hasCell(); cursor.next()) list.push_back(cursor.car());
  if (!cursor.rest().isNil()) return bad_argument_type("listp", args[1]);
  return lisp.apply(function.value(), list);
}

// (mapcar function list...): the function of the n-th elements, as long as
// the shortest list.
Result fn_mapcar(Interpreter& lisp, Arguments args) {
  Result function = as_function(lisp, args[0]);
  if (!function.ok()) return function;
  std::vector<ListCursor> cursors;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (!args[i].isNil() && !args[i].isList()) return bad_argument_type("listp", args[i]);
    cursors.emplace_back(args[i]);
  }
  std::vector<Value> results;
  while (true) {
    std::vector<Value> call;
    for (ListCursor& c : cursors) {
      if (!c.hasCell()) return make_list(results);
      call.push_back(c.car());
      c.next();
    }
    Result r = lisp.apply(function.value(), call);
    if (!r.ok()) return r;
    results.push_back(std::move(r.value()));
  }
}

constexpr Builtin kForms[] = {
    {"QUOTE", nullptr, form_quote},     {"SETQ", nullptr, form_setq},
    {"IF", nullptr, form_if},           {"COND", nullptr, form_cond},
    {"WHILE", nullptr, form_while},     {"REPEAT", nullptr, form_repeat},
    {"PROGN", nullptr, form_progn},     {"AND", nullptr, form_and},
    {"OR", nullptr, form_or},           {"DEFUN", nullptr, form_defun},
    {"LAMBDA", nullptr, form_lambda},   {"FOREACH", nullptr, form_foreach},
    {"APPLY", fn_apply, nullptr, 2, 2}, {"MAPCAR", fn_mapcar, nullptr, 2, -1},
};

}  // namespace

std::span<const Builtin> form_builtins() { return kForms; }

}  // namespace standin::internal::lisp
