// Lists and predicates: list, cons, car and cdr with their compositions,
// nth, length, append, reverse, assoc, member, last, eq, equal, type.
#include <cmath>
#include <vector>

#include "cad/ed/lisp/internal/interpreter.h"

namespace standin::internal::lisp {
namespace {

bool is_list_or_nil(const Value& v) { return v.isNil() || v.isList(); }

// The elements of a proper list; false for anything else.
bool elements(const Value& list, std::vector<Value>& out) {
  ListCursor cursor(list);
  for (; cursor.hasCell(); cursor.next()) out.push_back(cursor.car());
  return cursor.rest().isNil();
}

// equal: the same structure, numbers within fuzz of each other, strings of
// the same text. Walks with a stack of its own, so any depth compares.
bool equal_values(const Value& a, const Value& b, double fuzz) {
  std::vector<std::pair<const Value*, const Value*>> pending{{&a, &b}};
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    if (x->isNumber() && y->isNumber()) {
      if (!(std::fabs(x->number() - y->number()) <= fuzz)) return false;
      continue;
    }
    if (x->kind() != y->kind()) return false;
    if (x->kind() == ValueKind::kString) {
      if (x->string() != y->string()) return false;
      continue;
    }
    if (x->isList()) {
      if (x->identical(*y)) continue;
      pending.push_back({&x->cons().cdr, &y->cons().cdr});
      pending.push_back({&x->cons().car, &y->cons().car});
      continue;
    }
    if (!x->identical(*y)) return false;
  }
  return true;
}

Result fn_list(Interpreter& lisp, Arguments args) {
  if (!lisp.charge(args.size())) return Interpreter::budget_error();
  return make_list(args);
}

Result fn_cons(Interpreter& lisp, Arguments args) {
  if (!lisp.charge(1)) return Interpreter::budget_error();
  return Value::cons(args[0], args[1]);
}

// Applies a path of car (a) and cdr (d) steps, last letter first, as
// cadr is (car (cdr x)).
Result walk(const Value& start, const char* path) {
  Value v = start;
  for (const char* p = path + std::char_traits<char>::length(path); p != path;) {
    --p;
    if (v.isNil()) return Value();
    if (!v.isList()) return bad_argument_type("consp", v);
    v = *p == 'A' ? v.cons().car : v.cons().cdr;
  }
  return v;
}

template <const char* Path>
Result fn_walk(Interpreter&, Arguments args) {
  return walk(args[0], Path);
}

constexpr char kA[] = "A", kD[] = "D", kAA[] = "AA", kAD[] = "AD", kDA[] = "DA", kDD[] = "DD", kAAA[] = "AAA",
               kAAD[] = "AAD", kADA[] = "ADA", kADD[] = "ADD", kDAA[] = "DAA", kDAD[] = "DAD", kDDA[] = "DDA",
               kDDD[] = "DDD";

Result fn_nth(Interpreter&, Arguments args) {
  if (args[0].kind() != ValueKind::kInteger) return bad_argument_type("fixnump:", args[0]);
  if (!is_list_or_nil(args[1])) return bad_argument_type("consp", args[1]);
  std::int32_t n = args[0].integer();
  if (n < 0) return Value();
  ListCursor cursor(args[1]);
  for (; cursor.hasCell() && n > 0; --n) cursor.next();
  return cursor.hasCell() ? cursor.car() : Value();
}

Result fn_length(Interpreter&, Arguments args) {
  if (!is_list_or_nil(args[0])) return bad_argument_type("listp", args[0]);
  std::int32_t n = 0;
  ListCursor cursor(args[0]);
  for (; cursor.hasCell(); cursor.next()) ++n;
  if (!cursor.rest().isNil()) return bad_argument_type("listp", args[0]);
  return Value::integer(n);
}

Result fn_append(Interpreter& lisp, Arguments args) {
  std::vector<Value> all;
  for (const Value& list : args) {
    if (!elements(list, all)) return bad_argument_type("listp", list);
  }
  if (!lisp.charge(all.size())) return Interpreter::budget_error();
  return make_list(all);
}

Result fn_reverse(Interpreter& lisp, Arguments args) {
  Value result;
  std::size_t n = 0;
  ListCursor cursor(args[0]);
  for (; cursor.hasCell(); cursor.next(), ++n) result = Value::cons(cursor.car(), std::move(result));
  if (!cursor.rest().isNil()) return bad_argument_type("listp", args[0]);
  if (!lisp.charge(n)) return Interpreter::budget_error();
  return result;
}

Result fn_last(Interpreter&, Arguments args) {
  if (!is_list_or_nil(args[0])) return bad_argument_type("listp", args[0]);
  Value last;
  for (ListCursor cursor(args[0]); cursor.hasCell(); cursor.next()) last = cursor.car();
  return last;
}

Result fn_assoc(Interpreter&, Arguments args) {
  if (!is_list_or_nil(args[1])) return bad_argument_type("listp", args[1]);
  for (ListCursor cursor(args[1]); cursor.hasCell(); cursor.next()) {
    const Value& entry = cursor.car();
    if (entry.isList() && equal_values(entry.cons().car, args[0], 0.0)) return entry;
  }
  return Value();
}

Result fn_member(Interpreter&, Arguments args) {
  if (!is_list_or_nil(args[1])) return bad_argument_type("listp", args[1]);
  const Value* rest = &args[1];
  while (rest->isList()) {
    if (equal_values(rest->cons().car, args[0], 0.0)) return *rest;
    rest = &rest->cons().cdr;
  }
  return Value();
}

Result fn_eq(Interpreter& lisp, Arguments args) { return lisp.truth(args[0].identical(args[1])); }

Result fn_equal(Interpreter& lisp, Arguments args) {
  double fuzz = 0.0;
  if (args.size() == 3) {
    if (!args[2].isNumber()) return bad_argument_type("numberp:", args[2]);
    fuzz = std::fabs(args[2].number());
  }
  return lisp.truth(equal_values(args[0], args[1], fuzz));
}

Result fn_not(Interpreter& lisp, Arguments args) { return lisp.truth(args[0].isNil()); }
Result fn_atom(Interpreter& lisp, Arguments args) { return lisp.truth(!args[0].isList()); }
Result fn_listp(Interpreter& lisp, Arguments args) { return lisp.truth(is_list_or_nil(args[0])); }

Result fn_type(Interpreter& lisp, Arguments args) {
  const char* name = nullptr;
  switch (args[0].kind()) {
    case ValueKind::kNil:
      return Value();
    case ValueKind::kInteger:
      name = "INT";
      break;
    case ValueKind::kReal:
      name = "REAL";
      break;
    case ValueKind::kString:
      name = "STR";
      break;
    case ValueKind::kSymbol:
      name = "SYM";
      break;
    case ValueKind::kList:
      name = "LIST";
      break;
    case ValueKind::kBuiltin:
      name = "SUBR";
      break;
    case ValueKind::kUserFunction:
      name = "USUBR";
      break;
    case ValueKind::kExternal:
      name = "EXRXSUBR";
      break;
    case ValueKind::kEntityName:
      name = "ENAME";
      break;
    case ValueKind::kSelectionSet:
      name = "PICKSET";
      break;
    case ValueKind::kVlaObject:
      name = "VLA-OBJECT";
      break;
    case ValueKind::kVariant:
      name = "VARIANT";
      break;
    case ValueKind::kCaughtError:
      name = "VL-CATCH-ALL-APPLY-ERROR";
      break;
  }
  return Value::symbol(lisp.symbols().intern(name));
}

constexpr Builtin kLists[] = {
    {"LIST", fn_list},
    {"CONS", fn_cons, nullptr, 2, 2},
    {"CAR", fn_walk<kA>, nullptr, 1, 1},
    {"CDR", fn_walk<kD>, nullptr, 1, 1},
    {"CAAR", fn_walk<kAA>, nullptr, 1, 1},
    {"CADR", fn_walk<kAD>, nullptr, 1, 1},
    {"CDAR", fn_walk<kDA>, nullptr, 1, 1},
    {"CDDR", fn_walk<kDD>, nullptr, 1, 1},
    {"CAAAR", fn_walk<kAAA>, nullptr, 1, 1},
    {"CAADR", fn_walk<kAAD>, nullptr, 1, 1},
    {"CADAR", fn_walk<kADA>, nullptr, 1, 1},
    {"CADDR", fn_walk<kADD>, nullptr, 1, 1},
    {"CDAAR", fn_walk<kDAA>, nullptr, 1, 1},
    {"CDADR", fn_walk<kDAD>, nullptr, 1, 1},
    {"CDDAR", fn_walk<kDDA>, nullptr, 1, 1},
    {"CDDDR", fn_walk<kDDD>, nullptr, 1, 1},
    {"NTH", fn_nth, nullptr, 2, 2},
    {"LENGTH", fn_length, nullptr, 1, 1},
    {"APPEND", fn_append},
    {"REVERSE", fn_reverse, nullptr, 1, 1},
    {"LAST", fn_last, nullptr, 1, 1},
    {"ASSOC", fn_assoc, nullptr, 2, 2},
    {"MEMBER", fn_member, nullptr, 2, 2},
    {"EQ", fn_eq, nullptr, 2, 2},
    {"EQUAL", fn_equal, nullptr, 2, 3},
    {"NOT", fn_not, nullptr, 1, 1},
    {"NULL", fn_not, nullptr, 1, 1},
    {"ATOM", fn_atom, nullptr, 1, 1},
    {"LISTP", fn_listp, nullptr, 1, 1},
    {"TYPE", fn_type, nullptr, 1, 1},
};

}  // namespace

std::span<const Builtin> list_builtins() { return kLists; }

}  // namespace standin::internal::lisp
