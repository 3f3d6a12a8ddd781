// The input queue, the command table and the command prompt's loop.
#include "cad/ed/command_processor.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "cad/ed/command_line.h"
#include "cad/ed/editor.h"
#include "cad/ed/internal/command_input_queue.h"
#include "cad/ed/internal/editor_events.h"
#include "win32/message.h"
#include "win32/thread.h"

namespace {

constexpr char kEscape = '\x1b';
constexpr char kControlC = '\x03';
constexpr std::string_view kCommandPrompt = "Command: ";

struct InputState {
  std::string queue;
  HWND window = nullptr;
  UINT message = 0;
  bool notified = false;
};

InputState& input() {
  static auto* s = new InputState();
  return *s;
}

// The message that tells of input; WM_NULL when none was set.
UINT input_message() { return input().message != 0 ? input().message : WM_NULL; }

struct RunningCommand {
  std::string name;
  int flags = 0;
  bool cancelled = false;
};

struct ProcessorState {
  std::vector<standin::CommandDefinition> commands;  // oldest first
  std::vector<RunningCommand> running;               // innermost last
  bool processing = false;
};

ProcessorState& processor() {
  static auto* s = new ProcessorState();
  return *s;
}

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

const std::string& local_name(const standin::CommandDefinition& command) {
  return command.localName.empty() ? command.globalName : command.localName;
}

// Finds the command a typed name reaches: "'" (transparent) and "_"
// (global name) prefixes in either order, then the name; a host command
// also with a "-" before it. Newest group first.
const standin::CommandDefinition* find_command(std::string_view typed) {
  bool global = false;
  for (;;) {
    if (!typed.empty() && typed.front() == '\'') {
      typed.remove_prefix(1);
    } else if (!typed.empty() && typed.front() == '_') {
      global = true;
      typed.remove_prefix(1);
    } else {
      break;
    }
  }
  if (typed.empty()) return nullptr;
  const auto& commands = processor().commands;
  auto lookup = [&](std::string_view name, bool hostOnly) -> const standin::CommandDefinition* {
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
      if (hostOnly && !it->acceptsDashPrefix) continue;
      if (same_name(global ? it->globalName : local_name(*it), name)) return &*it;
    }
    return nullptr;
  };
  if (const auto* found = lookup(typed, false)) return found;
  if (typed.size() > 1 && typed.front() == '-') return lookup(typed.substr(1), true);
  return nullptr;
}

bool ends_with_command_prompt() {
  const std::string& text = standin::commandLineText();
  return text.size() >= kCommandPrompt.size() &&
         text.compare(text.size() - kCommandPrompt.size(), kCommandPrompt.size(), kCommandPrompt) == 0;
}

// The typed name goes after the command prompt; the prompt is issued again
// first when something else has been written since.
void echo_at_command_prompt(const std::string& text) {
  if (!ends_with_command_prompt()) acedPostCommandPrompt();
  acutPrintf("%s", text.c_str());
}

// Runs one command with its reactor notifications. The definition is
// copied: the command may remove itself from the table.
void execute(standin::CommandDefinition command) {
  using standin::internal::notify_editor_reactors;
  const std::string name = upper(command.globalName);
  standin::internal::BusyScope busy;
  processor().running.push_back({name, command.flags, false});
  notify_editor_reactors(&AcEditorReactor::commandWillStart, name.c_str());
  bool failed = false;
  try {
    command.function();
  } catch (...) {
    failed = true;
  }
  const bool cancelled = processor().running.back().cancelled;
  processor().running.pop_back();
  if (failed) {
    notify_editor_reactors(&AcEditorReactor::commandFailed, name.c_str());
  } else if (cancelled) {
    notify_editor_reactors(&AcEditorReactor::commandCancelled, name.c_str());
  } else {
    notify_editor_reactors(&AcEditorReactor::commandEnded, name.c_str());
  }
}

void process_token(const standin::internal::InputToken& token) {
  using Kind = standin::internal::InputToken::Kind;
  if (token.kind == Kind::kCancel) {
    echo_at_command_prompt("*Cancel*");
    acedPostCommandPrompt();
    return;
  }
  echo_at_command_prompt(token.text);
  if (token.text.empty()) {
    // Enter alone gives a fresh prompt.
    acedPostCommandPrompt();
    return;
  }
  if (const standin::CommandDefinition* command = find_command(token.text)) {
    execute(*command);
  } else {
    std::string shown = token.text;
    shown.erase(0, shown.find_first_not_of('\''));
    shown = upper(shown);
    acutPrintf("\nUnknown command \"%s\".  Press F1 for help.", shown.c_str());
    standin::internal::notify_unknown_command(shown.c_str());
  }
  acedPostCommandPrompt();
}

}  // namespace

