// libFuzzer target: any text through the LISP reader and evaluator. Every
// input must end with a value or an error, never crash, overflow the stack
// or hang: the fuzzed interpreter has a budget and leaves the host alone
// (no command input, no module loading).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cad/ed/lisp/internal/interpreter.h"
#include "cad/ed/lisp/internal/printer.h"
#include "cad/ed/system_variables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace standin::internal::lisp;
  Limits limits;
  limits.budget = 200000;
  limits.hostEffects = false;
  Interpreter lisp(limits);
  lisp.setOutput([](std::string_view) {});
  const Result r = lisp.evaluateText(std::string_view(reinterpret_cast<const char*>(data), size));
  // An error always says what went wrong.
  if (!r.ok() && r.error().empty()) __builtin_trap();
  if (r.ok()) (void)print_readable(r.value());
  // setvar may have changed the session's variables: each input starts
  // from the same host.
  standin::resetSessionVariables();
  return 0;
}
