// Host scripts: reading the steps of a script and checking their arguments.
#include "host_script.h"

#include "automation_step.h"
#include "dialog_answer.h"
#include "menu_answer.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace cadhost {

namespace {

constexpr long kMaxWaitMs = 86400000L;
constexpr long kMaxRepeat = 10000;
constexpr long kMaxNotches = 1000;
constexpr long kMaxPixel = 1000000;
constexpr long kMaxDocuments = 10000;
constexpr long kMaxPoints = 1000;

std::string_view Trim(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  const auto end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool ParseInteger(const std::string& word, long min, long max, long& value) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long parsed = std::strtol(word.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || parsed < min || parsed > max) return false;
  value = parsed;
  return true;
}

bool ParseReal(const std::string& word, double& value) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(word.c_str(), &end);
  if (*end != '\0' || errno != 0 || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

struct KeyName {
  const char* name;
  UINT vk;
};

constexpr KeyName kKeyNames[] = {
    {"CTRL", VK_CONTROL}, {"CONTROL", VK_CONTROL}, {"SHIFT", VK_SHIFT},    {"ALT", VK_MENU},
    {"ESC", VK_ESCAPE},   {"ESCAPE", VK_ESCAPE},   {"ENTER", VK_RETURN},   {"RETURN", VK_RETURN},
    {"TAB", VK_TAB},      {"SPACE", VK_SPACE},     {"BACKSPACE", VK_BACK}, {"DELETE", VK_DELETE},
    {"LEFT", VK_LEFT},    {"RIGHT", VK_RIGHT},     {"UP", VK_UP},          {"DOWN", VK_DOWN},
};

bool ParseButton(const std::string& word, standin::MouseButton& button) {
  const std::string name = Upper(word);
  if (name == "LEFT") {
    button = standin::MouseButton::kLeft;
  } else if (name == "RIGHT") {
    button = standin::MouseButton::kRight;
  } else if (name == "MIDDLE") {
    button = standin::MouseButton::kMiddle;
  } else {
    return false;
  }
  return true;
}

// Reads one step's arguments; false with `problem` for the user.
class StepParser {
 public:
  StepParser(std::string_view directive, std::string_view argument, ScriptStep& step)
      : m_directive(directive), m_argument(argument), m_words(Words(argument)), m_step(step) {}

  bool Parse(std::string& problem) {
    const std::string_view d = m_directive;
    if (d == "#open") return File(StepKind::kOpen, "a drawing file", problem);
    if (d == "#arxload") return File(StepKind::kArxload, "a module file", problem);
    if (d == "#arxunload") return File(StepKind::kArxunload, "a module file", problem);
    if (d == "#regimport") return File(StepKind::kRegImport, "a .reg file", problem);
    if (d == "#reg") return File(StepKind::kReg, "a registry key", problem);
    if (d == "#wait") return Count(StepKind::kWait, 0, kMaxWaitMs, "milliseconds", problem);
    if (d == "#wheel") return Wheel(problem);
    if (d == "#move") return Move(problem);
    if (d == "#at") return WorldPoints(StepKind::kAt, 2, "a world point X Y", problem);
    if (d == "#zoom") return Zoom(problem);
    if (d == "#down") return Key(StepKind::kDown, problem);
    if (d == "#up") return Key(StepKind::kUp, problem);
    if (d == "#key") return Key(StepKind::kKey, problem);
    if (d == "#repeat") return Repeat(problem);
    if (d == "#click") return Button(StepKind::kClick, problem);
    if (d == "#dblclick") return Button(StepKind::kDoubleClick, problem);
    if (d == "#popup") return Bare(StepKind::kPopup, problem);
    if (d == "#screen") return Bare(StepKind::kScreen, problem);
    if (d == "#close") return Bare(StepKind::kClose, problem);
    if (d == "#document") return Count(StepKind::kDocument, 1, kMaxDocuments, "a document number", problem);
    if (d == "#answer") return Answer(problem);
    if (d == "#com") {
      ComStep com;
      if (!ParseComStep(m_argument, com, problem)) {
        problem = "#com: " + problem;
        return false;
      }
      m_step.kind = StepKind::kCom;
      m_step.com = std::make_shared<const ComStep>(std::move(com));
      return true;
    }
    if (d == "#echo") {
      m_step.kind = StepKind::kEcho;
      m_step.text = std::string(m_argument);
      return true;
    }
    problem = "unknown step " + std::string(m_directive);
    return false;
  }

 private:
  std::string Found() const { return "found \"" + std::string(m_argument) + "\""; }

  bool Expected(const std::string& what, std::string& problem) const {
    problem = "expected " + what + " after " + std::string(m_directive) + ", " + Found();
    return false;
  }

  bool File(StepKind kind, const char* what, std::string& problem) {
    if (m_argument.empty()) return Expected(what, problem);
    m_step.kind = kind;
    m_step.text = std::string(m_argument);
    return true;
  }

  bool Bare(StepKind kind, std::string& problem) {
    if (!m_words.empty()) {
      problem = std::string(m_directive) + " takes nothing, " + Found();
      return false;
    }
    m_step.kind = kind;
    return true;
  }

  bool Count(StepKind kind, long min, long max, const char* what, std::string& problem) {
    long value = 0;
    if (m_words.size() != 1 || !ParseInteger(m_words[0], min, max, value))
      return Expected(
          std::string(what) + " (" + std::to_string(min) + " to " + std::to_string(max) + ")",
          problem);
    m_step.kind = kind;
    m_step.pixel[0] = static_cast<int>(value);
    return true;
  }

  bool Wheel(std::string& problem) {
    long notches = 0;
    if (m_words.size() != 1 || !ParseInteger(m_words[0], -kMaxNotches, kMaxNotches, notches) ||
        notches == 0)
      return Expected("a number of notches (not 0; negative towards the user)", problem);
    m_step.kind = StepKind::kWheel;
    m_step.pixel[0] = static_cast<int>(notches);
    return true;
  }

  bool Move(std::string& problem) {
    long x = 0, y = 0;
    if (m_words.size() != 2 || !ParseInteger(m_words[0], -kMaxPixel, kMaxPixel, x) ||
        !ParseInteger(m_words[1], -kMaxPixel, kMaxPixel, y))
      return Expected("a screen pixel X Y", problem);
    m_step.kind = StepKind::kMove;
    m_step.pixel[0] = static_cast<int>(x);
    m_step.pixel[1] = static_cast<int>(y);
    return true;
  }

  bool WorldPoints(StepKind kind, std::size_t count, const char* what, std::string& problem,
                   std::size_t first = 0) {
    if (m_words.size() != first + count) return Expected(what, problem);
    for (std::size_t i = 0; i < count; ++i)
      if (!ParseReal(m_words[first + i], m_step.world[i])) return Expected(what, problem);
    m_step.kind = kind;
    return true;
  }

  bool Zoom(std::string& problem) {
    const std::string mode = m_words.empty() ? "" : Upper(m_words[0]);
    if (mode == "EXTENTS" && m_words.size() == 1) {
      m_step.kind = StepKind::kZoomExtents;
      return true;
    }
    if (mode == "WINDOW") {
      if (!WorldPoints(StepKind::kZoomWindow, 4, "window X1 Y1 X2 Y2", problem, 1)) return false;
      if (m_step.world[0] == m_step.world[2] || m_step.world[1] == m_step.world[3]) {
        problem = "#zoom window needs two corners that differ in X and in Y, " + Found();
        return false;
      }
      return true;
    }
    return Expected("extents or window X1 Y1 X2 Y2", problem);
  }

  bool Key(StepKind kind, std::string& problem) {
    if (m_words.size() != 1 || (m_step.virtualKey = VirtualKeyFromName(m_words[0])) == 0)
      return Expected("a key (CTRL, SHIFT, ALT, ESC, ENTER, F1, a letter, a digit, ...)", problem);
    m_step.kind = kind;
    m_step.text = Upper(m_words[0]);
    return true;
  }

  bool Repeat(std::string& problem) {
    long count = 0;
    if (m_words.size() != 2 || (m_step.virtualKey = VirtualKeyFromName(m_words[0])) == 0 ||
        !ParseInteger(m_words[1], 1, kMaxRepeat, count))
      return Expected("a key and a count (1 to " + std::to_string(kMaxRepeat) + ")", problem);
    m_step.kind = StepKind::kRepeat;
    m_step.text = Upper(m_words[0]);
    m_step.pixel[0] = static_cast<int>(count);
    return true;
  }

  bool Button(StepKind kind, std::string& problem) {
    if (m_words.size() > 1 || (m_words.size() == 1 && !ParseButton(m_words[0], m_step.button)))
      return Expected("left, right or middle (or nothing, for left)", problem);
    m_step.kind = kind;
    return true;
  }

  // "Cancel", or the font: "FACE, POINTS[, bold][, italic]".
  bool Answer(std::string& problem) {
    const char* what = "Cancel or a font (FACE, POINTS[, bold][, italic])";
    // A face may begin with either word: "FACE, POINTS" stays a font.
    const std::string first = Upper(m_argument.substr(0, m_argument.find(' ')));
    if ((first == "DIALOG" || first == "BOX") && !LooksLikeFont()) return AnswerDialogOrBox(first == "DIALOG", problem);
    if (NamesMenuAnswer(m_argument)) {
      standin::MenuAnswer answer;
      if (!ParseMenuAnswer(Trim(m_argument).substr(4), answer))
        return Expected(kMenuAnswerForm, problem);
      m_step.kind = StepKind::kAnswer;
      m_step.answerKind = ScriptStep::AnswerKind::kMenu;
      m_step.menuAnswer = std::move(answer);
      return true;
    }
    if (Upper(m_argument) == "CANCEL") {
      m_step.kind = StepKind::kAnswer;
      m_step.answerCancel = true;
      return true;
    }
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= m_argument.size();) {
      const std::size_t comma = std::min(m_argument.find(',', start), m_argument.size());
      parts.emplace_back(Trim(m_argument.substr(start, comma - start)));
      start = comma + 1;
    }
    LOGFONTA& font = m_step.answerFont;
    font = LOGFONTA{};
    if (parts.size() < 2 || parts[0].empty() || parts[0].size() >= sizeof font.lfFaceName)
      return Expected(what, problem);
    long points = 0;
    if (!ParseInteger(parts[1], 1, kMaxPoints, points)) return Expected(what, problem);
    font.lfHeight = -static_cast<LONG>((points * 96 + 36) / 72);
    font.lfWeight = FW_NORMAL;
    for (std::size_t i = 2; i < parts.size(); ++i) {
      const std::string style = Upper(parts[i]);
      if (style == "BOLD") {
        font.lfWeight = FW_BOLD;
      } else if (style == "ITALIC") {
        font.lfItalic = 1;
      } else {
        return Expected(what, problem);
      }
    }
    parts[0].copy(font.lfFaceName, parts[0].size());
    m_step.kind = StepKind::kAnswer;
    return true;
  }

  bool LooksLikeFont() const {
    const std::size_t comma = m_argument.find(',');
    if (comma == std::string_view::npos) return false;
    const std::string_view points = Trim(m_argument.substr(comma + 1, m_argument.find(',', comma + 1) - comma - 1));
    return !points.empty() && points.find_first_not_of("0123456789") == std::string_view::npos;
  }

  bool AnswerDialogOrBox(bool dialog, std::string& problem) {
    const std::size_t blank = m_argument.find(' ');
    const std::string_view rest = blank == std::string_view::npos ? std::string_view() : m_argument.substr(blank + 1);
    m_step.kind = StepKind::kAnswer;
    if (dialog) {
      m_step.answerKind = ScriptStep::AnswerKind::kDialog;
      std::string expected;
      if (!cadhost::ParseDialogAnswer(rest, m_step.dialogActions, expected)) return Expected(expected.c_str(), problem);
      return true;
    }
    m_step.answerKind = ScriptStep::AnswerKind::kMessageBox;
    if (!cadhost::ParseMessageBoxAnswer(Trim(rest), m_step.boxAnswer))
      return Expected("a button (ok, cancel, abort, retry, ignore, yes, no, try, continue)", problem);
    return true;
  }

  std::string_view m_directive;
  std::string_view m_argument;
  std::vector<std::string> m_words;
  ScriptStep& m_step;
};

}  // namespace

