// The reader: text to expressions, as the host reads what is typed at the
// command line or given to read.
#pragma once

#include <string_view>
#include <vector>

#include "cad/ed/lisp/internal/interpreter.h"

namespace standin::internal::lisp {

// The longest text read at once (bytes). Longer input is refused whole.
inline constexpr std::size_t kMaxInputLength = 1 << 20;

// Reads every expression of text into forms.
// Success: an empty result, forms holds the expressions in order.
// Failure: the host's reading error ("malformed list on input", "malformed
// string on input", "misplaced dot on input", "extra right paren on
// input"); forms is left empty.
Result read_all(Interpreter& lisp, std::string_view text, std::vector<Value>& forms);

// Counts how many lists text leaves open (-1 while a string is open), for
// a command line that asks for more input with "(_>".
int open_list_count(std::string_view text);

}  // namespace standin::internal::lisp
