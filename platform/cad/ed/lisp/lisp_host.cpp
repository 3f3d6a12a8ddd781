// The command line's LISP session: one interpreter for the host's life,
// its values printed as the command line shows them.
#include "cad/ed/lisp/lisp_host.h"

#include <memory>
#include <vector>

#include "cad/ed/command_line.h"
#include "cad/ed/editor.h"
#include "cad/ed/internal/editor_events.h"
#include "cad/ed/lisp/internal/com_values.h"
#include "cad/ed/lisp/internal/interpreter.h"
#include "cad/ed/lisp/internal/printer.h"
#include "cad/ed/lisp/internal/reader.h"

namespace {

using standin::internal::lisp::Interpreter;
using standin::internal::lisp::Result;
using standin::internal::lisp::Value;

std::unique_ptr<Interpreter>& session() {
  static auto* s = new std::unique_ptr<Interpreter>();
  if (*s == nullptr) *s = std::make_unique<Interpreter>(standin::internal::lisp::Limits{});
  return *s;
}

void print_error(const std::string& message) { acutPrintf("\n; error: %s", message.c_str()); }

std::string first_line(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

bool evaluate(Interpreter& lisp, const std::string& text) {
  std::string_view source = text;
  // "!a" shows a's value, as "!(f)" shows f's.
  if (!source.empty() && source.front() == '!') source.remove_prefix(1);
  std::vector<Value> forms;
  if (Result r = standin::internal::lisp::read_all(lisp, source, forms); !r.ok()) {
    print_error(r.error());
    return false;
  }
  for (const Value& form : forms) {
    Result r = lisp.eval(form);
    if (!r.ok()) {
      print_error(r.error());
      return false;
    }
    if (r.value().is(lisp.blank())) continue;
    acutPrintf("\n%s", standin::internal::lisp::print_readable(r.value()).c_str());
  }
  return true;
}

}  // namespace

namespace standin {

bool evaluateLispInput(const std::string& text) {
  using internal::notify_editor_reactors;
  bool ok = false;
  try {
    const std::string line = first_line(text);
    notify_editor_reactors(&AcEditorReactor::lispWillStart, line.c_str());
    {
      internal::BusyScope busy;
      ok = evaluate(*session(), text);
    }
  } catch (...) {
    // Out of memory while evaluating: the session stays usable.
    print_error("insufficient memory");
    ok = false;
  }
  if (ok) {
    notify_editor_reactors(&AcEditorReactor::lispEnded);
  } else {
    notify_editor_reactors(&AcEditorReactor::lispCancelled);
  }
  return ok;
}

int lispOpenListCount(std::string_view text) noexcept { return internal::lisp::open_list_count(text); }

void resetLispSession() { session().reset(); }

bool setLispObject(std::string_view name, IDispatch* object) {
  if (object == nullptr) return false;
  try {
    internal::lisp::Symbol* symbol = session()->symbols().intern(name);
    if (symbol->constant) return false;
    symbol->value = internal::lisp::make_object(ComPtr<IDispatch>(object));
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace standin
