// The input queue, the command table and the command prompt's loop.
#include "cad/ed/command_processor.h"

#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "cad/base/ads_types.h"
#include "cad/ed/command_line.h"
#include "cad/ed/command_stack.h"
#include "cad/ed/editor.h"
#include "cad/ed/internal/command_input_queue.h"
#include "cad/ed/internal/editor_events.h"
#include "cad/rx/demand_loading.h"
#include "cad/rx/dynamic_linker.h"
#include "win32/message.h"
#include "win32/thread.h"

namespace standin {

// The AutoLISP interpreter's entry (cad/ed/lisp); until it is part of the
// editor, this one answers.
bool evaluateLispInput(const std::string& text) __attribute__((weak));
bool evaluateLispInput(const std::string&) {
  acutPrintf("\n; error: no AutoLISP");
  return false;
}

}  // namespace standin

namespace {

constexpr char kEscape = '\x1b';
constexpr char kControlC = '\x03';
constexpr std::string_view kCommandPrompt = "Command: ";
// A character of the queue that is not echoed.
constexpr char kQuiet = '\1';

// Queued text and, per character, whether it is echoed ('\0') or not
// (kQuiet).
struct QueuedText {
  std::string text;
  std::string quiet;

  void append(std::string_view more, bool echo) {
    text.append(more);
    quiet.append(more.size(), echo ? '\0' : kQuiet);
  }
  void erase_front(std::size_t count) {
    text.erase(0, count);
    quiet.erase(0, count);
  }
  void clear() {
    text.clear();
    quiet.clear();
  }
};

struct InputState {
  QueuedText queue;
  // Text for when the host is idle again (queueIdleCommandInput).
  QueuedText idle;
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

// A command of the table: its definition and the object the command stack
// hands out for it.
class TableCommand final : public AcEdCommand {
 public:
  explicit TableCommand(standin::CommandDefinition definition) : m_definition(std::move(definition)) {}

  AcRxFunctionPtr functionAddr() const override { return m_definition.functionAddress; }
  int functionCode() const override { return m_definition.functionCode; }
  Adesk::Int32 commandFlags() const override { return m_definition.flags; }
  HINSTANCE resourceHandle() const override { return m_definition.resourceHandle; }
  AcEdUIContext* UIContext() const override { return m_definition.uiContext; }
  const ACHAR* globalName() const override { return m_definition.globalName.c_str(); }
  const ACHAR* localName() const override {
    return m_definition.localName.empty() ? m_definition.globalName.c_str() : m_definition.localName.c_str();
  }
  const ACHAR* groupName() const override { return m_definition.group.c_str(); }

  const standin::CommandDefinition& definition() const { return m_definition; }

