// acedInitGet and the getters: one prompt loop each over readPromptInput,
// the refusals of the RSG_ bits, and the RTKWORD text for acedGetInput.
#include "cad/ed/get_input.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "cad/ed/command_line.h"
#include "cad/ed/prompts.h"
#include "win32/codepage.h"

namespace {

struct InitGet {
  int flags = 0;
  std::string keywords;
};

struct GetterState {
  std::optional<InitGet> pending;
  // The text of the last RTKWORD, while no other getter has run since.
  std::optional<std::string> input;
};

GetterState& state() {
  static auto* s = new GetterState();
  return *s;
}

// What the getter that starts now works with: the conditions set for it,
// and no RTKWORD text from before.
InitGet begin_getter() {
  GetterState& s = state();
  InitGet init = s.pending.value_or(InitGet{});
  s.pending.reset();
  s.input.reset();
  return init;
}

// Copies text into a result buffer of kInputResultSize, cut before a
// character that does not fit whole.
void copy_result(ACHAR* result, const std::string& text) {
  const std::size_t limit = standin::kInputResultSize - 1;
  std::size_t length = 0;
  while (length < text.size()) {
    const std::size_t size =
        IsDBCSLeadByte(static_cast<BYTE>(text[length])) && length + 1 < text.size() ? 2 : 1;
    if (length + size > limit) break;
    length += size;
  }
  std::memcpy(result, text.data(), length);
  result[length] = '\0';
}

bool parse_integer(const std::string& text, int& value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  if (first == last) return false;
  long parsed = 0;
  const auto [end, error] = std::from_chars(first, last, parsed);
  if (error != std::errc() || end != last || parsed < -32768 || parsed > 32767) return false;
  value = static_cast<int>(parsed);
  return true;
}

bool parse_real(const std::string& text, double& value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  if (first == last) return false;
  double parsed = 0.0;
  const auto [end, error] = std::from_chars(first, last, parsed);
  if (error != std::errc() || end != last || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

// The message for a number the RSG_ bits refuse, or nullptr.
const char* refusal(int flags, double value) {
  const bool noZero = (flags & RSG_NOZERO) != 0;
  const bool noNegative = (flags & RSG_NONEG) != 0;
  const bool refused = (noZero && value == 0.0) || (noNegative && value < 0.0);
  if (!refused) return nullptr;
  if (noZero && noNegative) return "\nValue must be positive and nonzero.";
  return noNegative ? "\nValue must be positive." : "\nValue must be nonzero.";
}

// The number getters share everything but the parsing and the message for
// text that is not a number.
template <typename Value, typename Parse>
int get_number(const ACHAR* prompt, Value* result, Parse parse, const char* notANumber) {
  if (result == nullptr) return RTERROR;
  const InitGet init = begin_getter();
  for (;;) {
    const standin::PromptInput answer = standin::readPromptInput(prompt, 0);
    if (answer.kind == standin::PromptInputKind::kCancel) return RTCAN;
    if (answer.kind != standin::PromptInputKind::kLine) continue;
    if (answer.text.empty()) {
      if ((init.flags & RSG_NONULL) == 0) return RTNONE;
      if ((init.flags & RSG_OTHER) == 0) continue;
      state().input = std::string();
      return RTKWORD;
    }
    Value value{};
    if (parse(answer.text, value)) {
      if (const char* message = refusal(init.flags, static_cast<double>(value))) {
        acutPrintf("%s", message);
        continue;
      }
      *result = value;
      return RTNORM;
    }
    std::string keyword;
    if (standin::matchKeyword(init.keywords, answer.text, keyword)) {
      state().input = std::move(keyword);
      return RTKWORD;
    }
    if ((init.flags & RSG_OTHER) != 0) {
      state().input = answer.text;
      return RTKWORD;
    }
    acutPrintf("%s", notANumber);
  }
}

}  // namespace

int acedInitGet(int val, const ACHAR* kwl) {
  state().pending = InitGet{val, kwl != nullptr ? kwl : ""};
  // acedGetInput belongs right after its getter.
  state().input.reset();
  return RTNORM;
}

int acedGetKword(const ACHAR* prompt, ACHAR* result) {
  if (result == nullptr) return RTERROR;
  const InitGet init = begin_getter();
  for (;;) {
    const standin::PromptInput answer = standin::readPromptInput(prompt, 0);
    if (answer.kind == standin::PromptInputKind::kCancel) return RTCAN;
    if (answer.kind != standin::PromptInputKind::kLine) continue;
    if (answer.text.empty()) {
      if ((init.flags & RSG_NONULL) != 0 && (init.flags & RSG_OTHER) == 0) continue;
      copy_result(result, "");
      return (init.flags & RSG_NONULL) != 0 ? RTNORM : RTNONE;
    }
    std::string keyword;
    if (standin::matchKeyword(init.keywords, answer.text, keyword)) {
      copy_result(result, keyword);
      return RTNORM;
    }
    if ((init.flags & RSG_OTHER) != 0) {
      copy_result(result, answer.text);
      return RTNORM;
    }
    acutPrintf("\nInvalid option keyword.");
  }
}

int acedGetInt(const ACHAR* prompt, int* result) {
  return get_number(prompt, result, parse_integer, "\nRequires an integer value.");
}

int acedGetReal(const ACHAR* prompt, ads_real* result) {
  return get_number(prompt, result, parse_real, "\nRequires numeric value.");
}

int acedGetString(int cronly, const ACHAR* prompt, ACHAR* result) {
  if (result == nullptr) return RTERROR;
  begin_getter();
  const standin::PromptInput answer = standin::readPromptInput(prompt, cronly != 0 ? unsigned{standin::kPromptTakesSpaces} : 0u);
  if (answer.kind == standin::PromptInputKind::kCancel) return RTCAN;
  copy_result(result, answer.text);
  return RTNORM;
}

int acedGetInput(ACHAR* str) {
  const std::optional<std::string>& input = state().input;
  if (str == nullptr || !input.has_value()) return RTERROR;
  copy_result(str, *input);
  return RTNORM;
}
