// Arithmetic and comparison. Integers are 32 bits and wrap on overflow, as
// the host's do; a real anywhere in the arguments makes the result real.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "cad/ed/lisp/internal/interpreter.h"

namespace standin::internal::lisp {
namespace {

std::int32_t wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

Result check_numbers(Arguments args) {
  for (const Value& v : args)
    if (!v.isNumber()) return bad_argument_type("numberp:", v);
  return Value();
}

bool any_real(Arguments args) {
  for (const Value& v : args)
    if (v.kind() == ValueKind::kReal) return true;
  return false;
}

enum class Operation { kAdd, kSubtract, kMultiply, kDivide, kRemainder };

Result arithmetic(Arguments args, Operation op) {
  if (Result r = check_numbers(args); !r.ok()) return r;
  if (args.empty()) return Value::integer(0);
  if (args.size() == 1 && op == Operation::kSubtract) {
    if (args[0].kind() == ValueKind::kReal) return Value::real(-args[0].real());
    return Value::integer(wrap(-std::int64_t{args[0].integer()}));
  }
  if (any_real(args)) {
    double result = args[0].number();
    for (std::size_t i = 1; i < args.size(); ++i) {
      const double x = args[i].number();
      switch (op) {
        case Operation::kAdd:
          result += x;
          break;
        case Operation::kSubtract:
          result -= x;
          break;
        case Operation::kMultiply:
          result *= x;
          break;
        case Operation::kDivide:
          if (x == 0.0) return Result::error("divide by zero");
          result /= x;
          break;
        case Operation::kRemainder:
          if (x == 0.0) return Result::error("divide by zero");
          result = std::fmod(result, x);
          break;
      }
    }
    return Value::real(result);
  }
  std::int32_t result = args[0].integer();
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::int32_t x = args[i].integer();
    switch (op) {
      case Operation::kAdd:
        result = wrap(std::int64_t{result} + x);
        break;
      case Operation::kSubtract:
        result = wrap(std::int64_t{result} - x);
        break;
      case Operation::kMultiply:
        result = wrap(std::int64_t{result} * x);
        break;
      case Operation::kDivide:
        if (x == 0) return Result::error("divide by zero");
        result = wrap(std::int64_t{result} / x);  // toward zero; the one overflow wraps
        break;
      case Operation::kRemainder:
        if (x == 0) return Result::error("divide by zero");
        result = static_cast<std::int32_t>(std::int64_t{result} % x);
        break;
    }
  }
  return Value::integer(result);
}

Result fn_add(Interpreter&, Arguments args) { return arithmetic(args, Operation::kAdd); }
Result fn_subtract(Interpreter&, Arguments args) { return arithmetic(args, Operation::kSubtract); }
Result fn_multiply(Interpreter&, Arguments args) { return arithmetic(args, Operation::kMultiply); }
Result fn_divide(Interpreter&, Arguments args) { return arithmetic(args, Operation::kDivide); }
Result fn_rem(Interpreter&, Arguments args) { return arithmetic(args, Operation::kRemainder); }

Result step(Arguments args, int delta) {
  if (Result r = check_numbers(args); !r.ok()) return r;
  if (args[0].kind() == ValueKind::kReal) return Value::real(args[0].real() + delta);
  return Value::integer(wrap(std::int64_t{args[0].integer()} + delta));
}

Result fn_increment(Interpreter&, Arguments args) { return step(args, 1); }
Result fn_decrement(Interpreter&, Arguments args) { return step(args, -1); }

Result fn_abs(Interpreter&, Arguments args) {
  if (Result r = check_numbers(args); !r.ok()) return r;
  if (args[0].kind() == ValueKind::kReal) return Value::real(std::fabs(args[0].real()));
  return Value::integer(wrap(std::llabs(std::int64_t{args[0].integer()})));
}

Result extreme(Arguments args, bool greatest) {
  if (Result r = check_numbers(args); !r.ok()) return r;
  if (args.empty()) return Value::integer(0);
  const bool real = any_real(args);
  std::size_t best = 0;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const double x = args[i].number(), b = args[best].number();
    if (greatest ? x > b : x < b) best = i;
  }
  if (real) return Value::real(args[best].number());
  return args[best];
}

Result fn_min(Interpreter&, Arguments args) { return extreme(args, false); }
Result fn_max(Interpreter&, Arguments args) { return extreme(args, true); }

Result fn_fix(Interpreter&, Arguments args) {
  if (Result r = check_numbers(args); !r.ok()) return r;
  if (args[0].kind() == ValueKind::kInteger) return args[0];
  const double t = std::trunc(args[0].real());
  // Beyond 32 bits the host keeps the real truncated.
  if (!(t >= std::numeric_limits<std::int32_t>::min() && t <= std::numeric_limits<std::int32_t>::max()))
    return Value::real(t);
  return Value::integer(static_cast<std::int32_t>(t));
}

Result fn_float(Interpreter&, Arguments args) {
  if (Result r = check_numbers(args); !r.ok()) return r;
  return Value::real(args[0].number());
}