 private:
  standin::CommandDefinition m_definition;
};

struct RunningCommand {
  std::string name;
  int flags = 0;
  bool cancelled = false;
  // Started with "'" at another command's prompt.
  bool transparent = false;
};

struct ProcessorState {
  std::vector<std::unique_ptr<TableCommand>> commands;  // oldest first
  std::vector<RunningCommand> running;                  // innermost last
  bool processing = false;
  standin::LispInputEvaluator lisp = nullptr;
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

// The newest command whose global (or local) name is name, optionally
// among the host's own commands only.
const TableCommand* lookup(std::string_view name, bool global, bool hostOnly = false) {
  const auto& commands = processor().commands;
  for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
    const standin::CommandDefinition& d = (*it)->definition();
    if (hostOnly && !d.acceptsDashPrefix) continue;
    if (same_name(global ? d.globalName : local_name(d), name)) return it->get();
  }
  return nullptr;
}

// Finds the command a typed name reaches: "'" (transparent) and "_"
// (global name) prefixes in either order, then the name; a host command
// also with a "-" before it. Newest group first.
const TableCommand* find_command(std::string_view typed) {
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
  if (const TableCommand* found = lookup(typed, global)) return found;
  if (typed.size() > 1 && typed.front() == '-') return lookup(typed.substr(1), global, true);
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

// The file a module's command function lives in, "" for the host's own
// commands (registered without a function address).
std::string module_file_of(AcRxFunctionPtr function) {
  if (function == nullptr) return "";
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(function), &info) == 0 || info.dli_fname == nullptr) return "";
  char resolved[PATH_MAX];
  return realpath(info.dli_fname, resolved) != nullptr ? std::string(resolved) : std::string(info.dli_fname);
}

// Runs one command with its reactor notifications. The definition is
// copied: the command may remove itself from the table.
void execute(standin::CommandDefinition command, bool transparent) {
  using standin::internal::notify_editor_reactors;
  const std::string name = upper(command.globalName);
  {
    standin::internal::BusyScope busy;
    processor().running.push_back({name, command.flags, false, transparent});
    notify_editor_reactors(&AcEditorReactor::commandWillStart, name.c_str());
    bool failed = false;
    // The module's code is on the stack until the function returns: an
    // unload of it waits till then.
    AcRxDynamicLinker* linker = acrxDynamicLinker;
    const std::string moduleFile = module_file_of(command.functionAddress);
    const unsigned long long moduleToken =
        linker != nullptr && !moduleFile.empty() ? linker->standinEnterCommand(moduleFile.c_str()) : 0;
    try {
      command.function();
    } catch (...) {
      failed = true;
    }
    if (moduleToken != 0 && (linker = acrxDynamicLinker) != nullptr) linker->standinLeaveCommand(moduleToken);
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
  standin::internal::flush_idle_input();
}

// The shown name of an unknown command: as typed, in capitals, without the
// transparent prefix.
void report_unknown(std::string_view typed) {
  std::string shown = upper(typed);
  shown.erase(0, shown.find_first_not_of('\''));
  acutPrintf("\nUnknown command \"%s\".  Press F1 for help.", shown.c_str());
  standin::internal::notify_unknown_command(shown.c_str());
}

// ------------------------------------------------------------- AutoLISP input

// Scans AutoLISP text the way the reader nests it: strings (with their
// escapes) and comments hide parentheses.
class LispScanner {
 public:
  // Takes one character; returns the depth after it.
  int take(char c, char next) {
    if (m_skipNext) {
      m_skipNext = false;
      return m_depth;
    }
    if (m_lineComment) {
      if (c == '\n' || c == '\r') m_lineComment = false;
      return m_depth;
    }
    if (m_inlineComment) {
      if (c == '|' && next == ';') {
        m_inlineComment = false;
        m_skipNext = true;
      }
      return m_depth;
    }
    if (m_inString) {
      if (c == '\\') {
        m_skipNext = true;
      } else if (c == '"') {
        m_inString = false;
      }
      return m_depth;
    }
    switch (c) {
      case '"':
        m_inString = true;
        break;
      case ';':
        if (next == '|') {
          m_inlineComment = true;
          m_skipNext = true;
        } else {
          m_lineComment = true;
        }
        break;
      case '(':
        ++m_depth;
        break;
      case ')':
        if (m_depth > 0) --m_depth;
        break;
      default:
        break;
    }
    return m_depth;
  }
  // Whether a space or line feed here ends the input.
  bool at_top() const { return m_depth == 0 && !m_inString && !m_lineComment && !m_inlineComment; }

 private:
  int m_depth = 0;
  bool m_inString = false;
  bool m_lineComment = false;
  bool m_inlineComment = false;
  bool m_skipNext = false;
};

std::optional<standin::internal::InputToken> take_lisp_token() {
  QueuedText& queue = input().queue;
  const std::string& text = queue.text;
  LispScanner scanner;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == kEscape || c == kControlC) {
      standin::internal::InputToken token;
      token.kind = standin::internal::InputToken::Kind::kCancel;
      token.echo = queue.quiet[0] == '\0';
      queue.erase_front(i + 1);
      return token;
    }
    if ((c == ' ' || c == '\n' || c == '\r') && scanner.at_top() && i > 0) {
      standin::internal::InputToken token;
      token.text = text.substr(0, i);
      token.echo = queue.quiet[0] == '\0';
      std::size_t consumed = i + 1;
      if (c == '\r' && consumed < text.size() && text[consumed] == '\n') ++consumed;
      queue.erase_front(consumed);
      return token;
    }
    scanner.take(c, i + 1 < text.size() ? text[i + 1] : '\0');
  }
  return std::nullopt;
}

