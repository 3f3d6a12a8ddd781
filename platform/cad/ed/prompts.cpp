// The prompts' shared wait for input and the point prompt.
#include "cad/ed/prompts.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "cad/base/ads_types.h"
#include "cad/db/database.h"
#include "cad/ed/command_line.h"
#include "cad/ed/internal/command_input_queue.h"
#include "cad/ed/internal/editor_events.h"
#include "cad/ge/matrix3d.h"
#include "win32/clock.h"
#include "win32/message.h"
#include "win32/thread.h"

namespace {

// A wait longer than this in virtual time gets no answer: the timers that
// keep the loop busy will not type one.
constexpr DWORD kMaxVirtualWaitMs = 60 * 60 * 1000;

struct Wait {
  std::string prompt;
  bool takesPicks = false;
  bool hasPick = false;
  AcGePoint3d pick;
};

std::vector<Wait*>& waits() {
  static auto* s = new std::vector<Wait*>();
  return *s;
}

// The wait of one prompt: registered while it runs, the previous prompt
// shown again when it ends.
class WaitScope {
 public:
  explicit WaitScope(Wait& wait) {
    waits().push_back(&wait);
    standin::setCommandPrompt(wait.prompt.c_str());
  }
  ~WaitScope() {
    waits().pop_back();
    standin::setCommandPrompt(waits().empty() ? "Command: " : waits().back()->prompt.c_str());
    // Input typed ahead of this answer is for whoever reads next; at the
    // command prompt that is the command-line window.
    if (standin::internal::has_input_window()) standin::internal::notify_input_waiting();
  }
  WaitScope(const WaitScope&) = delete;
  WaitScope& operator=(const WaitScope&) = delete;
};

standin::PromptInput cancelled() {
  acutPrintf("*Cancel*");
  standin::internal::mark_command_cancelled();
  return {};
}

bool parse_real(std::string_view text, double& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  double parsed = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

}  // namespace

namespace standin {
namespace {

PromptInput read_prompt_input(const char* prompt, unsigned flags) {
  internal::BusyScope busy;
  Wait wait;
  wait.prompt = std::string(internal::prompt_prefix()) + (prompt != nullptr ? prompt : "");
  wait.takesPicks = (flags & kPromptTakesPicks) != 0;
  acutPrintf("\n%s", wait.prompt.c_str());
  WaitScope scope(wait);
  const bool takesSpaces = (flags & kPromptTakesSpaces) != 0;
  DWORD start = GetTickCount();
  for (;;) {
    if (auto token = internal::take_input_token(!takesSpaces)) {
      if (token->kind == internal::InputToken::Kind::kCancel) return cancelled();
      if (token->echo) acutPrintf("%s", token->text.c_str());
      if (!takesSpaces && !token->text.empty() && token->text.front() == '\'') {
        // A transparent command, then this prompt again.
        internal::run_transparent_command(token->text);
        acutPrintf("\n%s", wait.prompt.c_str());
        start = GetTickCount();
        continue;
      }
      return {PromptInputKind::kLine, std::move(token->text), {}};
    }
    if (wait.hasPick) return {PromptInputKind::kPick, {}, wait.pick};
    if (!IsFollowingRealTime() && GetTickCount() - start > kMaxVirtualWaitMs) return cancelled();
    MSG msg;
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      // WM_QUIT belongs to the outermost loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return cancelled();
    }
    if (got < 0) return cancelled();
    if (internal::take_input_notification(msg) || (msg.hwnd == nullptr && msg.message == WM_NULL)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace

PromptInput readPromptInput(const char* prompt, unsigned flags) {
  PromptInput answer = read_prompt_input(prompt, flags);
  // Text that waited for the host to be idle (a prompt outside any
  // command has just ended) can run now.
  internal::flush_idle_input();
  return answer;
}

bool isPickAwaited() {
  return !waits().empty() && waits().back()->takesPicks && !waits().back()->hasPick;
}

bool deliverPick(const AcGePoint3d& wcsPoint) {
  if (!isPickAwaited()) return false;
  waits().back()->pick = wcsPoint;
  waits().back()->hasPick = true;
  // A pick handed over from outside any window procedure (the scripted
  // user, a hook) must still end the wait the loop is in.
  if (CurrentMessageSource() == MessageSource::kNone) PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
  return true;
}

bool parsePointText(std::string_view text, AcGePoint3d& point) {
  double coordinates[3] = {0.0, 0.0, 0.0};
  int count = 0;
  for (;;) {
    const std::size_t comma = text.find(',');
    if (count == 3 || !parse_real(text.substr(0, comma), coordinates[count])) return false;
    ++count;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (count < 2) return false;
  point.set(coordinates[0], coordinates[1], coordinates[2]);
  return true;
}

int promptForPoint(const char* prompt, AcGePoint3d& wcsPoint, std::string& text) {
  PromptInput answer = readPromptInput(prompt, kPromptTakesPicks);
  switch (answer.kind) {
    case PromptInputKind::kCancel:
      return RTCAN;
    case PromptInputKind::kPick:
      wcsPoint = answer.point;
      return RTNORM;
    case PromptInputKind::kLine:
      break;
  }
  if (answer.text.empty()) return RTNONE;
  AcGePoint3d ucs;
  if (!parsePointText(answer.text, ucs)) {
    text = std::move(answer.text);
    return RTKWORD;
  }
  AcGeMatrix3d ucsToWorld;
  if (!acdbUcsMatrix(ucsToWorld)) return RTERROR;
  wcsPoint = ucsToWorld * ucs;
  return RTNORM;
}

}  // namespace standin
