// Strings and printing: strcat, strlen, substr, strcase, itoa, atoi, atof,
// princ, prin1, print.
//
// FIXME: substr and strlen count bytes; the host counts the characters of
// a double-byte code page.
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "cad/ed/lisp/internal/interpreter.h"
#include "cad/ed/lisp/internal/printer.h"

namespace standin::internal::lisp {
namespace {

Result fn_strcat(Interpreter& lisp, Arguments args) {
  std::string text;
  for (const Value& v : args) {
    if (v.kind() != ValueKind::kString) return bad_argument_type("stringp", v);
    if (!lisp.charge(v.string().size())) return Interpreter::budget_error();
    text += v.string();
  }
  return Value::string(std::move(text));
}

Result fn_strlen(Interpreter&, Arguments args) {
  std::size_t length = 0;
  for (const Value& v : args) {
    if (v.kind() != ValueKind::kString) return bad_argument_type("stringp", v);
    length += v.string().size();
  }
  return Value::integer(static_cast<std::int32_t>(length));
}

// (substr string start [length]): start counts from 1.
Result fn_substr(Interpreter&, Arguments args) {
  if (args[0].kind() != ValueKind::kString) return bad_argument_type("stringp", args[0]);
  if (args[1].kind() != ValueKind::kInteger) return bad_argument_type("fixnump:", args[1]);
  const std::string& text = args[0].string();
  const std::int32_t start = args[1].integer();
  if (start < 1) return bad_argument_value(args[1]);
  std::size_t count = std::string::npos;
  if (args.size() == 3) {
    if (args[2].kind() != ValueKind::kInteger) return bad_argument_type("fixnump:", args[2]);
    if (args[2].integer() < 0) return bad_argument_value(args[2]);
    count = static_cast<std::size_t>(args[2].integer());
  }
  const auto from = static_cast<std::size_t>(start - 1);
  if (from >= text.size()) return Value::string("");
  return Value::string(text.substr(from, count));
}

// (strcase string [lower]): capitals, or small letters when lower is not nil.
Result fn_strcase(Interpreter&, Arguments args) {
  if (args[0].kind() != ValueKind::kString) return bad_argument_type("stringp", args[0]);
  const bool lower = args.size() == 2 && !args[1].isNil();
  std::string text = args[0].string();
  for (char& c : text) {
    if (lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!lower && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return Value::string(std::move(text));
}

Result fn_itoa(Interpreter&, Arguments args) {
  if (args[0].kind() != ValueKind::kInteger) return bad_argument_type("fixnump:", args[0]);
  return Value::string(std::to_string(args[0].integer()));
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// As the host's C library reads a number: leading blanks, a sign, digits;
// what follows is ignored, and a value beyond 32 bits is held at the limit.
Result fn_atoi(Interpreter&, Arguments args) {
  if (args[0].kind() != ValueKind::kString) return bad_argument_type("stringp", args[0]);
  const std::string& text = args[0].string();
  std::size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > std::int64_t{1} << 32) value = std::int64_t{1} << 32;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) value = std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) value = std::numeric_limits<std::int32_t>::min();
  return Value::integer(static_cast<std::int32_t>(value));
}

// Leading blanks, then the longest decimal number there; 0.0 when none.
Result fn_atof(Interpreter&, Arguments args) {
  if (args[0].kind() != ValueKind::kString) return bad_argument_type("stringp", args[0]);
  const std::string& text = args[0].string();
  std::size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  std::size_t mantissaDigits = i - digits;
  if (i < text.size() && text[i] == '.') {
    const std::size_t point = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    mantissaDigits += i - point;
  }
  if (mantissaDigits == 0) return Value::real(0.0);
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t exponent = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    if (j > exponent) i = j;
  }
  std::string number = text.substr(start, i - start);
  if (!number.empty() && number[0] == '+') number.erase(0, 1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    const std::size_t e = number.find_first_of("eE");
    const bool tiny = e != std::string::npos && e + 1 < number.size() && number[e + 1] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    if (number[0] == '-') value = -value;
  }
  return Value::real(value);
}

// The optional file argument of the printing functions: this host opens no
// files, so only nil (the command line) is accepted.
Result check_file(Arguments args) {
  if (args.size() == 2 && !args[1].isNil()) return bad_argument_type("streamp", args[1]);
  return Value();
}

Result fn_princ(Interpreter& lisp, Arguments args) {
  if (args.empty()) return Value::symbol(lisp.blank());
  if (Result r = check_file(args); !r.ok()) return r;
  lisp.write(print_plain(args[0]));
  return args[0];
}

Result fn_prin1(Interpreter& lisp, Arguments args) {
  if (args.empty()) return Value::symbol(lisp.blank());
  if (Result r = check_file(args); !r.ok()) return r;
  lisp.write(print_readable(args[0]));
  return args[0];
}

// print: a new line first and a space after.
Result fn_print(Interpreter& lisp, Arguments args) {
  if (args.empty()) return Value::symbol(lisp.blank());
  if (Result r = check_file(args); !r.ok()) return r;
  lisp.write("\n" + print_readable(args[0]) + " ");
  return args[0];
}

constexpr Builtin kStrings[] = {
    {"STRCAT", fn_strcat},
    {"STRLEN", fn_strlen},
    {"SUBSTR", fn_substr, nullptr, 2, 3},
    {"STRCASE", fn_strcase, nullptr, 1, 2},
    {"ITOA", fn_itoa, nullptr, 1, 1},
    {"ATOI", fn_atoi, nullptr, 1, 1},
    {"ATOF", fn_atof, nullptr, 1, 1},
    {"PRINC", fn_princ, nullptr, 0, 2},
    {"PRIN1", fn_prin1, nullptr, 0, 2},
    {"PRINT", fn_print, nullptr, 0, 2},
};

}  // namespace

std::span<const Builtin> string_builtins() { return kStrings; }

}  // namespace standin::internal::lisp