// The input as the command line shows it: each line after the first
// follows the host's continuation prompt, one "(" per open parenthesis.
std::string lisp_echo(const std::string& text) {
  std::string shown;
  LispScanner scanner;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      shown += "\n" + std::string(static_cast<std::size_t>(depth), '(') + "_> ";
      scanner.take('\n', '\0');
      continue;
    }
    shown += c;
    depth = scanner.take(c, i + 1 < text.size() ? text[i + 1] : '\0');
  }
  return shown;
}

// The command prompt's next token: AutoLISP input when it starts with "(",
// otherwise one name.
std::optional<standin::internal::InputToken> take_command_token() {
  const std::string& text = input().queue.text;
  if (!text.empty() && text.front() == '(') return take_lisp_token();
  return standin::internal::take_input_token(true);
}

// The command of a typed name; for a name no command has, the one the
// application registered for it brings along, once demand loading has
// loaded that application.
const TableCommand* find_command_or_demand_load(const std::string& typed) {
  if (const TableCommand* command = find_command(typed)) return command;
  if (!standin::demandLoadForCommand(typed.c_str())) return nullptr;
  return find_command(typed);
}

void evaluate_lisp(const std::string& text) {
  standin::LispInputEvaluator evaluate = processor().lisp != nullptr ? processor().lisp : &standin::evaluateLispInput;
  {
    // The host is busy while AutoLISP runs: what it queues for later waits.
    standin::internal::BusyScope busy;
    try {
      evaluate(text);
    } catch (...) {
      // The evaluator reports its own errors; nothing leaves the command line.
    }
  }
  standin::internal::flush_idle_input();
}

void process_token(const standin::internal::InputToken& token) {
  using Kind = standin::internal::InputToken::Kind;
  if (token.kind == Kind::kCancel) {
    echo_at_command_prompt("*Cancel*");
    acedPostCommandPrompt();
    return;
  }
  const bool isLisp = !token.text.empty() && (token.text.front() == '(' || token.text.front() == '!');
  const std::size_t before = standin::commandLineText().size();
  if (token.echo) echo_at_command_prompt(isLisp ? lisp_echo(token.text) : token.text);
  if (token.text.empty()) {
    // Enter alone gives a fresh prompt.
    acedPostCommandPrompt();
    return;
  }
  if (isLisp) {
    evaluate_lisp(token.text);
  } else if (const TableCommand* command = find_command_or_demand_load(token.text)) {
    execute(command->definition(), false);
  } else {
    report_unknown(token.text);
  }
  // Input that is not echoed and writes nothing leaves the prompt as it
  // was.
  if (token.echo || standin::commandLineText().size() != before) acedPostCommandPrompt();
}

}  // namespace

int ads_queueexpr(const ACHAR* expr) {
  if (expr == nullptr) return RTERROR;
  // An expression is a whole input: it ends as if Enter followed it.
  standin::queueIdleCommandInput(std::string(expr) + "\n", true);
  return RTNORM;
}