UINT VirtualKeyFromName(std::string_view name) {
  const std::string key = Upper(name);
  if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9')))
    return static_cast<UINT>(key[0]);
  for (const KeyName& entry : kKeyNames)
    if (key == entry.name) return entry.vk;
  if (key.size() >= 2 && key[0] == 'F') {
    long number = 0;
    if (ParseInteger(key.substr(1), 1, 12, number) && key[1] != '+' && key[1] != '-')
      return static_cast<UINT>(VK_F1 + number - 1);
  }
  return 0;
}

bool ParseHostLine(std::string_view text, const std::string& where, std::optional<ScriptStep>& step,
                   std::string& error) {
  step.reset();
  const std::string_view line = Trim(text);
  if (!line.empty() && line[0] == ';') return true;
  ScriptStep parsed;
  parsed.where = where;
  if (line.empty() || line[0] != '#') {
    parsed.kind = StepKind::kType;
    parsed.text = std::string(line);
    step = std::move(parsed);
    return true;
  }
  const std::size_t space = line.find_first_of(" \t");
  const std::string_view directive = line.substr(0, space);
  const std::string_view argument =
      space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space));
  std::string problem;
  if (!StepParser(directive, argument, parsed).Parse(problem)) {
    error = where + problem;
    return false;
  }
  step = std::move(parsed);
  return true;
}

bool ParseHostScript(std::string_view text, const std::string& name, std::vector<ScriptStep>& steps,
                     std::string& error) {
  std::vector<ScriptStep> parsed;
  unsigned number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    // A script's blank lines are spacing, not Enter (#key ENTER is).
    if (Trim(line).empty()) continue;
    std::optional<ScriptStep> step;
    if (!ParseHostLine(line, name + ":" + std::to_string(number) + ": ", step, error)) return false;
    if (step) parsed.push_back(std::move(*step));
  }
  steps = std::move(parsed);
  return true;
}

bool ReadHostScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  return ParseHostScript(text, path, steps, error);
}

}  // namespace cadhost
