// AutoLISP at the command line: what the user types starting with "(" or
// "!" is read, evaluated and its value printed, as the host does.
//
//   standin::evaluateLispInput("(setq a (+ 1 2))");   // prints "\n3"
//   standin::evaluateLispInput("!a");                 // prints "\n3"
//   standin::evaluateLispInput("(car 1)");            // prints "\n; error: bad argument type: consp 1"
//
// The session has one symbol table, kept until the process ends (or
// resetLispSession); external functions are the current document's
// (lisp/external_functions.h).
//
// Status: the reader (integers, reals, strings with escapes, symbols, T,
// nil, quote, lists, dotted pairs, both kinds of comment); the forms quote,
// setq, if, cond, while, repeat, foreach, progn, and, or, defun (locals
// after "/"), lambda; apply and mapcar; arithmetic (+ - * / rem 1+ 1- abs
// min max fix float), comparisons (= /= < > <= >=), predicates (eq equal
// not null atom listp numberp zerop minusp type); list, cons, car, cdr and
// their compositions, nth, length, append, reverse, assoc, member, last;
// strcat, strlen, substr, strcase, itoa, atoi, atof; princ, prin1, print;
// getvar, setvar, rtos, angtos, command, arxload, arxunload; PI; the COM
// bridge (vl-load-com, vlax-create-object, vlax-get-property,
// vlax-put-property, vlax-invoke-method and their kin, variants,
// vl-catch-all-apply: lisp/internal/builtins_com.cpp). Any other
// name is "no function definition". Nesting deeper than 1000 evaluations
// is an error, as is input over a megabyte.
#pragma once

#include <string>
#include <string_view>

struct IDispatch;

namespace standin {

// Evaluates text typed at the command line: one or more expressions, or
// "!" and an expression (usually a symbol). Each value is printed with
// acutPrintf on a line of its own as prin1 prints it ("\n(500 1 0 1 1 0 -1)",
// "\n\"text\"", "\n3.14159", "\nnil"); nothing for the blank value of
// (princ). An error prints "\n; error: " and the host's message, and ends
// the evaluation; text that does not read (unbalanced, a string without its
// end, a misplaced dot) evaluates nothing. Editor reactors hear
// lispWillStart, then lispEnded or (after an error) lispCancelled, and the
// host is not quiescent meanwhile.
// Returns true when everything was evaluated without an error. Nothing is
// thrown: running out of memory is an error like the others.
bool evaluateLispInput(const std::string& text);

// How many lists text leaves open, so that a command line can ask for more
// with "(_>" before it evaluates; -1 while a string is open. 0 for text
// that is complete (or has more closing parentheses than opening ones).
int lispOpenListCount(std::string_view text) noexcept;

// Forgets every symbol the session has set or defined, releasing the
// automation objects it holds (tests; before CoUninitialize, which frees
// their servers).
void resetLispSession();

// Sets the session's symbol `name` to a VLA-object for `object` (retained),
// as the host hands its own automation objects to LISP. False for a null
// object or a constant symbol (nothing changes then).
bool setLispObject(std::string_view name, IDispatch* object);

}  // namespace standin
