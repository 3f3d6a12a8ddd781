// The `#com` steps of a host script: what a macro writer does with an
// automation object, read into a ComStep before anything runs.
//
//   #com create app Vistamere.Application
//   #com put app TimerInterval 750
//   #com get sw = app ScopeWindow
//   #com call sw Engage True
//   #com sink ext
//   #com answer ext AddScopeText Body "Owner: survey"
//   #com raise ext AddScopeText "No owner on record"
//   #com release sw
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cadhost {

enum class ComVerb { kCreate, kGet, kPut, kCall, kSink, kAnswer, kRaise, kRelease };

// A literal argument as written: a 32-bit integer, a real, a "string"
// (UTF-8, escapes resolved), True/False, or the name of an object the
// script holds.
struct ComValue {
  enum class Kind { kInteger, kReal, kString, kBoolean, kObject };
  Kind kind = Kind::kInteger;
  long integer = 0;
  double real = 0.0;
  bool boolean = false;
  // The string (kString) or the object's name (kObject).
  std::string text;
};

struct ComStep {
  ComVerb verb = ComVerb::kCreate;
  // The object the step acts on; for create the name the new object gets.
  std::string name;
  // get and call: the name the result (an object) gets, or empty.
  std::string resultName;
  // The ProgID (create), property (get, put), method (call) or event
  // (answer).
  std::string member;
  // The value of a put (one), or a call's arguments in written order.
  std::vector<ComValue> arguments;
  // answer: the by-reference string parameter the line goes to (empty: the
  // event's last one) and the line (UTF-8); no line clears the answer.
  // raise: the description of the error the sink answers with, in `answer`.
  std::string parameter;
  bool hasAnswer = false;
  std::string answer;
};

// Reads the text after `#com`. Success: true with `step` filled. Failure:
// false with what was expected and what was found in `problem`.
bool ParseComStep(std::string_view text, ComStep& step, std::string& problem);

// "Name", "3", "-2.5", "True", or the string quoted with its escapes, as
// the step was written.
std::string FormatComValue(const ComValue& value);

}  // namespace cadhost
