// Reading dialog and message box answers: ";"-separated actions with
// quoted items and values.
#include "dialog_answer.h"

#include <cctype>
#include <cstdio>

#include "win32/message_box.h"

namespace cadhost {
namespace {

struct Token {
  std::string text;
  bool quoted = false;
};

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Splits the whole answer into actions of tokens; quotes keep blanks and
// ";" ("" inside quotes is one quote).
bool split(std::string_view text, std::vector<std::vector<Token>>& actions, std::string& problem) {
  actions.assign(1, {});
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == ' ' || c == '\t') {
      ++at;
    } else if (c == ';') {
      actions.emplace_back();
      ++at;
    } else if (c == '"') {
      Token token{"", true};
      for (++at;; ++at) {
        if (at >= text.size()) {
          problem = "a closing quote";
          return false;
        }
        if (text[at] == '"') {
          if (at + 1 < text.size() && text[at + 1] == '"') {
            token.text += '"';
            ++at;
            continue;
          }
          ++at;
          break;
        }
        token.text += text[at];
      }
      actions.back().push_back(std::move(token));
    } else {
      const std::size_t end = text.find_first_of(" \t;\"", at);
      const std::size_t stop = end == std::string_view::npos ? text.size() : end;
      actions.back().push_back(Token{std::string(text.substr(at, stop - at)), false});
      at = stop;
    }
  }
  return true;
}

// An item: a quoted caption or a control id from 0 to 65535.
bool item_of(const Token& token, int& id, std::string& caption) {
  if (token.quoted) {
    caption = token.text;
    return !caption.empty();
  }
  if (token.text.empty() || token.text.size() > 5 || token.text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  id = std::stoi(token.text);
  return id <= 0xFFFF;
}

}  // namespace

bool ParseDialogAnswer(std::string_view text, std::vector<standin::DialogAction>& actions, std::string& problem) {
  using standin::DialogAction;
  std::vector<std::vector<Token>> parts;
  if (!split(text, parts, problem)) return false;
  std::vector<DialogAction> parsed;
  for (const std::vector<Token>& part : parts) {
    if (part.empty()) {
      if (parts.size() == 1) break;  // "#answer dialog" alone: no action, the user presses Escape
      problem = "an action between the \";\"";
      return false;
    }
    const std::string verb = part[0].quoted ? std::string() : lower(part[0].text);
    if (verb == "help" && part.size() == 2) {
      int id = 0;
      std::string caption;
      if (!item_of(part[1], id, caption)) {
        problem = "a control id or a quoted caption after help";
        return false;
      }
      parsed.push_back(DialogAction::HelpOn(id));
      parsed.back().item = caption;
      continue;
    }
    if (verb == "enter" || verb == "escape" || verb == "help") {
      if (part.size() != 1) {
        problem = verb + " without more";
        return false;
      }
      parsed.push_back(verb == "enter" ? DialogAction::Enter()
                                       : verb == "escape" ? DialogAction::Escape() : DialogAction::Help());
      continue;
    }
    const bool isText = verb == "text";
    if (verb != "click" && verb != "check" && verb != "uncheck" && verb != "focus" && !isText) {
      problem = "an action (text, click, check, uncheck, focus, enter, escape, help)";
      return false;
    }
    int id = 0;
    std::string caption;
    if (part.size() < 2 || !item_of(part[1], id, caption)) {
      problem = "a control id or a quoted caption after " + verb;
      return false;
    }
    DialogAction action;
    if (isText) {
      std::string value;
      for (std::size_t i = 2; i < part.size(); ++i) value += (i > 2 ? " " : "") + part[i].text;
      action = DialogAction::SetText(id, value);
    } else {
      if (part.size() != 2) {
        problem = verb + " with one item";
        return false;
      }
      action = verb == "click" ? DialogAction::Click(id)
               : verb == "focus" ? DialogAction::Focus(id)
                                 : DialogAction::Check(id, verb == "check");
    }
    action.item = caption;
    parsed.push_back(std::move(action));
  }
  actions = std::move(parsed);
  return true;
}

namespace {
struct ButtonName {
  const char* name;
  int id;
};
constexpr ButtonName kButtons[] = {
    {"ok", IDOK},       {"cancel", IDCANCEL}, {"abort", IDABORT}, {"retry", IDRETRY},       {"ignore", IDIGNORE},
    {"yes", IDYES},     {"no", IDNO},         {"try", IDTRYAGAIN}, {"continue", IDCONTINUE},
};
}  // namespace

bool ParseMessageBoxAnswer(std::string_view text, int& id) {
  const std::string name = lower(text);
  for (const ButtonName& button : kButtons) {
    if (name == button.name) {
      id = button.id;
      return true;
    }
  }
  return false;
}

const char* MessageBoxAnswerName(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    case IDTRYAGAIN: return "Try Again";
    case IDCONTINUE: return "Continue";
    default: return "?";
  }
}

}  // namespace cadhost

void ReportDialogAndMessageBoxAnswers(std::size_t& dialogsSeen, std::size_t& boxesSeen) {
  // Boxes first: the usual one was asked from inside the dialog.
  const std::vector<standin::MessageBoxEvent> boxes = standin::MessageBoxEvents();
  for (std::size_t i = boxesSeen; i < boxes.size(); ++i) {
    if (boxes[i].scripted) continue;
    std::fprintf(stderr, "cadhost: the message box \"%s\" had no #answer queued: %s\n", boxes[i].text.c_str(),
                 cadhost::MessageBoxAnswerName(boxes[i].result));
  }
  boxesSeen = boxes.size();
  const std::vector<standin::DialogEvent> dialogs = standin::DialogEvents();
  for (std::size_t i = dialogsSeen; i < dialogs.size(); ++i) {
    const standin::DialogEvent& e = dialogs[i];
    if (!e.failedAction.empty())
      std::fprintf(stderr, "cadhost: the dialog \"%s\" has no control for \"%s\"\n", e.caption.c_str(),
                   e.failedAction.c_str());
    if (!e.scripted) {
      std::fprintf(stderr, "cadhost: the dialog \"%s\" had no #answer queued: Escape\n", e.caption.c_str());
    } else if (e.escapedByDefault) {
      std::fprintf(stderr, "cadhost: the dialog \"%s\" was still open after its #answer: Escape\n",
                   e.caption.c_str());
    }
    if (e.forced) std::fprintf(stderr, "cadhost: the dialog \"%s\" did not close on Escape: ended\n", e.caption.c_str());
  }
  dialogsSeen = dialogs.size();
}