// Comparisons take numbers, or strings (by character codes).
enum class Compare { kEqual, kNotEqual, kLess, kGreater, kLessEqual, kGreaterEqual };

// <0, 0, >0; or an error for operands that do not compare.
Result order(const Value& a, const Value& b, int& sign) {
  if (a.isNumber() && b.isNumber()) {
    const double x = a.number(), y = b.number();
    if (a.kind() == ValueKind::kInteger && b.kind() == ValueKind::kInteger) {
      sign = a.integer() < b.integer() ? -1 : (a.integer() > b.integer() ? 1 : 0);
    } else {
      sign = x < y ? -1 : (x > y ? 1 : 0);
    }
    return Value();
  }
  if (a.kind() == ValueKind::kString && b.kind() == ValueKind::kString) {
    const int c = std::strcmp(a.string().c_str(), b.string().c_str());
    sign = c < 0 ? -1 : (c > 0 ? 1 : 0);
    return Value();
  }
  return bad_argument_type("numberp:", a.isNumber() || a.kind() == ValueKind::kString ? b : a);
}

Result compare(Interpreter& lisp, Arguments args, Compare how) {
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    const Value& a = args[i];
    const Value& b = args[i + 1];
    bool holds = false;
    if ((how == Compare::kEqual || how == Compare::kNotEqual) &&
        !((a.isNumber() || a.kind() == ValueKind::kString) && (b.isNumber() || b.kind() == ValueKind::kString))) {
      // Other values are equal when they are the same object.
      holds = a.identical(b) == (how == Compare::kEqual);
    } else {
      int sign = 0;
      if (Result r = order(a, b, sign); !r.ok()) return r;
      switch (how) {
        case Compare::kEqual:
          holds = sign == 0;
          break;
        case Compare::kNotEqual:
          holds = sign != 0;
          break;
        case Compare::kLess:
          holds = sign < 0;
          break;
        case Compare::kGreater:
          holds = sign > 0;
          break;
        case Compare::kLessEqual:
          holds = sign <= 0;
          break;
        case Compare::kGreaterEqual:
          holds = sign >= 0;
          break;
      }
    }
    if (!holds) return Value();
  }
  if (args.size() == 1 && !args[0].isNumber() && args[0].kind() != ValueKind::kString && how != Compare::kEqual &&
      how != Compare::kNotEqual)
    return bad_argument_type("numberp:", args[0]);
  return lisp.truth(true);
}

Result fn_equal_numbers(Interpreter& lisp, Arguments args) { return compare(lisp, args, Compare::kEqual); }
Result fn_not_equal(Interpreter& lisp, Arguments args) { return compare(lisp, args, Compare::kNotEqual); }
Result fn_less(Interpreter& lisp, Arguments args) { return compare(lisp, args, Compare::kLess); }
Result fn_greater(Interpreter& lisp, Arguments args) { return compare(lisp, args, Compare::kGreater); }
Result fn_less_equal(Interpreter& lisp, Arguments args) { return compare(lisp, args, Compare::kLessEqual); }
Result fn_greater_equal(Interpreter& lisp, Arguments args) { return compare(lisp, args, Compare::kGreaterEqual); }

Result fn_numberp(Interpreter& lisp, Arguments args) { return lisp.truth(args[0].isNumber()); }

Result fn_zerop(Interpreter& lisp, Arguments args) {
  if (Result r = check_numbers(args); !r.ok()) return r;
  return lisp.truth(args[0].number() == 0.0);
}

Result fn_minusp(Interpreter& lisp, Arguments args) {
  if (Result r = check_numbers(args); !r.ok()) return r;
  return lisp.truth(args[0].number() < 0.0);
}

constexpr Builtin kNumbers[] = {
    {"+", fn_add},
    {"-", fn_subtract},
    {"*", fn_multiply},
    {"/", fn_divide},
    {"REM", fn_rem},
    {"1+", fn_increment, nullptr, 1, 1},
    {"1-", fn_decrement, nullptr, 1, 1},
    {"ABS", fn_abs, nullptr, 1, 1},
    {"MIN", fn_min},
    {"MAX", fn_max},
    {"FIX", fn_fix, nullptr, 1, 1},
    {"FLOAT", fn_float, nullptr, 1, 1},
    {"=", fn_equal_numbers, nullptr, 1, -1},
    {"/=", fn_not_equal, nullptr, 1, -1},
    {"<", fn_less, nullptr, 1, -1},
    {">", fn_greater, nullptr, 1, -1},
    {"<=", fn_less_equal, nullptr, 1, -1},
    {">=", fn_greater_equal, nullptr, 1, -1},
    {"NUMBERP", fn_numberp, nullptr, 1, 1},
    {"ZEROP", fn_zerop, nullptr, 1, 1},
    {"MINUSP", fn_minusp, nullptr, 1, 1},
};

}  // namespace

std::span<const Builtin> number_builtins() { return kNumbers; }

}  // namespace standin::internal::lisp