namespace standin::internal {

std::optional<InputToken> take_input_token(bool spaceEnds) {
  std::string& queue = input().queue;
  const char* terminators = spaceEnds ? "\n\r \x1b\x03" : "\n\r\x1b\x03";
  const std::size_t end = queue.find_first_of(terminators);
  if (end == std::string::npos) return std::nullopt;
  InputToken token;
  const char terminator = queue[end];
  if (terminator == kEscape || terminator == kControlC) {
    token.kind = InputToken::Kind::kCancel;
  } else {
    token.text = queue.substr(0, end);
  }
  std::size_t consumed = end + 1;
  // A carriage return and line feed are one Enter.
  if (terminator == '\r' && consumed < queue.size() && queue[consumed] == '\n') ++consumed;
  queue.erase(0, consumed);
  return token;
}

void notify_input_waiting() {
  InputState& state = input();
  if (state.queue.empty()) return;
  if (state.window != nullptr) {
    if (!state.notified) state.notified = PostMessageA(state.window, state.message, 0, 0) != FALSE;
  } else if (!acedAcadInQuiescentState()) {
    // No window to tell, but a prompt waits: a thread message ends its
    // wait. Each one is taken by the prompt that waits.
    PostThreadMessageA(GetCurrentThreadId(), input_message(), 0, 0);
  }
}

bool has_input_window() { return input().window != nullptr; }

bool take_input_notification(const MSG& msg) {
  return msg.hwnd == nullptr && input().window == nullptr && msg.message == input_message();
}

void mark_command_cancelled() {
  if (!processor().running.empty()) processor().running.back().cancelled = true;
}

bool is_command_running() { return !processor().running.empty(); }

int running_command_flags() { return processor().running.empty() ? 0 : processor().running.back().flags; }

}  // namespace standin::internal

namespace standin {

void queueCommandInput(std::string_view text) {
  input().queue.append(text);
  internal::notify_input_waiting();
}

const std::string& pendingCommandInput() { return input().queue; }

std::string takeCommandInput() {
  std::string taken;
  taken.swap(input().queue);
  return taken;
}

void clearCommandInput() { input().queue.clear(); }

void setCommandInputWindow(HWND hwnd, UINT message) {
  InputState& state = input();
  state.window = hwnd;
  state.message = message;
  state.notified = false;
  internal::notify_input_waiting();
}

void runCommandInput() {
  input().notified = false;
  ProcessorState& state = processor();
  if (state.processing || !acedAcadInQuiescentState()) return;
  state.processing = true;
  while (auto token = internal::take_input_token(true)) process_token(*token);
  state.processing = false;
}

bool addCommand(CommandDefinition definition) {
  if (definition.globalName.empty() || !definition.function) return false;
  auto& commands = processor().commands;
  const bool taken = std::any_of(commands.begin(), commands.end(), [&](const CommandDefinition& c) {
    return c.group == definition.group && same_name(c.globalName, definition.globalName);
  });
  if (taken) return false;
  commands.push_back(std::move(definition));
  return true;
}

bool removeCommand(const char* group, const char* globalName) {
  if (group == nullptr || globalName == nullptr) return false;
  auto& commands = processor().commands;
  auto it = std::find_if(commands.begin(), commands.end(), [&](const CommandDefinition& c) {
    return c.group == group && same_name(c.globalName, globalName);
  });
  if (it == commands.end()) return false;
  commands.erase(it);
  return true;
}

int removeCommandGroup(const char* group) {
  if (group == nullptr) return 0;
  return static_cast<int>(std::erase_if(processor().commands, [&](const CommandDefinition& c) { return c.group == group; }));
}

bool hasCommand(const char* typedName) { return typedName != nullptr && find_command(typedName) != nullptr; }

bool runCommand(const char* typedName) {
  if (typedName == nullptr) return false;
  const CommandDefinition* command = find_command(typedName);
  if (command == nullptr) return false;
  execute(*command);
  return true;
}

const char* activeCommandName() {
  const auto& running = processor().running;
  return running.empty() ? nullptr : running.back().name.c_str();
}

}  // namespace standin
