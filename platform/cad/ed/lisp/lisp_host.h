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
// Status: the functions of the reader, evaluation (progn, setq, quote, if,
// cond, while, repeat, foreach, defun, lambda, and, or, apply, mapcar),
// numbers, lists, strings, printing, getvar, setvar, rtos, angtos, command,
// arxload and arxunload. A name outside them is "no function definition".
#pragma once

#include <string>
#include <string_view>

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

// Forgets every symbol the session has set or defined (tests).
void resetLispSession();

}  // namespace standin