namespace standin::internal {

std::optional<InputToken> take_input_token(bool spaceEnds) {
  QueuedText& queue = input().queue;
  const char* terminators = spaceEnds ? "\n\r \x1b\x03" : "\n\r\x1b\x03";
  const std::size_t end = queue.text.find_first_of(terminators);
  if (end == std::string::npos) return std::nullopt;
  InputToken token;
  const char terminator = queue.text[end];
  token.echo = queue.quiet[0] == '\0';
  if (terminator == kEscape || terminator == kControlC) {
    token.kind = InputToken::Kind::kCancel;
  } else {
    token.text = queue.text.substr(0, end);
  }
  std::size_t consumed = end + 1;
  // A carriage return and line feed are one Enter.
  if (terminator == '\r' && consumed < queue.text.size() && queue.text[consumed] == '\n') ++consumed;
  queue.erase_front(consumed);
  return token;
}

void notify_input_waiting() {
  InputState& state = input();
  if (state.queue.text.empty()) return;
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

void flush_idle_input() {
  InputState& state = input();
  if (state.idle.text.empty() || !acedAcadInQuiescentState()) return;
  QueuedText idle;
  std::swap(idle, state.idle);
  state.queue.text.insert(0, idle.text);
  state.queue.quiet.insert(0, idle.quiet);
  notify_input_waiting();
}

void mark_command_cancelled() {
  if (!processor().running.empty()) processor().running.back().cancelled = true;
}

bool is_command_running() { return !processor().running.empty(); }

int running_command_flags() { return processor().running.empty() ? 0 : processor().running.back().flags; }

void run_transparent_command(const std::string& typed) {
  const TableCommand* command = find_command_or_demand_load(typed);
  if (command == nullptr) {
    report_unknown(typed);
    return;
  }
  if ((command->definition().flags & ACRX_CMD_TRANSPARENT) == 0) {
    acutPrintf("\n** That command may not be invoked transparently **");
    return;
  }
  const auto& running = processor().running;
  const std::string interrupted = running.empty() ? std::string() : running.back().name;
  execute(command->definition(), !running.empty());
  if (!interrupted.empty()) acutPrintf("\nResuming %s command.", interrupted.c_str());
}

const char* prompt_prefix() {
  const auto& running = processor().running;
  return !running.empty() && running.back().transparent ? ">>" : "";
}

}  // namespace standin::internal

namespace standin::internal {

AcEdCommand* find_group_command(const char* group, const char* globalName) {
  if (group == nullptr || globalName == nullptr) return nullptr;
  for (const auto& command : processor().commands) {
    const CommandDefinition& d = command->definition();
    if (d.group == group && same_name(d.globalName, globalName)) return command.get();
  }
  return nullptr;
}

AcEdCommand* find_command_by_name(const char* name, bool global) {
  if (name == nullptr || *name == '\0') return nullptr;
  return const_cast<TableCommand*>(lookup(name, global));
}

}  // namespace standin::internal

namespace standin {

void queueCommandInput(std::string_view text) {
  input().queue.append(text, true);
  internal::notify_input_waiting();
}

void queueIdleCommandInput(std::string_view text, bool echo) {
  if (acedAcadInQuiescentState()) {
    input().queue.append(text, echo);
    internal::notify_input_waiting();
  } else {
    input().idle.append(text, echo);
  }
}

const std::string& pendingCommandInput() { return input().queue.text; }

std::string takeCommandInput() {
  std::string taken;
  taken.swap(input().queue.text);
  input().queue.quiet.clear();
  return taken;
}

void clearCommandInput() {
  input().queue.clear();
  input().idle.clear();
}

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
  internal::flush_idle_input();
  state.processing = true;
  while (auto token = take_command_token()) process_token(*token);
  state.processing = false;
}

LispInputEvaluator setLispInputEvaluator(LispInputEvaluator evaluator) {
  LispInputEvaluator previous = processor().lisp;
  processor().lisp = evaluator;
  return previous;
}

bool addCommand(CommandDefinition definition) {
  if (definition.globalName.empty() || !definition.function) return false;
  if (internal::find_group_command(definition.group.c_str(), definition.globalName.c_str()) != nullptr) return false;
  processor().commands.push_back(std::make_unique<TableCommand>(std::move(definition)));
  return true;
}

bool removeCommand(const char* group, const char* globalName) {
  AcEdCommand* found = internal::find_group_command(group, globalName);
  if (found == nullptr) return false;
  std::erase_if(processor().commands, [&](const std::unique_ptr<TableCommand>& c) { return c.get() == found; });
  return true;
}

int removeCommandGroup(const char* group) {
  if (group == nullptr) return 0;
  return static_cast<int>(std::erase_if(processor().commands, [&](const std::unique_ptr<TableCommand>& c) {
    return c->definition().group == group;
  }));
}

bool hasCommand(const char* typedName) { return typedName != nullptr && find_command(typedName) != nullptr; }

std::size_t commandCount() { return processor().commands.size(); }

bool runCommand(const char* typedName) {
  if (typedName == nullptr) return false;
  const TableCommand* command = find_command(typedName);
  if (command == nullptr) return false;
  execute(command->definition(), false);
  return true;
}

const char* activeCommandName() {
  const auto& running = processor().running;
  return running.empty() ? nullptr : running.back().name.c_str();
}

}  // namespace standin
