// The LISP function "vistamere" and the module's LISP table.
#include "shell/lisp_function.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "core/vistamere_app.h"

namespace vistamere {

namespace {

constexpr std::array<LispEntry, 1> kLispTable{{
    {"vistamere", &VistamereLispFunction, true},
}};

struct ChainDeleter {
  void operator()(resbuf* rb) const { acutRelRb(rb); }
};
using ResbufChain = std::unique_ptr<resbuf, ChainDeleter>;

// The host hands back numbers as 16-bit LISP integers: the low 16 bits,
// read as signed (32768 comes back as -32768).
short Low16(int value) { return static_cast<short>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value))); }

// The seven settings in their list order: TimerInterval, Enabled, whether
// the 'Previous' set is preserved, AutoLoad, ShowButton, DefaultShowNested,
// ButtonPosition.
ResbufChain SettingsList(const VistamereApp& app) {
  const int values[] = {app.TimerInterval(),    app.Enabled() ? 1 : 0,    app.Invasive() ? 0 : 1,
                        app.AutoLoad() ? 1 : 0, app.ShowButton() ? 1 : 0, app.DefaultShowNested() ? 1 : 0,
                        app.ButtonPosition()};
  ResbufChain head;
  resbuf* tail = nullptr;
  for (int value : values) {
    resbuf* rb = acutNewRb(RTSHORT);
    if (rb == nullptr) return nullptr;
    rb->resval.rint = Low16(value);
    if (tail == nullptr) {
      head.reset(rb);
    } else {
      tail->rbnext = rb;
    }
    tail = rb;
  }
  return head;
}

enum class ArgumentKind { kNumber, kNil, kOther };

struct Argument {
  ArgumentKind kind = ArgumentKind::kOther;
  int number = 0;
};

// A real truncated toward zero. Beyond the range of an int it stops at the
// limit (the sign is what most positions look at); NaN counts as 0.
int TruncatedReal(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
  constexpr double kMin = static_cast<double>(std::numeric_limits<int>::min());
  if (value >= kMax) return std::numeric_limits<int>::max();
  if (value <= kMin) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// The argument that starts at rb; next is where the following one starts.
// A list arrives as RTLB .. RTLE with its elements (and nested lists) in
// between: it is one argument.
Argument ReadArgument(const resbuf* rb, const resbuf*& next) {
  next = rb->rbnext;
  switch (rb->restype) {
    case RTSHORT:
      return {ArgumentKind::kNumber, rb->resval.rint};
    case RTLONG:
      return {ArgumentKind::kNumber, rb->resval.rlong};
    case RTREAL:
      return {ArgumentKind::kNumber, TruncatedReal(rb->resval.rreal)};
    case RTNIL:
      return {ArgumentKind::kNil, 0};
    case RTLB: {
      int depth = 1;
      while (next != nullptr && depth > 0) {
        if (next->restype == RTLB) ++depth;
        if (next->restype == RTLE) --depth;
        next = next->rbnext;
      }
      return {};
    }
    default:
      return {};
  }
}

// What argument `position` (0 to 6) does, by its kind: a number sets the
// setting from the number, nil leaves it, anything else (T, a string, a
// list) switches it off or resets it.
void ApplyArgument(VistamereApp& app, int position, const Argument& arg) {
  if (arg.kind == ArgumentKind::kNil) return;
  const bool number = arg.kind == ArgumentKind::kNumber;
  const bool on = number && arg.number != 0;
  switch (position) {
    case 0:
      // A negative interval, or no number, changes nothing.
      if (number && arg.number >= 0) app.SetTimerInterval(arg.number);
      break;
    case 1:
      app.SetEnabled(on);
      app.RestartHover(false);
      break;
    case 2:
      // A non-zero number preserves the 'Previous' set.
      app.SetInvasive(!on);
      break;
    case 3:
      app.SetAutoLoad(on);
      break;
    case 4:
      app.SetShowButton(on);
      break;
    case 5:
      app.SetDefaultShowNested(on);
      break;
    case 6:
      app.SetButtonPosition(number ? arg.number : -1);
      break;
    default:
      break;
  }
}

}  // namespace

std::span<const LispEntry> LispTable() { return kLispTable; }

void DefineLispFunctions() {
  for (std::size_t code = 0; code < kLispTable.size(); ++code) {
    const LispEntry& entry = kLispTable[code];
    acedDefun(entry.name, static_cast<int>(code));
    if (entry.registerDirect) acedRegFunc(entry.function, static_cast<int>(code));
  }
}

void UndefineLispFunctions() {
  for (std::size_t code = 0; code < kLispTable.size(); ++code) acedUndef(kLispTable[code].name, static_cast<int>(code));
}

int InvokeLispFunction() {
  const int code = acedGetFunCode();
  if (code < 0 || static_cast<std::size_t>(code) >= kLispTable.size()) return RSERR;
  return kLispTable[static_cast<std::size_t>(code)].function();
}

int VistamereLispFunction() noexcept {
  try {
    VistamereApp& app = App();
    // The caller gets the settings as they were before this call.
    ResbufChain before = SettingsList(app);
    if (before == nullptr) return RSERR;
    acedRetList(before.get());
    int position = 0;
    for (const resbuf* rb = acedGetArgs(); rb != nullptr && position < 7; ++position) {
      const resbuf* next = nullptr;
      const Argument arg = ReadArgument(rb, next);
      ApplyArgument(app, position, arg);
      rb = next;
    }
    return RSRSLT;
  } catch (...) {
    return RSERR;
  }
}

}  // namespace vistamere
