// Printing walks lists with a stack of its own, so a list nested deeper
// than the evaluator could nest calls still prints.
#include "cad/ed/lisp/internal/printer.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "cad/ed/lisp/internal/com_values.h"
#include "cad/ed/lisp/internal/interpreter.h"

namespace standin::internal::lisp {
namespace {

void append_string(std::string& out, const std::string& text, bool readable) {
  if (!readable) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\x1b':
        out += "\\e";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char octal[8];
          std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
          out += octal;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// "#<variant 3 5>": the type code, then the value as princ shows it.
void append_variant(std::string& out, const Value& value) {
  const VARIANT& variant = *as_variant(value);
  out += "#<variant " + std::to_string(variant.vt) + " " + variant_text(variant) + ">";
}

void append_atom(std::string& out, const Value& value, bool readable) {
  switch (value.kind()) {
    case ValueKind::kNil:
      out += "nil";
      return;
    case ValueKind::kInteger:
      out += std::to_string(value.integer());
      return;
    case ValueKind::kReal:
      out += format_real(value.real());
      return;
    case ValueKind::kString:
      append_string(out, value.string(), readable);
      return;
    case ValueKind::kSymbol:
      // The bridge's keywords print in the small letters they were defined
      // with (":vlax-true"); every other symbol in capitals.
      if (value.symbol()->name.starts_with(":VLAX-")) {
        for (const char c : value.symbol()->name) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      } else {
        out += value.symbol()->name;
      }
      return;
    case ValueKind::kBuiltin:
      out += "#<SUBR @" + address_of(value.builtin()) + " " + value.builtin()->name + ">";
      return;
    case ValueKind::kUserFunction: {
      const UserFunction& f = value.function();
      out += "#<USUBR @" + address_of(&f) + (f.name.empty() ? "" : " " + f.name) + ">";
      return;
    }
    case ValueKind::kExternal:
      out += "#<EXRXSUBR @" + address_of(value.externalName().data()) + " " + value.externalName() + ">";
      return;
    case ValueKind::kEntityName: {
      char buffer[48];
      std::snprintf(buffer, sizeof buffer, "<Entity name: %lx>", static_cast<unsigned long>(value.name()[0]));
      out += buffer;
      return;
    }
    case ValueKind::kSelectionSet: {
      char buffer[48];
      std::snprintf(buffer, sizeof buffer, "<Selection set: %lx>", static_cast<unsigned long>(value.name()[0]));
      out += buffer;
      return;
    }
    case ValueKind::kVlaObject:
      out += object_text(as_object(value)->interfaceName, as_object(value)->address);
      return;
    case ValueKind::kVariant:
      append_variant(out, value);
      return;
    case ValueKind::kCaughtError:
      out += "#<%catch-all-apply-error%>";
      return;
    case ValueKind::kList:
      break;
  }
}

std::string print(const Value& value, bool readable) {
  std::string out;
  // Each entry is the rest of a list still to print.
  std::vector<const Value*> rests;
  const Value* next = &value;
  while (true) {
    if (next != nullptr) {
      if (next->isList()) {
        out += '(';
        rests.push_back(&next->cons().cdr);
        next = &next->cons().car;
        continue;
      }
      append_atom(out, *next, readable);
      next = nullptr;
    }
    if (rests.empty()) break;
    const Value* rest = rests.back();
    if (rest->isList()) {
      out += ' ';
      rests.back() = &rest->cons().cdr;
      next = &rest->cons().car;
    } else {
      if (!rest->isNil()) {
        out += " . ";
        append_atom(out, *rest, readable);
      }
      out += ')';
      rests.pop_back();
    }
  }
  return out;
}

}  // namespace

std::string address_of(const void* p) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%08lx",
                static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(p) & 0xffffffffu));
  return buffer;
}

std::string print_readable(const Value& value) { return print(value, true); }
std::string print_plain(const Value& value) { return print(value, false); }

std::string format_real(double value) {
  // The host's C library: "1.#INF", "-1.#INF", "-1.#IND" for what is not finite.
  if (std::isnan(value)) return "-1.#IND";
  if (std::isinf(value)) return value > 0 ? "1.#INF" : "-1.#INF";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  std::string text = buffer;
  const std::size_t e = text.find('e');
  std::string mantissa = e == std::string::npos ? text : text.substr(0, e);
  std::string exponent = e == std::string::npos ? "" : text.substr(e + 1);
  // A real always shows its point: 1.0, 1.0e+006.
  if (mantissa.find('.') == std::string::npos) mantissa += ".0";
  if (exponent.empty()) return mantissa;
  // Three exponent digits, as the host's C library writes them.
  const char sign = exponent[0];
  std::string digits = exponent.substr(1);
  while (digits.size() < 3) digits.insert(digits.begin(), '0');
  return mantissa + "e" + sign + digits;
}

}  // namespace standin::internal::lisp
