// `#answer menu`: reading the answer, and telling of menus left unanswered.
#include "menu_answer.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace cadhost {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool ParseIdentifier(std::string_view text, UINT& id) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string_view digits = hex ? text.substr(2) : text;
  if (digits.empty() || digits.size() > 5) return false;
  for (char c : digits)
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
      return false;
  const unsigned long value = std::strtoul(std::string(digits).c_str(), nullptr, hex ? 16 : 10);
  if (value == 0 || value > 0xFFFF) return false;
  id = static_cast<UINT>(value);
  return true;
}

bool IsEscape(std::string_view text) {
  constexpr std::string_view kEscape = "escape";
  if (text.size() != kEscape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != kEscape[i]) return false;
  return true;
}

std::string Describe(const standin::ShownMenu& menu) {
  std::string items;
  for (const standin::ShownMenuItem& item : menu.items) {
    if (item.separator) continue;
    if (!items.empty()) items += ", ";
    items += "\"" + item.text + "\"";
  }
  return items;
}

}  // namespace

bool NamesMenuAnswer(std::string_view argument) {
  argument = Trim(argument);
  constexpr std::string_view kWord = "menu";
  if (argument.size() < kWord.size()) return false;
  for (std::size_t i = 0; i < kWord.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(argument[i])) != kWord[i]) return false;
  if (argument.size() > kWord.size() && !std::isspace(static_cast<unsigned char>(argument[kWord.size()]))) return false;
  // "FACE, POINTS": a number after the first comma makes it a font.
  const std::size_t comma = argument.find(',');
  if (comma == std::string_view::npos) return true;
  const std::size_t next = argument.find(',', comma + 1);
  const std::string_view points = Trim(argument.substr(comma + 1, next == std::string_view::npos ? next : next - comma - 1));
  return points.empty() || points.find_first_not_of("0123456789") != std::string_view::npos;
}

bool ParseMenuAnswer(std::string_view text, standin::MenuAnswer& answer) {
  text = Trim(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    // Quotes make any text an item's, "Escape" or "12" too.
    text = text.substr(1, text.size() - 2);
    if (text.empty()) return false;
    answer = standin::MenuAnswer::Text(std::string(text));
    return true;
  }
  if (text.empty()) return false;
  UINT id = 0;
  if (ParseIdentifier(text, id)) {
    answer = standin::MenuAnswer::Id(id);
  } else if (IsEscape(text)) {
    answer = standin::MenuAnswer::Dismiss();
  } else {
    answer = standin::MenuAnswer::Text(std::string(text));
  }
  return true;
}

MenuAnswerReport::MenuAnswerReport() : m_seen(standin::ShownMenus().size()) {}

void MenuAnswerReport::Report() {
  const std::vector<standin::ShownMenu> menus = standin::ShownMenus();
  for (std::size_t i = m_seen; i < menus.size(); ++i) {
    if (!menus[i].scripted) {
      std::fprintf(stderr, "cadhost: a menu (%s) had no #answer queued: dismissed\n", Describe(menus[i]).c_str());
    } else if (menus[i].answerMissed) {
      std::fprintf(stderr, "cadhost: the #answer named no item of the menu (%s) that could be chosen: dismissed\n",
                   Describe(menus[i]).c_str());
    }
  }
  m_seen = menus.size();
}

}  // namespace cadhost
